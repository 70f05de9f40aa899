#include "placeholder.hpp"

#include <algorithm>
#include <optional>

namespace designer {
namespace {

std::optional<long long> StoredInteger(const vcl::FormObject& obj, const char* name) {
    const vcl::FormProperty* p = obj.FindProperty(name);
    const vcl::FormInteger* i = p ? p->value.As<vcl::FormInteger>() : nullptr;
    return i ? std::optional<long long>(i->value) : std::nullopt;
}

// The framework's own bars that this program does not have yet align by default, so files do
// not store their Align.
vcl::TAlign DefaultAlign(const std::string& className) {
    if (className == "TStatusBar") return vcl::alBottom;
    if (className == "TToolBar" || className == "TCoolBar" || className == "TControlBar") return vcl::alTop;
    return vcl::alNone;
}

bool HasBounds(const vcl::FormObject& obj) {
    return obj.FindProperty("Left") || obj.FindProperty("Top") || obj.FindProperty("Width") || obj.FindProperty("Height");
}

// Visual: the file gives it a size or an alignment, or it holds controls (a page of a notebook,
// which its parent sizes).
bool IsVisual(const vcl::FormObject& obj) {
    if (obj.FindProperty("Width") || obj.FindProperty("Height") || obj.FindProperty("Align")) return true;
    for (const vcl::FormObject& child : obj.children) {
        vcl::TClass cls = vcl::GetClass(child.className);
        if (cls ? cls->InheritsFrom(vcl::TControl::StaticClass()) : IsVisual(child)) return true;
    }
    return false;
}

}  // namespace

vcl::TClass TPlaceholderControl::StaticClass() {
    // Not in the registry: one is made for one object of a file.
    static const vcl::TMetaClass meta{"TPlaceholderControl", &vcl::TWinControl::StaticClass, "Designer", nullptr};
    return &meta;
}

TPlaceholderControl::TPlaceholderControl(vcl::TComponent* AOwner, const vcl::FormObject& Object)
    : vcl::TWinControl(AOwner), vcl::TStoredObject(Object, false) {
    // Only the place is taken from the file, for the picture; every property stays as stored.
    auto at = [&](const char* name, int fallback) {
        std::optional<long long> v = StoredInteger(Object, name);
        return v ? static_cast<int>(*v) : fallback;
    };
    SetBounds(at("Left", 0), at("Top", 0), at("Width", 0), at("Height", 0));
    // A page without bounds of its own fills its parent.
    SetAlign(HasBounds(Object) ? DefaultAlign(Object.className) : vcl::alClient);
    if (const vcl::FormProperty* align = Object.FindProperty("Align"))
        if (const vcl::FormIdent* id = align->value.As<vcl::FormIdent>())
            if (int e = vcl::GetEnumValue(&vcl::TypeInfoTAlign, id->name); e >= 0) SetAlign(static_cast<vcl::TAlign>(e));
}

void TPlaceholderControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (ComponentState().Contains(vcl::csLoading)) return;
    vcl::FormObject& stored = StoredObject();
    for (const auto& bound : {std::pair{"Left", Left()}, {"Top", Top()}, {"Width", Width()}, {"Height", Height()}}) {
        const std::string name = bound.first;
        const int value = bound.second;
        auto it = std::find_if(stored.properties.begin(), stored.properties.end(),
                               [&](const vcl::FormProperty& p) { return p.name == name; });
        if (it != stored.properties.end()) {
            if (it->value.Is<vcl::FormInteger>()) it->value = vcl::FormInteger{value};
        } else if (value != 0) {
            stored.properties.push_back({name, vcl::FormInteger{value}});
        }
    }
}

vcl::TComponent* CreatePlaceholder(const vcl::FormObject& Object, vcl::TComponent* Owner) {
    if (IsVisual(Object)) return new TPlaceholderControl(Owner, Object);
    return new vcl::TUnknownComponent(Owner, Object);
}

std::string FileClassName(const vcl::TComponent* Component) {
    if (auto* stored = dynamic_cast<const vcl::TStoredObject*>(Component)) return stored->StoredObject().className;
    return Component->ClassName();
}

}  // namespace designer
