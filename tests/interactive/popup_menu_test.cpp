// Popup menus on an X server, driven by real XTest input: a right click (or Shift+F10) on a
// control opens its menu in a window of its own over the form; hovering highlights rows and opens
// a sub-menu beside its row; a click or Enter chooses, and OnClick runs once the menu has closed;
// Escape and a click outside close it, on another program's window too: the open menu has the
// pointer from the whole screen. The input for an open menu is given from the hook that
// tells of each menu window opening, while the menu's own loop runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <vcl/ExtCtrls.hpp>
#include <vcl/Menus.hpp>

#include "interactive/interactive_support.hpp"
#include "menus/menu_tracking.hpp"

namespace {

using namespace vcl;
using interactive::PumpUntil;
using interactive::XWindowOf;
using xdriver::Driver;

constexpr std::int32_t kFace = 0xC0C0C0;       // clBtnFace
constexpr std::int32_t kHighlight = 0x800000;  // clHighlight (navy, as a TColor)

class PopupMenuX : public ::testing::Test {
protected:
    void SetUp() override {
        interactive::ExpectX11Backend();
        ASSERT_TRUE(driver.Connected());
        form = new TForm(nullptr);
        form->SetBounds(60, 60, 360, 260);
        panel = new TPanel(form);
        panel->SetParent(form);
        panel->SetBounds(20, 20, 200, 160);
        panel->SetTabStop(true);
        menu = new TPopupMenu(form);
        panel->SetPopupMenu(menu);
        Add(menu->Items(), "&Save")->SetShortCut(ShortCut('S', TShiftState() << ssCtrl));
        Add(menu->Items(), "-");
        TMenuItem* view = Add(menu->Items(), "&View");
        Add(view, "Zoom &in");
        Add(view, "Zoom &out");
        Add(menu->Items(), "&Animate")->SetChecked(true);
        form->Show();
        panel->SetFocus();
        xdriver::SyncProduct();
        // A menu that a fault leaves open would wait for input for ever: its loop dispatches this
        // timer, which fails the test and closes the menu.
        watchdog = std::make_unique<TTimer>(nullptr);
        watchdog->SetInterval(8000);
        watchdog->SetOnTimer([](TObject*) {
            if (vcl::menus::OpenMenuWindows().empty()) return;
            ADD_FAILURE() << "the menu was still open";
            for (int i = 0; i < 4; ++i) PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 1);
        });
    }
    void TearDown() override {
        vcl::menus::SetMenuOpenedHook(nullptr);
        delete form;
    }

    TMenuItem* Add(TMenuItem* parent, const char* caption) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        item->SetOnClick([this](TObject* sender) {
            chosen = static_cast<TMenuItem*>(sender)->Caption();
            windowsAtClick = vcl::menus::OpenMenuWindows().size();
            menuWindowAliveAtClick = !opened.empty() && IsWindow(opened.front());
        });
        parent->Add(item);
        return item;
    }

    // The menu's input, given as the window of that level opens.
    void OnLevel(int level, std::function<void(HWND)> input) {
        scripts.push_back({level, std::move(input)});
        vcl::menus::SetMenuOpenedHook([this](HWND window, int lvl) {
            opened.push_back(window);
            xdriver::SyncProduct();
            for (auto& s : scripts)
                if (s.level == lvl && s.input) std::exchange(s.input, nullptr)(window);
        });
    }

    // The centre of a row of a menu window, in that window.
    static POINT RowCentre(HWND window, int row) {
        TRect r = vcl::menus::MenuRowRect(window, row);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void MoveToRow(HWND window, int row) {
        POINT p = RowCentre(window, row);
        driver.MoveTo(xdriver::XWindowOf(window), p.x, p.y);
    }
    // The program's last requests (the window of a menu just closed, which lay where this click
    // goes) reach the server before the click does: the server takes the two clients' requests in
    // no promised order.
    void RightClickPanel() {
        xdriver::SyncProduct();
        driver.Click(XWindowOf(panel), 40, 30, xdriver::kRight);
    }
    bool Closed() const { return !opened.empty() && vcl::menus::OpenMenuWindows().empty(); }

    struct Script {
        int level;
        std::function<void(HWND)> input;
    };
    Driver driver;
    std::unique_ptr<TTimer> watchdog;
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TPopupMenu* menu = nullptr;
    std::vector<Script> scripts;
    std::vector<HWND> opened;
    std::string chosen;
    std::size_t windowsAtClick = 99;
    bool menuWindowAliveAtClick = true;
};

