// Colour codes and names.
#include <iterator>

#include "vcl/Graphics.hpp"

namespace vcl {
namespace {

// The classic system colours, indexed by COLOR_xxx.
constexpr TColor kSystemColors[] = {
    0xC0C0C0,  // COLOR_SCROLLBAR
    0x808000,  // COLOR_BACKGROUND
    0x800000,  // COLOR_ACTIVECAPTION
    0x808080,  // COLOR_INACTIVECAPTION
    0xC0C0C0,  // COLOR_MENU
    0xFFFFFF,  // COLOR_WINDOW
    0x000000,  // COLOR_WINDOWFRAME
    0x000000,  // COLOR_MENUTEXT
    0x000000,  // COLOR_WINDOWTEXT
    0xFFFFFF,  // COLOR_CAPTIONTEXT
    0xC0C0C0,  // COLOR_ACTIVEBORDER
    0xC0C0C0,  // COLOR_INACTIVEBORDER
    0x808080,  // COLOR_APPWORKSPACE
    0x800000,  // COLOR_HIGHLIGHT
    0xFFFFFF,  // COLOR_HIGHLIGHTTEXT
    0xC0C0C0,  // COLOR_BTNFACE
    0x808080,  // COLOR_BTNSHADOW
    0x808080,  // COLOR_GRAYTEXT
    0x000000,  // COLOR_BTNTEXT
    0xC0C0C0,  // COLOR_INACTIVECAPTIONTEXT
    0xFFFFFF,  // COLOR_BTNHIGHLIGHT
    0x000000,  // COLOR_3DDKSHADOW
    0xC0C0C0,  // COLOR_3DLIGHT
    0x000000,  // COLOR_INFOTEXT
    0xE1FFFF,  // COLOR_INFOBK
};

// Pairs a colour code with its identifier; one table serves the lookups in both directions.
struct ColorName {
    TColor value;
    const char* name;
};

// Holds raw codes, not resolved colours: clWindow and clWhite stay separate entries although both
// resolve to 0xFFFFFF. A lookup by value returns the first match.
constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"}, {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"}, {clNone, "clNone"}, {clDefault, "clDefault"},
};

}  // namespace

TColor ColorToRGB(TColor Color) {
    // System colour codes have the top bit set and are therefore negative as a TColor; the low
    // byte is the index. A low byte of 15 gives kSystemColors[15], the 0xC0C0C0 of COLOR_BTNFACE.
    if (Color < 0) {
        unsigned index = static_cast<unsigned>(Color) & 0xFF;
        if (index < std::size(kSystemColors)) return kSystemColors[index];
    }
    // Plain colours come back unchanged, and so does a negative code whose low byte lies past the
    // table's 25 entries.
    return Color;
}

// Compares the code as it stands, without ColorToRGB. When no name fits, Ident is left untouched
// and the caller gets false.
bool ColorToIdent(TColor Color, AnsiString& Ident) {
    for (const auto& c : kColorNames)
        if (c.value == Color) { Ident = c.name; return true; }
    return false;
}

bool IdentToColor(const AnsiString& Ident, TColor& Color) {
    for (const auto& c : kColorNames) {
        const char* a = c.name;
        const char* b = Ident.c_str();
        // Setting bit 0x20 folds ASCII case, so 'W' (0x57) compares as 'w' (0x77); the digits in
        // names such as cl3DLight have that bit already.
        while (*a && *b && (*a | 0x20) == (*b | 0x20)) { ++a; ++b; }
        // Both strings must end together: "clBlu" and "clBlue2" do not match clBlue. Color is
        // written on a match and otherwise keeps its value.
        if (!*a && !*b) { Color = c.value; return true; }
    }
    return false;
}

}  // namespace vcl
