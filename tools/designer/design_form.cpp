#include "design_form.hpp"

#include <cctype>

#include <vcl/ExtCtrls.hpp>
#include <vcl/Forms.hpp>

#include "designer_error.hpp"
#include "files.hpp"

namespace designer {
namespace {

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void RegisterFrameworkClasses() {
    vcl::RegisterClasses({vcl::TForm::StaticClass(), vcl::TPanel::StaticClass()});
}

DesignForm::DesignForm(std::string Path) : path_(std::move(Path)) {
    std::string bytes = ReadFormFile(path_);
    try {
        encoding_ = vcl::DetectFormEncoding(bytes);
        vcl::FormObject tree =
            encoding_ == vcl::FormEncoding::Binary ? vcl::ParseFormBinary(bytes) : vcl::ParseFormText(bytes);
        events_.DetachFrom(tree);

        vcl::TClass cls = vcl::GetClass(tree.className);
        if (!cls) throw DesignerError(path_, "Class " + tree.className + " not found");
        if (!cls->Create) throw DesignerError(path_, "Cannot create an instance of " + tree.className);
        root_.reset(cls->Create(nullptr));
        root_->SetDesigning(true);
        vcl::ReadComponentTree(tree, root_.get());
    } catch (const vcl::Exception& e) {
        root_.reset();
        throw DesignerError(path_, e.Message());
    }
}

DesignForm::~DesignForm() = default;

vcl::TComponent* DesignForm::FindComponent(const std::string& Name) const {
    if (!root_ || Name.empty()) return nullptr;
    if (SameText(Name, root_->Name())) return root_.get();
    return root_->FindComponent(Name);
}

std::string DesignForm::Serialize(vcl::FormEncoding Encoding) const {
    try {
        vcl::FormObject tree = vcl::WriteComponentTree(root_.get());
        events_.ReattachTo(tree);
        return Encoding == vcl::FormEncoding::Binary ? vcl::WriteFormBinary(tree) : vcl::WriteFormText(tree);
    } catch (const vcl::Exception& e) {
        throw DesignerError(path_, e.Message());
    }
}

}  // namespace designer
