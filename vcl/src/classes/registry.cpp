// The class registry (form files name classes) and the component palette (the designer's pages).
#include <algorithm>
#include <cctype>

#include "vcl/Classes.hpp"

namespace vcl {
namespace {

std::string Lower(const char* s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::map<std::string, TClass>& Registry() {
    static std::map<std::string, TClass> classes;
    return classes;
}

std::vector<TPalettePage>& Palette() {
    static std::vector<TPalettePage> pages;
    return pages;
}

}  // namespace

const TTypeInfo TypeInfoTNotifyEvent{TTypeKind::tkMethod, "TNotifyEvent"};

void RegisterClass(TClass AClass) {
    if (!AClass) return;
    Registry()[Lower(AClass->ClassName)] = AClass;
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
    for (TClass c : Classes) RegisterClass(c);
}

// A class that goes (its package is being unloaded) leaves the palette too, and so does a page
// that it leaves empty.
void UnRegisterClass(TClass AClass) {
    if (!AClass) return;
    auto it = Registry().find(Lower(AClass->ClassName));
    if (it != Registry().end() && it->second == AClass) Registry().erase(it);
    auto& pages = Palette();
    for (TPalettePage& page : pages)
        page.Classes.erase(std::remove(page.Classes.begin(), page.Classes.end(), AClass), page.Classes.end());
    pages.erase(std::remove_if(pages.begin(), pages.end(), [](const TPalettePage& p) { return p.Classes.empty(); }),
                pages.end());
}

TClass GetClass(const AnsiString& ClassName) {
    auto it = Registry().find(Lower(ClassName.c_str()));
    return it == Registry().end() ? nullptr : it->second;
}

TClass FindClass(const AnsiString& ClassName) {
    TClass c = GetClass(ClassName);
    if (!c) throw EClassNotFound("Class " + ClassName + " not found");
    return c;
}

void RegisterComponents(const AnsiString& Page, const TComponentClass* ComponentClasses, int ComponentClasses_Size) {
    auto& pages = Palette();
    auto page = std::find_if(pages.begin(), pages.end(), [&](const TPalettePage& p) { return p.Name == Page; });
    if (page == pages.end()) {
        pages.push_back({Page, {}});
        page = pages.end() - 1;
    }
    // The framework passes the highest index of the array, not its length.
    for (int i = 0; i <= ComponentClasses_Size; ++i) {
        TComponentClass c = ComponentClasses[i];
        if (!c) continue;
        RegisterClass(c);
        if (std::find(page->Classes.begin(), page->Classes.end(), c) == page->Classes.end())
            page->Classes.push_back(c);
    }
}

std::vector<TPalettePage> GetPalettePages() { return Palette(); }

void ClearPalette() { Palette().clear(); }

}  // namespace vcl
