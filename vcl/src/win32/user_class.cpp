// Window classes: RegisterClassA, UnregisterClassA, GetClassInfoA.
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "win32/last_error.hpp"
#include "win32/window_class.hpp"

namespace vcl::win32 {
namespace {

// Class names compare without regard to case, as Win32 compares them.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // tolower is undefined for negative values other than EOF, which a plain char above
            // 0x7F can be; hence the casts.
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};

struct ClassRegistry {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<WindowClass>, CaseInsensitiveLess> byName;
    ATOM nextAtom = 0xC000;  // where Win32 starts the atoms of registered classes
};

ClassRegistry& Registry() {
    // Never deleted, so code that runs during static destruction can still use the registry.
    static ClassRegistry* const r = new ClassRegistry;
    return *r;
}

// Win32 passes an atom in the low 16 bits of the pointer. Null passes this test too, so callers
// check for it first.
bool IsAtom(LPCSTR nameOrAtom) { return reinterpret_cast<ULONG_PTR>(nameOrAtom) < 0x10000; }

}  // namespace

std::shared_ptr<const WindowClass> FindWindowClass(LPCSTR nameOrAtom) {
    if (!nameOrAtom) return nullptr;
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> g(r.lock);
    if (IsAtom(nameOrAtom)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
        // The map is keyed by name, so an atom is found by walking all entries.
        for (auto& [name, c] : r.byName)
            if (c->atom == atom) return c;
        return nullptr;
    }
    auto it = r.byName.find(nameOrAtom);
    // The returned reference keeps the class alive even if it is unregistered afterwards.
    return it == r.byName.end() ? nullptr : it->second;
}

}  // namespace vcl::win32

namespace vcl {

ATOM RegisterClassA(const WNDCLASSA* lpWndClass) {
    using namespace win32;
    if (!lpWndClass || !lpWndClass->lpszClassName || IsAtom(lpWndClass->lpszClassName) ||
        !lpWndClass->lpfnWndProc)
        return FailWith<ATOM>(ERROR_INVALID_PARAMETER, 0);
    auto c = std::make_shared<WindowClass>();
    c->name = lpWndClass->lpszClassName;
    // This copies the caller's pointers too. The menu name, unless null or an atom, and the class
    // name are then pointed at the strings c owns, so the caller may free its own.
    c->wc = *lpWndClass;
    if (lpWndClass->lpszMenuName && !IsAtom(lpWndClass->lpszMenuName)) {
        c->menuName = lpWndClass->lpszMenuName;
        c->wc.lpszMenuName = c->menuName.c_str();
    }
    c->wc.lpszClassName = c->name.c_str();
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> g(r.lock);
    // Names differing only in case collide here: "Panel" is refused after "PANEL". The check
    // precedes the atom's allocation, so a refusal uses none up.
    if (r.byName.count(c->name)) return FailWith<ATOM>(ERROR_CLASS_ALREADY_EXISTS, 0);
    // The last atom given out is 0xFFFE; stopping here keeps the counter from wrapping to 0, the
    // failure value. Atoms of unregistered classes are not reused.
    if (r.nextAtom == 0xFFFF) return FailWith<ATOM>(ERROR_NOT_ENOUGH_MEMORY, 0);
    c->atom = r.nextAtom++;
    // Read out now because c is null once it has been moved into the map.
    ATOM atom = c->atom;
    r.byName.emplace(c->name, std::move(c));
    return atom;
}

// Windows of the class keep their copy of it; only new windows stop finding it.
BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE /*hInstance*/) {
    using namespace win32;
    // Called before the lock is taken: FindWindowClass locks the same non-recursive mutex.
    std::shared_ptr<const WindowClass> c = FindWindowClass(lpClassName);
    if (!c) return FailWith(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> g(r.lock);
    // lpClassName may be an atom, so the key comes from the class found.
    r.byName.erase(c->name);
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE /*hInstance*/, LPCSTR lpClassName, WNDCLASSA* lpWndClass) {
    using namespace win32;
    std::shared_ptr<const WindowClass> c = FindWindowClass(lpClassName);
    if (!c) return FailWith(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
    if (lpWndClass) {
        *lpWndClass = c->wc;
        lpWndClass->lpszClassName = lpClassName;  // the caller's own string, as Win32 gives it back
    }
    return TRUE;
}

}  // namespace vcl