// Rows of the first level: 0 Save, 1 separator, 2 View, 3 Animate.
TEST_F(PopupMenuX, ARightClickOpensTheMenuOverTheFormAndHoveringHighlights) {
    std::int32_t before = -1, hovered = -1, under = -1;
    int menuX = 0, menuY = 0, clickX = 0, clickY = 0;
    // While the menu runs, only its loop takes messages: a timer it dispatches watches the
    // screen until the hovered row shows highlighted (or gives up after many ticks).
    TTimer watch(nullptr);
    watch.SetEnabled(false);
    watch.SetInterval(20);
    int ticks = 0;
    OnLevel(0, [&](HWND w) {
        const auto xw = xdriver::XWindowOf(w);
        driver.ToScreen(xw, 0, 0, &menuX, &menuY);
        driver.ToScreen(XWindowOf(panel), 40, 30, &clickX, &clickY);
        const POINT save = RowCentre(w, 0);
        before = driver.ScreenColorAt(xw, 10, save.y);
        under = driver.ScreenColorAt(xw, 1, save.y);  // the frame's light edge
        MoveToRow(w, 0);
        watch.SetOnTimer([&, xw, save](TObject*) {
            hovered = driver.ScreenColorAt(xw, 10, save.y);
            if (hovered != kHighlight && ++ticks < 250) return;
            watch.SetEnabled(false);
            driver.Key("Escape");
        });
        watch.SetEnabled(true);
    });
    RightClickPanel();
    ASSERT_TRUE(PumpUntil([&] { return Closed(); }));
    EXPECT_EQ(menuX, clickX) << "the menu opens at the pointer";
    EXPECT_EQ(menuY, clickY);
    EXPECT_EQ(before, kFace) << "a row not highlighted shows the button face";
    EXPECT_EQ(hovered, kHighlight) << "the row under the pointer is highlighted";
    EXPECT_EQ(under, 0xFFFFFF) << "inside the raised frame's light edge";
    EXPECT_EQ(chosen, "") << "Escape chose nothing";
    EXPECT_EQ(menu->PopupComponent(), panel);
}

TEST_F(PopupMenuX, ASubMenuOpensBesideItsRowAndAClickChoosesAfterTheMenuClosed) {
    int parentRight = 0, subLeft = 0, rowTop = 0, subTop = 0;
    OnLevel(0, [&](HWND w) { MoveToRow(w, 2); });
    OnLevel(1, [&](HWND w) {
        const HWND first = opened.front();
        int x, y;
        driver.ToScreen(xdriver::XWindowOf(first), 0, 0, &x, &y);
        RECT r{};
        GetWindowRect(first, &r);
        parentRight = r.right;
        rowTop = r.top + vcl::menus::MenuRowRect(first, 2).top;
        driver.ToScreen(xdriver::XWindowOf(w), 0, 0, &subLeft, &subTop);
        MoveToRow(w, 1);
        POINT p = RowCentre(w, 1);
        driver.Click(xdriver::XWindowOf(w), p.x, p.y);
    });
    RightClickPanel();
    ASSERT_TRUE(PumpUntil([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, "Zoom &out");
    EXPECT_EQ(windowsAtClick, 0u) << "OnClick runs once the menu is closed";
    EXPECT_FALSE(menuWindowAliveAtClick);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_NEAR(subLeft, parentRight, 4) << "the sub-menu stands at the right of its parent";
    EXPECT_NEAR(subTop, rowTop, 4) << "level with its row";
}

TEST_F(PopupMenuX, TheKeyboardChoosesAndShiftF10OpensTheMenu) {
    struct Case {
        const char* label;
        std::vector<const char*> keys;
        const char* chosen;
    };
    const Case cases[] = {
        {"Down, Return", {"Down", "Return"}, "&Save"},
        {"into the sub-menu with Right", {"Up", "Up", "Right", "Down", "Return"}, "Zoom &out"},
        {"an accelerator", {"a"}, "&Animate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scripts.clear();
        opened.clear();
        chosen.clear();
        OnLevel(0, [&](HWND) {
            for (const char* k : c.keys) driver.Key(k);
        });
        driver.Key("F10", xdriver::kShift);
        ASSERT_TRUE(PumpUntil([&] { return !chosen.empty(); }));
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(windowsAtClick, 0u);
    }
}

TEST_F(PopupMenuX, EscapeAndAClickOutsideCloseTheMenu) {
    xdriver::XWindowId cover = 0;
    struct Case {
        const char* label;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"Escape", [&] { driver.Key("Escape"); }},
        {"a click on the form beside the menu", [&] { driver.Click(xdriver::XWindowOf(form->Handle()), 300, 240); }},
        {"a click on another program's window",
         [&] { driver.Click(cover = driver.Cover(xdriver::XWindowOf(form->Handle()), 280, 200, 60, 40, 0x00FF00), 5, 5); }},
        {"a click on the desktop", [&] { driver.Click(driver.Root(), 900, 700); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scripts.clear();
        opened.clear();
        OnLevel(0, [&](HWND) { c.close(); });
        RightClickPanel();
        ASSERT_TRUE(PumpUntil([&] { return Closed(); }));
        EXPECT_EQ(chosen, "");
        EXPECT_EQ(GetActiveWindow(), form->Handle()) << "the form stays active";
        if (cover) driver.Uncover(std::exchange(cover, 0));
    }
}

}  // namespace
