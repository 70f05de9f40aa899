// Running a popup menu headless, through the messages the window system would bring: keys for
// the focused window (the menu takes them), mouse messages for the menu's windows, a right click
// or the context-menu keys on a control. Each case's input is posted as the menu windows open
// (SetMenuOpenedHook), so the menu's own loop meets it; the chosen item runs after the menu has
// closed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <OpenGL.h>

#include "menus/menu_tracking.hpp"
#include "support/input_feed.hpp"
#include "vcl/ExtCtrls.hpp"
#include "vcl/Forms.hpp"
#include "vcl/Menus.hpp"
#include "vcl/Messages.hpp"

namespace {

using namespace vcl;
using namespace Opengl;

struct Chosen {
    std::string caption;
    std::size_t windowsOpen;  // menu windows still there when OnClick ran
};

// Popup runs the menu's loop and returns when the menu has closed, so a test prepares its input
// beforehand: OnLevel stores a script for a menu level, Arm installs the hook that runs it as that
// level's window opens, and then Popup is called. What happened is read afterwards from chosen
// (one entry for each OnClick) and opened (one for each menu window).
class PopupTracking : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 300, 200);
        panel = new TPanel(form);
        panel->SetParent(form);
        panel->SetBounds(10, 10, 200, 150);
        panel->SetTabStop(true);
        inner = new TPanel(form);
        inner->SetParent(panel);
        inner->SetBounds(20, 20, 50, 50);
        gl = new TOpenGL(form);
        gl->SetParent(form);
        gl->SetBounds(220, 10, 60, 60);
        // The panel and the TOpenGL share this menu; inner gets none, so a click on it has to find
        // the panel's.
        menu = new TPopupMenu(form);
        panel->SetPopupMenu(menu);
        gl->SetPopupMenu(menu);
        TMenuItem* items = menu->Items();
        Add(items, "&Save")->SetShortCut(ShortCut('S', TShiftState() << ssCtrl));
        Add(items, "-");
        Add(items, "&Print");
        Add(items, "&Pause");
        Add(items, "Disabled")->SetEnabled(false);
        // A hidden item takes no row while a disabled one does, so View is row 5 although it is
        // the seventh item added.
        Add(items, "Hidden")->SetVisible(false);
        TMenuItem* view = Add(items, "&View");
        Add(view, "Zoom &in");
        Add(view, "Zoom &out");
        Add(items, "&Animate")->SetChecked(true);
        form->Show();
        // Keys posts to the panel's window as the focused one, so the focus is set here, once the
        // form is shown.
        panel->SetFocus();
        Drain();
        // A menu that a fault leaves open would wait for input for ever: its loop dispatches this
        // timer, which fails the test and closes the menu.
        watchdog = std::make_unique<TTimer>(nullptr);
        watchdog->SetInterval(8000);
        watchdog->SetOnTimer([](TObject*) {
            if (vcl::menus::OpenMenuWindows().empty()) return;
            ADD_FAILURE() << "the menu was still open";
            // One Escape closes one level and this menu has two, so four are enough to end its
            // loop from wherever it stands.
            for (int i = 0; i < 4; ++i) PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 1);
        });
    }
    void TearDown() override {
        // The hook captures the fixture, so it goes before the objects it would use.
        menus::SetMenuOpenedHook(nullptr);
        // The form owns the controls, the menu and the items, so this frees them all.
        delete form;
        Drain();
    }

    // Handles what is waiting in the queue, so that one case's leftovers do not become the next
    // one's input. A WM_QUIT is taken off the queue but not acted on.
    static void Drain() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (m.message != WM_QUIT) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    }

    TMenuItem* Add(TMenuItem* parent, const char* caption) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        // Separators, disabled items and sub-menu parents get the handler too, so a row chosen
        // wrongly shows up in chosen. Captions are recorded with their ampersand, as the expected
        // texts are written.
        item->SetOnClick([this](TObject* sender) {
            chosen.push_back({static_cast<TMenuItem*>(sender)->Caption(), menus::OpenMenuWindows().size()});
        });
        parent->Add(item);
        return item;
    }

    // Input for the menu: run when the window of that level opens.
    void OnLevel(int level, std::function<void(HWND)> input) { scripts.push_back({level, std::move(input)}); }
    void Arm() {
        // A script is emptied before it runs, so it runs once even if its level opens again.
        // Scripts must not call OnLevel: adding to the vector would invalidate this loop.
        menus::SetMenuOpenedHook([this](HWND window, int level) {
            opened.push_back(window);
            for (auto& s : scripts)
                if (s.level == level && s.input) std::exchange(s.input, nullptr)(window);
        });
    }

    // Posts to the panel, not to a menu window, because the menu's loop takes the focused window's
    // keys. Values from 'a' to 'z' are sent as characters, so virtual keys with the same numbers
    // cannot be sent this way: VK_F1 is 0x70, which is 'p'.
    void Keys(const std::vector<WPARAM>& keys) const {
        for (WPARAM k : keys) {
            // Characters (lower-case letters) come as WM_CHAR, keys as WM_KEYDOWN and WM_KEYUP.
            if (k >= 'a' && k <= 'z') {
                PostMessageA(panel->Handle(), WM_CHAR, k, 1);
            } else {
                PostMessageA(panel->Handle(), WM_KEYDOWN, k, 1);
                // Bits 30 and 31 mark a key that was down and is now released; the low word is a
                // repeat count of 1.
                PostMessageA(panel->Handle(), WM_KEYUP, k, static_cast<LPARAM>(0xC0000001u));
            }
        }
    }

    // The middle of a row, packed as a mouse message carries it: x in the low word, y in the high
    // one. Rows count separators and disabled items but not hidden ones.
    static LPARAM RowCentre(HWND window, int row) {
        TRect r = menus::MenuRowRect(window, row);
        return MAKELPARAM(static_cast<WORD>((r.left + r.right) / 2), static_cast<WORD>((r.top + r.bottom) / 2));
    }

    std::string ChosenCaption() const { return chosen.empty() ? "" : chosen.back().caption; }

    struct Script {
        int level;
        std::function<void(HWND)> input;
    };
    std::unique_ptr<TTimer> watchdog;
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TPanel* inner = nullptr;
    TOpenGL* gl = nullptr;
    TPopupMenu* menu = nullptr;
    std::vector<Chosen> chosen;
    std::vector<Script> scripts;
    std::vector<HWND> opened;
};

