// The recording decorator around the real backend: counts at the Win32 level and at the backend,
// and injected failures.
#include "testing/recording_backend.hpp"
#include "win32_fixture.hpp"

namespace win32test {
namespace {

using backends::Operation;
using win32::Win32Call;

// Every test starts with an 8 x 8 window that has no pixel format and with all counts at zero. A
// test that creates a context stores it in rc_, and TearDown deletes it.
class Recorder : public ::testing::Test {
protected:
    void SetUp() override {
        rec_ = &backends::InstallRecorder();
        hwnd_ = CreateTestWindow(8, 8);
        dc_ = GetDC(hwnd_);
        // Drops what the setup itself counted; without this the GetDC above would show up in the
        // tests' numbers.
        rec_->ResetCounts();
    }
    void TearDown() override {
        wglMakeCurrent(nullptr, nullptr);
        if (rc_) wglDeleteContext(rc_);
        ReleaseDC(hwnd_, dc_);
        DestroyWindow(hwnd_);
        backends::RemoveRecorder();
    }
    // Asks for 32-bit double-buffered colour, but the answer is whatever ChoosePixelFormat finds
    // closest among the formats on offer: with palette formats only it is an 8-bit one. Each call
    // also adds one to the ChoosePixelFormat count.
    int DefaultFormat() {
        PIXELFORMATDESCRIPTOR r{};
        r.nSize = sizeof r;
        r.nVersion = 1;
        r.dwFlags = PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
        r.cColorBits = 32;
        r.cDepthBits = 32;
        r.cStencilBits = 8;
        return ChoosePixelFormat(dc_, &r);
    }
    backends::RecordingBackend* rec_ = nullptr;
    HWND hwnd_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC rc_ = nullptr;
};

TEST_F(Recorder, CountsWin32CallsAsMadeAndBackendOperationsAsDone) {
    ASSERT_STREQ(backends::Active().name, "recording");
    int format = DefaultFormat();
    ASSERT_TRUE(SetPixelFormat(dc_, format, nullptr));
    // A window takes a pixel format once. The second call is refused at the Win32 level, so two
    // calls there make one SetSurfaceFormat at the backend.
    EXPECT_FALSE(SetPixelFormat(dc_, format, nullptr));
    rc_ = wglCreateContext(dc_);
    ASSERT_TRUE(wglMakeCurrent(dc_, rc_));
    for (int frame = 0; frame < 3; ++frame) {  // the component's paint: make current only if needed
        if (wglGetCurrentContext() != rc_) wglMakeCurrent(dc_, rc_);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(dc_);
    }
    EXPECT_TRUE(wglMakeCurrent(dc_, rc_)) << "already current: succeeds without the backend";

    EXPECT_EQ(rec_->Calls(Win32Call::SetPixelFormat), 2);
    EXPECT_EQ(rec_->Calls(Operation::SetSurfaceFormat), 1) << "the refused call never reached it";
    EXPECT_EQ(rec_->Calls(Win32Call::wglCreateContext), 1);
    EXPECT_EQ(rec_->Calls(Win32Call::wglGetCurrentContext), 3);
    // The first bind and the repeat after the loop. In all three frames rc_ is current already, so
    // the loop asks wglGetCurrentContext three times and never binds.
    EXPECT_EQ(rec_->Calls(Win32Call::wglMakeCurrent), 2);
    EXPECT_EQ(rec_->Calls(Operation::MakeCurrent), 1);
    EXPECT_EQ(rec_->Calls(Win32Call::SwapBuffers), 3);
    EXPECT_EQ(rec_->Calls(Operation::SwapBuffers), 3);
    EXPECT_EQ(rec_->Calls(Win32Call::ChoosePixelFormat), 1);
    EXPECT_EQ(rec_->Calls(Win32Call::GetDC), 0) << "counted from ResetCounts on";
}

TEST_F(Recorder, AContextThatCannotBeCreated) {
    ASSERT_TRUE(SetPixelFormat(dc_, DefaultFormat(), nullptr));
    rec_->Fail(Operation::CreateContext);
    EXPECT_EQ(wglCreateContext(dc_), nullptr);
    EXPECT_EQ(wglCreateContext(dc_), nullptr);
    // A failing operation still counts as a call to the backend, and without a number Fail lasts
    // until Heal.
    EXPECT_EQ(rec_->Calls(Operation::CreateContext), 2);
    EXPECT_EQ(win32::LiveHandleCount(win32::HandleKind::GLRC), 0);
    rec_->Heal(Operation::CreateContext);
    rc_ = wglCreateContext(dc_);
    EXPECT_NE(rc_, nullptr);
}

TEST_F(Recorder, ARefusedPixelFormatLeavesTheWindowWithoutOne) {
    rec_->Fail(Operation::SetSurfaceFormat, 1);
    int format = DefaultFormat();
    EXPECT_FALSE(SetPixelFormat(dc_, format, nullptr));
    // The refusal must leave no trace: had the format been remembered, the retry below would be
    // refused as a second setting.
    EXPECT_EQ(GetPixelFormat(dc_), 0);
    EXPECT_EQ(wglCreateContext(dc_), nullptr);
    EXPECT_TRUE(SetPixelFormat(dc_, format, nullptr)) << "only the first call was to fail";
}

TEST_F(Recorder, FailuresCanBeCountedOut) {
    ASSERT_TRUE(SetPixelFormat(dc_, DefaultFormat(), nullptr));
    rc_ = wglCreateContext(dc_);
    ASSERT_TRUE(wglMakeCurrent(dc_, rc_));
    rec_->Fail(Operation::SwapBuffers, 2);
    EXPECT_FALSE(SwapBuffers(dc_));
    EXPECT_FALSE(SwapBuffers(dc_));
    EXPECT_TRUE(SwapBuffers(dc_));
    rec_->Fail(Operation::MakeCurrent);
    // Released first, because binding the pair that is already current succeeds without reaching
    // the backend and would miss the injected failure.
    wglMakeCurrent(nullptr, nullptr);
    EXPECT_FALSE(wglMakeCurrent(dc_, rc_));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(Recorder, OnlyPaletteFormatsMakeEveryRequestGetOne) {
    int trueColourCount = DescribePixelFormat(dc_, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr);
    rec_->OfferOnlyPaletteFormats(true);
    EXPECT_EQ(DescribePixelFormat(dc_, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr), 4);
    int format = DefaultFormat();
    ASSERT_NE(format, 0);
    PIXELFORMATDESCRIPTOR g{};
    DescribePixelFormat(dc_, format, sizeof g, &g);
    EXPECT_TRUE(g.dwFlags & PFD_NEED_PALETTE);
    EXPECT_TRUE(g.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_EQ(g.cColorBits, 8);
    EXPECT_EQ(g.cRedShift, 0);
    EXPECT_EQ(g.cBlueShift, 6);

    ASSERT_TRUE(SetPixelFormat(dc_, format, nullptr));
    rc_ = wglCreateContext(dc_);
    ASSERT_TRUE(wglMakeCurrent(dc_, rc_));
    ClearTo(0.5f, 0.5f, 0.5f);  // 128 in each channel: 3-3-2 index 4 | 4 << 3 | 2 << 6
    SwapBuffers(dc_);
    // Index 4 | 4 << 3 | 2 << 6 is spread back over 0..255: red and green 4 * 255 / 7 = 145
    // (0x91), blue 2 * 255 / 3 = 170 (0xAA).
    EXPECT_EQ(Shown(hwnd_, 8, 8)[0], 0x9191AAu) << "pixels still come from Mesa, shown as 3-3-2";

    backends::RemoveRecorder();
    EXPECT_EQ(DescribePixelFormat(dc_, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr), trueColourCount);
}

TEST_F(Recorder, InstallingTwiceKeepsOneRecorder) {
    // One GetDC after the reset. That it is still counted below shows that the second install
    // keeps the counts as well as the object.
    ReleaseDC(nullptr, GetDC(nullptr));
    backends::RecordingBackend& again = backends::InstallRecorder();
    EXPECT_EQ(&again, rec_);
    EXPECT_EQ(again.Calls(Win32Call::GetDC), 1);
    EXPECT_STREQ(again.Wrapped().name, "headless");
}

}  // namespace
}  // namespace win32test
