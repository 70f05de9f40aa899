// An edit's own context menu, headless: a right click opens it when the program gave the edit no
// PopupMenu; its accelerators run Undo, Cut, Copy, Paste, Delete and Select All, and an item that
// could do nothing is disabled (its accelerator leaves the menu open; Escape closes it).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../controls/edit_fixture.hpp"
#include "menus/menu_tracking.hpp"
#include "vcl/Menus.hpp"

namespace {

using namespace vcl;

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

void PutOnClipboard(const char* text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

class EditMenu : public EditOnAForm {
public:
    void TearDown() override {
        menus::SetMenuOpenedHook(nullptr);
        EditOnAForm::TearDown();
    }
    // A right click in the edit, with these keys for the menu once it is open (characters as
    // WM_CHAR, Escape as a key); how many menu windows opened.
    int RightClickAndPress(const std::string& keys, bool escape = false) {
        int opened = 0;
        const HWND target = edit->Handle();
        menus::SetMenuOpenedHook([&](HWND, int) {
            ++opened;
            for (char k : keys) PostMessageA(target, WM_CHAR, static_cast<WPARAM>(k), 1);
            if (escape) PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 1);
        });
        in.Click(edit, 40, 12, backends::MouseButton::Right);
        menus::SetMenuOpenedHook(nullptr);
        return opened;
    }
    void Select(const char* text, int start, int length) {
        edit->SetText(text);
        edit->SetSelStart(start);
        edit->SetSelLength(length);
    }
};

TEST_F(EditMenu, ItsItemsRunTheEditsCommands) {
    struct Case {
        const char* name;
        std::function<void(EditMenu&)> before;
        char key;
        const char* text;       // afterwards
        const char* selected;   // afterwards
    };
    const std::vector<Case> cases = {
        {"Cut", [](EditMenu& t) { t.Select("hello world", 6, 5); }, 't', "hello ", ""},
        {"Delete", [](EditMenu& t) { t.Select("hello world", 0, 6); }, 'd', "world", ""},
        {"Select All", [](EditMenu& t) { t.Select("hello world", 3, 0); }, 'a', "hello world", "hello world"},
        {"Paste",
         [](EditMenu& t) {
             t.Select("hello ", 6, 0);
             PutOnClipboard("there");
         },
         'p', "hello there", ""},
        {"Undo, of a Cut made from the menu",
         [](EditMenu& t) {
             t.Select("hello world", 6, 5);
             t.RightClickAndPress("t");
         },
         'u', "hello world", "world"},
    };
    for (const Case& c : cases) {
        c.before(*this);
        EXPECT_EQ(RightClickAndPress(std::string(1, c.key)), 1) << c.name;
        EXPECT_EQ(edit->Text(), c.text) << c.name;
        EXPECT_EQ(edit->SelText(), c.selected) << c.name;
    }
    EXPECT_EQ(ClipboardText(), "world") << "what Cut took";
}

// Nothing selected: Cut, Copy and Delete are disabled; a password is never copied; a read-only
// edit takes no change.
TEST_F(EditMenu, ItemsThatWouldDoNothingAreDisabled) {
    PutOnClipboard("kept");
    struct Case {
        const char* name;
        std::function<void(EditMenu&)> before;
        const char* keys;
    };
    const std::vector<Case> cases = {
        {"nothing selected", [](EditMenu& t) { t.Select("hello", 2, 0); }, "tcd"},
        {"a password", [](EditMenu& t) {
             t.edit->SetPasswordChar('*');
             t.Select("secret", 0, 6);
         }, "tc"},
        {"read-only", [](EditMenu& t) {
             t.edit->SetPasswordChar(0);
             t.edit->SetReadOnly(true);
             t.Select("fixed", 0, 5);
         }, "tdpu"},
    };
    for (const Case& c : cases) {
        c.before(*this);
        const std::string text = edit->Text();
        EXPECT_EQ(RightClickAndPress(c.keys, true), 1) << c.name;
        EXPECT_EQ(edit->Text(), text) << c.name;
        EXPECT_EQ(ClipboardText(), "kept") << c.name;
        EXPECT_TRUE(menus::OpenMenuWindows().empty()) << c.name;
    }
}

// A PopupMenu of the program's takes the place of the edit's own.
TEST_F(EditMenu, TheProgramsPopupMenuComesInstead) {
    TPopupMenu* mine = new TPopupMenu(form);
    auto* item = new TMenuItem(form);
    item->SetCaption("&Mine");
    bool chosen = false;
    item->SetOnClick([&](TObject*) { chosen = true; });
    mine->Items()->Add(item);
    edit->SetPopupMenu(mine);
    Select("hello", 0, 5);
    EXPECT_EQ(RightClickAndPress("m"), 1);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(edit->Text(), "hello");
}

}  // namespace