constexpr WPARAM kDown = VK_DOWN, kUp = VK_UP, kEnter = VK_RETURN, kEsc = VK_ESCAPE, kLeft = VK_LEFT, kRight = VK_RIGHT;

TEST_F(PopupTracking, TheKeyboardNavigatesAndChooses) {
    struct Case {
        const char* label;
        std::vector<WPARAM> keys;
        const char* chosen;  // "" for none
    };
    // The rows are 0 Save, 1 separator, 2 Print, 3 Pause, 4 Disabled, 5 View, 6 Animate. Two Downs
    // go 0, 2; four go 0, 2, 3, 4. A sub-menu opened from the keyboard starts on its first row, so
    // one Down reaches Zoom out; after Left the highlight is still on View, and Down moves to
    // Animate. Cases that choose nothing end in Escape, since the menu would otherwise stay open.
    const Case cases[] = {
        {"Down, Enter: the first row", {kDown, kEnter}, "&Save"},
        {"the separator is passed over", {kDown, kDown, kEnter}, "&Print"},
        {"Up from nothing wraps to the last row; the hidden one is not there", {kUp, kEnter}, "&Animate"},
        {"a disabled row highlights but cannot be chosen", {kDown, kDown, kDown, kDown, kEnter, kEsc}, ""},
        {"Escape closes the menu", {kEsc}, ""},
        {"an accelerator chooses its row", {'s'}, "&Save"},
        {"two rows with one accelerator: it steps between them", {'p', 'p', kEnter}, "&Pause"},
        {"an accelerator opens a sub-menu, Enter chooses in it", {'v', kEnter}, "Zoom &in"},
        {"Right opens the highlighted sub-menu", {kUp, kUp, kRight, kDown, kEnter}, "Zoom &out"},
        {"Left closes the sub-menu only", {'v', kLeft, kDown, kEnter}, "&Animate"},
        {"Escape closes the sub-menu, then the menu", {'v', kEsc, kEsc}, ""},
        {"accelerators of the sub-menu once it is open", {'v', 'o'}, "Zoom &out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        chosen.clear();
        opened.clear();
        scripts.clear();
        // The keys meant for a sub-menu are posted here as well: they wait in the queue until the
        // loop has opened it.
        OnLevel(0, [&](HWND) { Keys(c.keys); });
        Arm();
        menu->Popup(400, 300);
        EXPECT_EQ(ChosenCaption(), c.chosen);
        if (!chosen.empty()) {
            EXPECT_EQ(chosen.back().windowsOpen, 0u) << "the menu closed before OnClick";
        }
        EXPECT_LE(chosen.size(), 1u);
        for (HWND w : opened) EXPECT_FALSE(IsWindow(w)) << "every menu window is gone";
        // The key-up behind the key that closed the menu may still be queued.
        Drain();
    }
}

TEST_F(PopupTracking, TheMouseHighlightsOpensSubMenusAndChooses) {
    // Rows of the first level: 0 Save, 1 separator, 2 Print, 3 Pause, 4 Disabled, 5 View, 6 Animate.
    OnLevel(0, [](HWND w) { PostMessageA(w, WM_MOUSEMOVE, 0, RowCentre(w, 5)); });
    // Runs only if the hover has opened the sub-menu; w is now the sub-menu's window, where row 1
    // is Zoom out.
    OnLevel(1, [](HWND w) {
        PostMessageA(w, WM_MOUSEMOVE, 0, RowCentre(w, 1));
        PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, RowCentre(w, 1));
        PostMessageA(w, WM_LBUTTONUP, 0, RowCentre(w, 1));
    });
    Arm();
    menu->Popup(400, 300);
    EXPECT_EQ(ChosenCaption(), "Zoom &out");
    ASSERT_EQ(opened.size(), 2u) << "hovering View opened its sub-menu";
    EXPECT_EQ(chosen.back().windowsOpen, 0u);
}

