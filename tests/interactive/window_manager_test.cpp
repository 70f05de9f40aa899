// The top-level window as a window manager sees it: its title, and the close request it sends.
// The close request ends Application->Run, which a process runs once: that test runs in a fresh
// process of this program (gtest's threadsafe death-test style re-executes it), on the same display.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <OpenGL.h>
#include <vcl/ExtCtrls.hpp>

#include "interactive/interactive_support.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

using interactive::PumpUntil;
using interactive::XWindowOf;

TEST(WindowManager, TheTitleIsTheCaptionInUtf8AndFollowsIt) {
    ASSERT_NO_FATAL_FAILURE(interactive::ExpectX11Backend());
    xdriver::Driver driver;
    ASSERT_TRUE(driver.Connected());
    TForm* form = new TForm(nullptr);
    const std::string caption = "Lumivane \xE2\x80\x94 gr\xC3\xB6\xC3\x9F" "er \xE2\x9C\x93";  // an em dash, ö, ß, a check mark
    form->SetCaption(caption);
    form->Show();
    xdriver::SyncProduct();
    EXPECT_EQ(driver.Utf8Property(XWindowOf(form), "_NET_WM_NAME"), caption);
    form->SetCaption("Renamed");
    xdriver::SyncProduct();
    EXPECT_EQ(driver.Utf8Property(XWindowOf(form), "_NET_WM_NAME"), "Renamed");
    delete form;
}

// In the fresh process: the main form, a close request from another client once it runs (the
// first refused by OnCloseQuery, the second granted), and what happened in order on stderr.
[[noreturn]] void RunUntilTheWindowManagerCloses() {
    xdriver::Driver driver;
    TForm* form = nullptr;
    Application->Initialize();
    Application->CreateForm(form);
    form->SetCaption("close me");
    std::string order;
    int queries = 0;
    form->SetOnCloseQuery([&](TObject*, bool& canClose) {
        canClose = ++queries > 1;
        order += canClose ? "CloseQuery granted, " : "CloseQuery refused, ";
        if (!canClose) driver.SendDeleteWindow(XWindowOf(form));  // asks again
    });
    form->SetOnClose([&](TObject*, TCloseAction&) { order += "Close, "; });
    TTimer* ask = new TTimer(form);
    ask->SetInterval(20);
    ask->SetOnTimer([&](TObject*) {
        ask->SetEnabled(false);
        driver.SendDeleteWindow(XWindowOf(form));
    });
    // A run that never ends must not hang the test.
    TTimer* giveUp = new TTimer(form);
    giveUp->SetInterval(20000);
    giveUp->SetOnTimer([&](TObject*) {
        std::fprintf(stderr, "still running after 20 s: %s\n", order.c_str());
        std::_Exit(1);
    });
    Application->Run();
    std::fprintf(stderr, "%sRun returned\n", order.c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

TEST(WindowManager, ACloseRequestRunsOnCloseQueryAndOnCloseAndEndsRun) {
    ASSERT_NO_FATAL_FAILURE(interactive::ExpectX11Backend());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunUntilTheWindowManagerCloses(), ::testing::ExitedWithCode(0),
                "CloseQuery refused, CloseQuery granted, Close, Run returned");
}

}  // namespace
