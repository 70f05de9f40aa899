// lumivane-designer render FORM -o OUT.png [--package NAME]...
#include <iostream>

#include <vcl/Controls.hpp>

#include "commands.hpp"
#include "design_form.hpp"
#include "designer_error.hpp"
#include "files.hpp"
#include "form_picture.hpp"
#include "package_host.hpp"

namespace designer {

int RunRender(const Arguments& Args) {
    std::string formPath;
    FormOptions options;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        if (options.Take(Args, i)) {
            continue;
        } else if (formPath.empty()) {
            formPath = Args[i];
        } else {
            throw UsageError("render takes one FORM");
        }
    }
    if (formPath.empty() || options.output.empty()) throw UsageError("render needs a FORM and -o OUT.png");

    PackageHost host(options.packages);
    DesignForm form(formPath);
    auto* root = dynamic_cast<vcl::TWinControl*>(form.Root());
    if (!root) throw DesignerError(formPath, std::string(form.Root()->ClassName()) + " is not a windowed control");

    std::string png;
    try {
        PaintForm(root);
        Surface picture = ComposeFormPicture(root);
        png = EncodePng(picture.get());
    } catch (const vcl::Exception& e) {
        throw DesignerError(formPath, e.Message());
    } catch (const std::runtime_error& e) {
        throw DesignerError(formPath, e.what());
    }
    ReplaceFile(options.output, png);

    ReportUnboundHandlers(form.Events());
    std::cout << options.output << ": " << root->Width() << " x " << root->Height() << " picture of " << form.Path() << "\n";
    return 0;
}

}  // namespace designer