TEST_F(PopupTracking, ReleasesOnRowsThatCannotBeChosenDoNothing) {
    OnLevel(0, [this](HWND w) {
        for (int row : {1, 4}) {  // the separator, the disabled row
            PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, RowCentre(w, row));
            PostMessageA(w, WM_LBUTTONUP, 0, RowCentre(w, row));
        }
        // The refused releases leave the menu open, so Escape has to end it.
        Keys({kEsc});
    });
    Arm();
    menu->Popup(400, 300);
    EXPECT_TRUE(chosen.empty());
}

// As a 16-bit coordinate -30 is 0xFFE2, a point left of the window. No Escape follows, so if the
// press did not close the menu the watchdog would fail the test.
TEST_F(PopupTracking, APressOutsideTheMenuClosesIt) {
    // The first level's window has the capture: a press anywhere else comes to it, outside it.
    OnLevel(0, [](HWND w) { PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-30), 5)); });
    Arm();
    menu->Popup(400, 300);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PopupTracking, TheMenuStandsAsAlignmentSaysAndStaysOnTheScreen) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        TPopupAlignment alignment;
        int x, y;
        const char* label;
    };
    const Case cases[] = {{paLeft, 400, 300, "left edge at the point"},
                          {paRight, 400, 300, "right edge at the point"},
                          {paCenter, 400, 300, "centred on the point"},
                          {paLeft, sw - 5, sh - 5, "past the corner: above the point, inside the screen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        menu->SetAlignment(c.alignment);
        RECT r{};
        // A script left from an earlier round would hold a reference to that round's r.
        scripts.clear();
        OnLevel(0, [&](HWND w) {
            // Measured while the menu is open, because its window is gone when Popup returns.
            GetWindowRect(w, &r);
            Keys({kEsc});
        });
        Arm();
        menu->Popup(c.x, c.y);
        const int w = r.right - r.left, h = r.bottom - r.top;
        // The width stays 0 if the hook did not run, and the checks below would then mean nothing.
        ASSERT_GT(w, 0);
        // For a menu 120 wide at x = 400, the left edge is 400 for paLeft, 280 for paRight and 340
        // for paCenter.
        const int left = c.alignment == paLeft ? c.x : c.alignment == paRight ? c.x - w : c.x - w / 2;
        // The two directions differ: past the right edge the menu slides left until it fits, past
        // the bottom it flips so that its lower edge is at the point.
        EXPECT_EQ(r.left, std::min(left, sw - w));
        EXPECT_EQ(r.top, c.y + h > sh ? c.y - h : c.y);
    }
}

