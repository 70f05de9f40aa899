// Shortcuts as words and as the text a menu shows right-aligned beside an item: modifiers in the
// order Shift, Ctrl, Alt, each with a '+', then the key's name.
#include <strings.h>

#include <string>

#include "vcl/Menus.hpp"

namespace vcl {
namespace {

struct KeyName {
    WORD key;
    const char* name;
};
// Read in both directions, from key to text and back, so each name must be unique and differ from
// the letters, digits and F keys that KeyText handles before it.
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},       {VK_ESCAPE, "Esc"},  {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},    {VK_END, "End"},     {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"},  {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};

struct Modifier {
    TShortCut bit;
    const char* text;
};
// The order here is the order of the modifiers in the text.
constexpr Modifier kModifiers[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

// Digit and letter key codes equal their ASCII characters, and VK_F1 + 11 gives "F12". An empty
// result means the key has no name.
std::string KeyText(WORD key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
    if (key >= VK_F1 && key < VK_F1 + 24) return "F" + std::to_string(key - VK_F1 + 1);
    for (const KeyName& k : kKeyNames)
        if (k.key == key) return k.name;
    return {};
}

}  // namespace

TShortCut ShortCut(WORD Key, TShiftState Shift) {
    // The low byte holds the key and the modifiers are added above it, so a larger code would be
    // mistaken for modifiers.
    if (Key & 0xFF00) return scNone;  // not a virtual-key code
    TShortCut s = Key;
    if (Shift.Contains(ssShift)) s |= scShift;
    if (Shift.Contains(ssCtrl)) s |= scCtrl;
    if (Shift.Contains(ssAlt)) s |= scAlt;
    return s;
}

void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift) {
    Key = ShortCut & 0xFF;
    Shift = {};
    if (ShortCut & scShift) Shift << ssShift;
    if (ShortCut & scCtrl) Shift << ssCtrl;
    if (ShortCut & scAlt) Shift << ssAlt;
}

AnsiString ShortCutToText(TShortCut ShortCut) {
    std::string key = KeyText(ShortCut & 0xFF);
    // A key without a name gives no text at all, rather than a dangling "Ctrl+".
    if (key.empty()) return {};
    std::string text;
    for (const Modifier& m : kModifiers)
        if (ShortCut & m.bit) text += m.text;
    return text + key;
}

TShortCut TextToShortCut(const AnsiString& Text) {
    std::string rest = Text;
    TShortCut mods = 0;
    // Passes repeat until one strips nothing, so the modifiers may come in any order and case.
    // "ctrl+shift+f5" loses "ctrl+" in the first pass and "shift+" in the second, leaving "f5".
    for (bool found = true; found;) {
        found = false;
        for (const Modifier& m : kModifiers) {
            std::size_t n = std::char_traits<char>::length(m.text);
            // Something must remain after the prefix, so "Ctrl+" alone is not stripped, matches no
            // key name and gives scNone.
            if (rest.size() > n && strncasecmp(rest.c_str(), m.text, n) == 0) {
                mods |= m.bit;
                rest.erase(0, n);
                found = true;
            }
        }
    }
    // Tries each code through KeyText, so whatever that can write is also read back.
    for (int key = 1; key < 256; ++key) {
        std::string name = KeyText(static_cast<WORD>(key));
        if (!name.empty() && strcasecmp(name.c_str(), rest.c_str()) == 0) return static_cast<TShortCut>(mods | key);
    }
    return scNone;
}

}  // namespace vcl
