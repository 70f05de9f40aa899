// Stand-ins for the objects of a form file whose classes neither the framework nor a loaded
// package has: the application's own controls, or a third party's. Each keeps what the file said
// of its object (vcl::TStoredObject), so the form is written back as it was, and shows where the
// object is: a visual one (the file gives it a size or an alignment, or puts controls inside it)
// is a windowed control at its bounds that parents what the file puts inside it; any other is a
// non-visual component that keeps its children too.
#pragma once

#include <vcl/Classes.hpp>
#include <vcl/Controls.hpp>
#include <vcl/FormTree.hpp>

namespace designer {

class TPlaceholderControl : public vcl::TWinControl, public vcl::TStoredObject {
    VCL_DECLARE_CLASS(TPlaceholderControl, vcl::TWinControl)
public:
    TPlaceholderControl(vcl::TComponent* AOwner, const vcl::FormObject& Object);
    // The class the file names.
    const std::string& StoredClassName() const { return StoredObject().className; }
    // Moved or sized once loaded (by the user, or by its parent's alignment), it stores its new
    // bounds in place of the file's.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
};

// The stand-in for Object, owned by Owner.
vcl::TComponent* CreatePlaceholder(const vcl::FormObject& Object, vcl::TComponent* Owner);

// The class name the file gives a component: a stand-in's stored one, else its own.
std::string FileClassName(const vcl::TComponent* Component);

}  // namespace designer