// A right click, Shift+F10 or the Menu key on a control opens its menu at the pointer; a control
// without a menu shows its parent's; OnPopup runs first, while nothing is open.
TEST_F(PopupTracking, RightClickAndTheContextMenuKeysOpenTheControlsMenu) {
    std::vector<std::size_t> openAtOnPopup;
    menu->SetOnPopup([&](TObject*) { openAtOnPopup.push_back(menus::OpenMenuWindows().size()); });
    testsupport::InputFeed feed(form);
    struct Case {
        const char* label;
        std::function<void()> input;
        POINT expectedCorner;  // the menu's top-left on the screen; {-1, -1}: not checked
        TControl* component;   // PopupComponent afterwards
    };
    // Each point is given in its control's client coordinates and turned into screen coordinates,
    // where the menu's corner is measured.
    POINT panelAt{30, 40};
    ClientToScreen(panel->Handle(), &panelAt);
    POINT innerAt{5, 6};
    ClientToScreen(inner->Handle(), &innerAt);
    POINT glAt{7, 8};
    ClientToScreen(gl->Handle(), &glAt);
    const Case cases[] = {
        {"a right click on the control", [&] { feed.Click(panel, 30, 40, backends::MouseButton::Right); }, panelAt,
         panel},
        {"a right click on a child without a menu",
         [&] { feed.Click(inner, 5, 6, backends::MouseButton::Right); }, innerAt, panel},
        {"a right click on a TOpenGL", [&] { feed.Click(gl, 7, 8, backends::MouseButton::Right); }, glAt, gl},
        {"the Menu key", [&] { feed.Type(VK_APPS); }, {-1, -1}, panel},
        {"Shift+F10",
         [&] {
             feed.Hold(backends::kShiftDown);
             feed.Type(VK_F10);
             feed.Hold(0);
         },
         {-1, -1}, panel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RECT r{};
        opened.clear();
        openAtOnPopup.clear();
        scripts.clear();
        // Cleared so that the component checked below was set by this input and not left by the
        // case before.
        menu->SetPopupComponent(nullptr);
        OnLevel(0, [&](HWND w) {
            GetWindowRect(w, &r);
            Keys({kDown, kEnter});
        });
        Arm();
        panel->SetFocus();
        chosen.clear();
        // The input opens the menu and comes back after the script's Enter has closed it, so the
        // results can be read at once.
        c.input();
        EXPECT_EQ(opened.size(), 1u);
        EXPECT_EQ(ChosenCaption(), "&Save");
        // A single 0 means that OnPopup ran once, with no menu window open yet.
        EXPECT_EQ(openAtOnPopup, (std::vector<std::size_t>{0}));
        // This is the control that names the menu, not the one clicked: a click on inner gives
        // panel.
        EXPECT_EQ(menu->PopupComponent(), c.component);
        if (c.expectedCorner.x != -1) {
            EXPECT_EQ(r.left, c.expectedCorner.x);
            EXPECT_EQ(r.top, c.expectedCorner.y);
        }
    }
    menu->SetAutoPopup(false);
    opened.clear();
    feed.Click(panel, 30, 40, backends::MouseButton::Right);
    EXPECT_TRUE(opened.empty()) << "AutoPopup off: no menu";
}

// Shortcuts work with the menu closed, from the control that names it or any child of it, and
// the key goes no further; items that the menu could not reach keep their shortcuts to themselves.
TEST_F(PopupTracking, ShortcutsRunTheirItemsWithoutOpeningTheMenu) {
    // Find passes over the ampersand as well: "View" below finds "&View".
    TMenuItem* disabled = menu->Items()->Find("Disabled");
    disabled->SetShortCut(ShortCut('D', TShiftState() << ssCtrl));
    TMenuItem* view = menu->Items()->Find("View");
    view->Items(0)->SetShortCut(ShortCut(static_cast<WORD>(VK_F1 + 4), TShiftState()));
    TPanel* outside = new TPanel(form);  // names no menu, and neither does its parent, the form
    outside->SetParent(form);
    outside->SetBounds(220, 100, 60, 60);
    int keysSeen = 0;
    // Counts the keys that reach the panel, which a key used as a shortcut must not do.
    panel->SetOnKeyDown([&](TObject*, WORD&, TShiftState) { ++keysSeen; });
    testsupport::InputFeed feed(form);
    struct Case {
        const char* label;
        TWinControl* focus;
        unsigned modifiers;
        WORD key;
        const char* runs;  // the item's caption; "" for none
    };
    const Case cases[] = {
        {"Ctrl+S on the control", panel, backends::kControlDown, 'S', "&Save"},
        {"Ctrl+S on a child of it", inner, backends::kControlDown, 'S', "&Save"},
        {"a sub-menu's item", panel, 0, static_cast<WORD>(VK_F1 + 4), "Zoom &in"},
        {"S without Ctrl", panel, 0, 'S', ""},
        {"a disabled item's shortcut", panel, backends::kControlDown, 'D', ""},
        {"Ctrl+S where no control names the menu", outside, backends::kControlDown, 'S', ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        opened.clear();
        chosen.clear();
        keysSeen = 0;
        // No scripts here: the hook just records a menu that should not have opened.
        Arm();
        c.focus->SetFocus();
        feed.Hold(c.modifiers);
        feed.Type(c.key);
        feed.Hold(0);
        EXPECT_TRUE(opened.empty()) << "the menu opened";
        EXPECT_EQ(ChosenCaption(), c.runs);
        // The counter is on the panel alone, so cases with the focus elsewhere say nothing about
        // it.
        if (c.focus == panel) {
            EXPECT_EQ(keysSeen, *c.runs ? 0 : 1) << "whether the key reached the control";
        }
    }
    // Zoom in stays visible and enabled and keeps its F5; only its parent is hidden.
    view->SetVisible(false);
    chosen.clear();
    // The last case left the focus on outside, where F5 would run nothing whether or not View is
    // hidden.
    panel->SetFocus();
    feed.Type(VK_F1 + 4);
    EXPECT_EQ(ChosenCaption(), "") << "an item under a hidden sub-menu";
}

}  // namespace
