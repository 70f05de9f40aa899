/*
 * Turns X key events into Win32 virtual-key codes in two stages. VirtualKeyOf picks the keysym
 * that names the key, the unshifted one except on the keypad, and VirtualKeyOfKeysym converts it,
 * by arithmetic for the contiguous runs and by a table search for the rest. A keysym that finds no
 * code there gives way to the key's first-layout keysym. No state is kept between calls.
 */
#include "backends/x11/key_translation.hpp"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "vcl/Windows.hpp"

namespace vcl::backends::x11 {
namespace {

struct KeyName {
    KeySym keysym;
    int virtualKey;
};

// Everything but letters, digits and function keys, which come in runs.
constexpr KeyName kKeys[] = {
    {XK_BackSpace, VK_BACK},       {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},     {XK_Clear, VK_CLEAR},
    {XK_Return, VK_RETURN},        {XK_Pause, VK_PAUSE},
    {XK_Scroll_Lock, VK_SCROLL},   {XK_Escape, VK_ESCAPE},
    {XK_Delete, VK_DELETE},        {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},            {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},          {XK_Down, VK_DOWN},
    {XK_Prior, VK_PRIOR},          {XK_Next, VK_NEXT},
    {XK_End, VK_END},              {XK_Begin, VK_CLEAR},
    {XK_Print, VK_SNAPSHOT},       {XK_Insert, VK_INSERT},
    {XK_Cancel, VK_CANCEL},        {XK_Menu, VK_APPS},
    {XK_Num_Lock, VK_NUMLOCK},     {XK_Caps_Lock, VK_CAPITAL},
    {XK_Shift_L, VK_SHIFT},        {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},           {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},          {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU}, {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},         {XK_space, VK_SPACE},
    // The keypad, with Num Lock on and off.
    {XK_KP_Space, VK_SPACE},       {XK_KP_Tab, VK_TAB},
    {XK_KP_Enter, VK_RETURN},      {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},         {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},       {XK_KP_Down, VK_DOWN},
    {XK_KP_Prior, VK_PRIOR},       {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},           {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Insert, VK_INSERT},     {XK_KP_Delete, VK_DELETE},
    {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_KP_F1, VK_F1},             {XK_KP_F2, VK_F1 + 1},
    {XK_KP_F3, VK_F1 + 2},         {XK_KP_F4, VK_F1 + 3},
    // Punctuation, by the US keys that carry it.
    {XK_semicolon, VK_OEM_1},      {XK_equal, VK_OEM_PLUS},
    {XK_plus, VK_OEM_PLUS},        {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},      {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},          {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},   {XK_apostrophe, VK_OEM_7},
    {XK_less, VK_OEM_102},
};

}  // namespace

unsigned VirtualKeyOfKeysym(KeySym k) {
    // Both cases of a letter give its uppercase ASCII code, which is also its Win32 code: XK_c is
    // XK_a + 2, so the result is 'A' + 2 = 'C'.
    if (k >= XK_a && k <= XK_z) return static_cast<unsigned>('A' + (k - XK_a));
    if (k >= XK_A && k <= XK_Z) return static_cast<unsigned>('A' + (k - XK_A));
    if (k >= XK_0 && k <= XK_9) return static_cast<unsigned>('0' + (k - XK_0));
    // Keypad digits stay apart from the main row's: XK_KP_7 gives VK_NUMPAD0 + 7 = VK_NUMPAD7,
    // while XK_7 gives '7'.
    if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<unsigned>(VK_NUMPAD0 + (k - XK_KP_0));
    if (k >= XK_F1 && k <= XK_F24) return static_cast<unsigned>(VK_F1 + (k - XK_F1));
    // The first match wins, so a keysym listed twice would only ever use its first row.
    for (const KeyName& name : kKeys)
        if (name.keysym == k) return static_cast<unsigned>(name.virtualKey);
    return 0;
}

unsigned VirtualKeyOf(XKeyEvent& event) {
    KeySym unshifted = XLookupKeysym(&event, 0);
    // The keypad's meaning depends on Num Lock (and Shift), which the full lookup applies.
    if (IsKeypadKey(unshifted)) {
        // The text is thrown away, only the keysym counts. With Num Lock on, a key that is
        // XK_KP_Home unshifted is looked up as XK_KP_7 and becomes VK_NUMPAD7; with it off it
        // stays XK_KP_Home and becomes VK_HOME.
        char text[8];
        KeySym looked = NoSymbol;
        XLookupString(&event, text, sizeof text, &looked, nullptr);
        // A lookup that finds nothing leaves the unshifted keysym to name the key.
        if (looked != NoSymbol) unshifted = looked;
    }
    if (unsigned vk = VirtualKeyOfKeysym(unshifted)) return vk;
    // A key of a second layout (Cyrillic, Greek, ...) is named by what the first one has there.
    const KeySym firstLayout = XkbKeycodeToKeysym(event.display, static_cast<KeyCode>(event.keycode), 0, 0);
    // The same keysym has just failed above, so a second search would give 0 again.
    return firstLayout == unshifted ? 0 : VirtualKeyOfKeysym(firstLayout);
}

}  // namespace vcl::backends::x11
