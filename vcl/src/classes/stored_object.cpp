// Stand-ins for objects of classes this program does not have: they hold what the form file said
// of the object, for the writer to give back.
#include "vcl/Classes.hpp"
#include "vcl/FormTree.hpp"

namespace vcl {

TStoredObject::TStoredObject(const FormObject& Object, bool KeepChildren)
    : stored_(std::make_unique<FormObject>(Object)), keepsChildren_(KeepChildren) {
    if (!keepsChildren_) stored_->children.clear();
}

TStoredObject::~TStoredObject() = default;

TClass TUnknownComponent::StaticClass() {
    // Not creatable from the registry: a stand-in is made for one object of a file.
    static const TMetaClass meta{"TUnknownComponent", &TComponent::StaticClass, "Classes", nullptr};
    return &meta;
}

TUnknownComponent::TUnknownComponent(TComponent* AOwner, const FormObject& Object)
    : TComponent(AOwner), TStoredObject(Object, true) {}

}  // namespace vcl
