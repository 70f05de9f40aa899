// Handles: stale and foreign handles are refused by every call, and nothing leaks.
#include <algorithm>

#include "win32_fixture.hpp"

namespace win32test {
namespace {

// The predicate wants double buffering, exactly 32 colour bits and exactly 8 stencil bits. The
// number FindFormat gives back goes straight to SetPixelFormat, so it has to be a format index of
// dc.
int DefaultFormat(HDC dc) {
    return FindFormat(dc, [](const PIXELFORMATDESCRIPTOR& p) {
        return (p.dwFlags & PFD_DOUBLEBUFFER) && p.cColorBits == 32 && p.cStencilBits == 8;
    });
}

// LOGPALETTE already holds one PALETTEENTRY, so eight entries need room for seven more. The buffer
// starts zeroed, which makes all eight entries black. The caller owns the palette and must free it
// with DeleteObject.
HPALETTE EightEntryPalette() {
    unsigned char memory[sizeof(LOGPALETTE) + 7 * sizeof(PALETTEENTRY)] = {};
    auto* lp = reinterpret_cast<LOGPALETTE*>(memory);
    lp->palVersion = 0x300;
    lp->palNumEntries = 8;
    return CreatePalette(lp);
}

// A handle value of the right shape made up from a pointer of this process: foreign to the tables.
template <class H>
H Foreign() {
    // Static, so the address belongs to no other object for as long as the process runs. Each
    // handle type instantiates its own variable, so the four types yield four different addresses.
    static int somewhere;
    return reinterpret_cast<H>(&somewhere);
}

// Reports its own destruction by raising a counter the test owns. The counter is held by pointer,
// so it has to outlive the object, wherever the object ends up being destroyed.
struct Dummy : win32::HandleObject {
    explicit Dummy(int* destroyed) : destroyed_(destroyed) {}
    ~Dummy() override { ++*destroyed_; }
    int* destroyed_;
};

TEST(Handles, TheTableOfEveryKindRefusesStaleAndOtherKindsHandles) {
    using win32::HandleKind;
    const HandleKind kinds[] = {HandleKind::Window, HandleKind::DC,     HandleKind::GLRC,  HandleKind::Palette,
                                HandleKind::Bitmap, HandleKind::Brush,  HandleKind::Heap,  HandleKind::HeapBlock};
    for (HandleKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        int destroyed = 0;
        // Counts are compared with this baseline rather than with zero, so handles of the same
        // kind that were live before do not matter.
        int before = win32::LiveHandleCount(kind);
        win32::HandleValue h = win32::RegisterHandle(kind, std::make_unique<Dummy>(&destroyed));
        ASSERT_NE(h, 0u);
        EXPECT_EQ(win32::DecodeHandleKind(h), kind);
        EXPECT_EQ(win32::LiveHandleCount(kind), before + 1);
        EXPECT_NE(win32::LookupHandle(kind, h), nullptr);
        for (HandleKind other : kinds) {
            if (other == kind) continue;
            EXPECT_EQ(win32::LookupHandle(other, h), nullptr);
        }
        // Adding 1 << 24 leaves the low 24 bits as they are and steps the part above them. The
        // value still names the occupied slot, but with a generation that was not given out, so
        // finding the slot is not enough.
        EXPECT_EQ(win32::LookupHandle(kind, h + (win32::HandleValue{1} << 24)), nullptr) << "another generation";

        // The result is a temporary that dies at the end of this statement. The table must have
        // given up its ownership, or destroyed would still be 0 on the next line.
        EXPECT_NE(win32::UnregisterHandle(kind, h), nullptr);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(win32::LiveHandleCount(kind), before);
        EXPECT_EQ(win32::LookupHandle(kind, h), nullptr);
        EXPECT_EQ(win32::UnregisterHandle(kind, h), nullptr);

        // The slot is reused with a new generation: the old value stays dead.
        win32::HandleValue again = win32::RegisterHandle(kind, std::make_unique<Dummy>(&destroyed));
        EXPECT_NE(again, h);
        EXPECT_EQ(win32::LookupHandle(kind, h), nullptr);
        EXPECT_NE(win32::LookupHandle(kind, again), nullptr);
        // The second Dummy points at this iteration's destroyed, so it has to go before that
        // variable leaves scope.
        win32::UnregisterHandle(kind, again);
    }
    // The value-initialised HandleKind stands for "no kind". Both zero and a plain stack address
    // must decode to it, since neither was given out by a table.
    EXPECT_EQ(win32::DecodeHandleKind(0), win32::HandleKind{});
    EXPECT_EQ(win32::DecodeHandleKind(reinterpret_cast<win32::HandleValue>(&kinds)), win32::HandleKind{});
}

TEST(Handles, StaleAndForeignHandlesAreRefusedByEveryCall) {
    HWND hwnd = CreateTestWindow(8, 8);
    HDC dc = GetDC(hwnd);
    // A DC needs its pixel format before wglCreateContext can make a context for it.
    ASSERT_TRUE(SetPixelFormat(dc, DefaultFormat(dc), nullptr));
    HGLRC rc = wglCreateContext(dc);
    HPALETTE pal = EightEntryPalette();
    HANDLE heap = GetProcessHeap();
    void* block = HeapAlloc(heap, 0, 16);
    ASSERT_TRUE(rc && pal && block);

    // Dead handles: each object freed the normal way, then every call given the old value.
    ASSERT_TRUE(wglDeleteContext(rc));
    ASSERT_TRUE(DeleteObject(pal));
    ASSERT_TRUE(HeapFree(heap, 0, block));
    // The DC has to be released before its window is destroyed: DestroyWindow frees the DCs still
    // held, and releasing one after that would return 0 instead of 1.
    ASSERT_EQ(ReleaseDC(hwnd, dc), 1);
    ASSERT_TRUE(DestroyWindow(hwnd));
    // Reusing the slots must not revive the old values.
    HWND reusedWindow = CreateTestWindow(8, 8);
    HDC reusedDC = GetDC(reusedWindow);
    HPALETTE reusedPalette = EightEntryPalette();
    // If a new handle equalled its old value, the stale row below would name a live object, and
    // the loop would destroy it. That is why these are assertions that end the test.
    ASSERT_NE(reusedWindow, hwnd);
    ASSERT_NE(reusedDC, dc);
    ASSERT_NE(reusedPalette, pal);

    // One row holds a bad value for every handle type, so a single loop body can run all calls
    // against each way of being bad.
    struct Case {
        const char* what;
        HWND hwnd;
        HDC dc;
        HGLRC rc;
        HPALETTE pal;
    };
    const Case cases[] = {
        {"stale", hwnd, dc, rc, pal},
        {"foreign pointers", Foreign<HWND>(), Foreign<HDC>(), Foreign<HGLRC>(), Foreign<HPALETTE>()},
        {"small integers", reinterpret_cast<HWND>(1), reinterpret_cast<HDC>(2), reinterpret_cast<HGLRC>(3),
         reinterpret_cast<HPALETTE>(4)},
        // A live handle of one kind passed as another.
        {"wrong kind", reinterpret_cast<HWND>(reusedDC), reinterpret_cast<HDC>(reusedWindow),
         reinterpret_cast<HGLRC>(reusedPalette), reinterpret_cast<HPALETTE>(reusedWindow)},
    };
    // The reused window, DC and palette must come through every row unharmed: they serve as the
    // valid half of calls that take two handles, and the last row passes them as the wrong kind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(IsWindow(c.hwnd));
        EXPECT_FALSE(DestroyWindow(c.hwnd));
        EXPECT_EQ(GetDC(c.hwnd), nullptr);
        EXPECT_EQ(GetWindowLongA(c.hwnd, GWL_STYLE), 0);
        EXPECT_EQ(SendMessageA(c.hwnd, WM_USER, 0, 0), 0);
        EXPECT_FALSE(PostMessageA(c.hwnd, WM_USER, 0, 0));
        EXPECT_FALSE(SetWindowPos(c.hwnd, nullptr, 0, 0, 1, 1, 0));
        EXPECT_FALSE(InvalidateRect(c.hwnd, nullptr, TRUE));
        // Four 32-bit values are room for the 2 x 2 pixels asked for.
        std::uint32_t px[4];
        EXPECT_FALSE(win32::ReadWindowPixels(c.hwnd, 0, 0, 2, 2, px, 8));

        PIXELFORMATDESCRIPTOR pfd{};
        EXPECT_EQ(ChoosePixelFormat(c.dc, &pfd), 0);
        // Format numbers start at 1, so the index is plausible and the refusal comes from the DC.
        EXPECT_FALSE(SetPixelFormat(c.dc, 1, &pfd));
        EXPECT_EQ(DescribePixelFormat(c.dc, 1, sizeof pfd, &pfd), 0);
        EXPECT_EQ(GetPixelFormat(c.dc), 0);
        EXPECT_FALSE(SwapBuffers(c.dc));
        EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSX), 0);
        EXPECT_EQ(wglCreateContext(c.dc), nullptr);
        // The window is live here, so only the DC can be the reason for the 0.
        EXPECT_EQ(ReleaseDC(reusedWindow, c.dc), 0);
        EXPECT_EQ(RealizePalette(c.dc), GDI_ERROR);

        EXPECT_FALSE(wglMakeCurrent(reusedDC, c.rc));
        EXPECT_FALSE(wglDeleteContext(c.rc));

        EXPECT_EQ(SelectPalette(reusedDC, c.pal, FALSE), nullptr);
        EXPECT_FALSE(DeleteObject(c.pal));
        EXPECT_EQ(GetObjectType(c.pal), 0u);
        // For a live palette a null buffer asks for the number of entries, which would be 8 here.
        // A result of 0 therefore means the handle was refused.
        EXPECT_EQ(GetPaletteEntries(c.pal, 0, 0, nullptr), 0u);
    }
    EXPECT_FALSE(HeapFree(heap, 0, block)) << "a block freed already";
    int local = 0;
    EXPECT_FALSE(HeapFree(heap, 0, &local)) << "memory HeapAlloc never gave out";
    EXPECT_EQ(HeapAlloc(reinterpret_cast<HANDLE>(reusedDC), 0, 8), nullptr) << "a DC is not a heap";

    // The wrong-kind row passed these two handles to destroying calls. They still report their own
    // types, so the refusals left them alone.
    EXPECT_EQ(GetObjectType(reusedPalette), OBJ_PAL);
    EXPECT_EQ(GetObjectType(reusedDC), OBJ_DC);
    DeleteObject(reusedPalette);
    ReleaseDC(reusedWindow, reusedDC);
    DestroyWindow(reusedWindow);
}

// What the framework component does with a window over its life: create, DC, format, context,
// palette (from the process heap), a paint, then the teardown of WM_DESTROY.
void OneComponentLifetime(int format) {
    HWND hwnd = CreateTestWindow(16, 16, WS_VISIBLE);
    HDC dc = GetDC(hwnd);
    SetPixelFormat(dc, format, nullptr);
    HGLRC rc = wglCreateContext(dc);
    wglMakeCurrent(dc, rc);
    HANDLE heap = GetProcessHeap();
    // One entry is inside LOGPALETTE and 255 follow it, which makes the 256 declared below.
    auto* lp = static_cast<LOGPALETTE*>(HeapAlloc(heap, 0, sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)));
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    // A grey ramp: entry 128, for instance, is (128, 128, 128).
    for (int i = 0; i < 256; ++i) lp->palPalEntry[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    HPALETTE pal = CreatePalette(lp);
    // CreatePalette copies the entries, so the block can go before the palette is used.
    HeapFree(heap, 0, lp);
    SelectPalette(dc, pal, FALSE);
    RealizePalette(dc);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(dc);

    // The context is taken off the thread before it is deleted. The caller checks at the end that
    // no context is current.
    if (wglGetCurrentContext()) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
    DeleteObject(pal);
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
}

TEST(Handles, AThousandWindowLifetimesLeaveNothingLive) {
    LiveCounts before = CountLive();
    // An absolute check: anything an earlier test in this process left live fails here, before the
    // loop can be blamed.
    EXPECT_EQ(before, (LiveCounts{0, 0, 0, 0, 0}));
    // The format is looked up once on a throwaway window. Only its number is kept, and every
    // lifetime reuses it on a DC of its own.
    HWND probe = CreateTestWindow(1, 1);
    HDC probeDC = GetDC(probe);
    int format = DefaultFormat(probeDC);
    ReleaseDC(probe, probeDC);
    DestroyWindow(probe);
    for (int i = 0; i < 1000; ++i) OneComponentLifetime(format);
    // A single object forgotten per lifetime would show up as a difference of 1000.
    EXPECT_EQ(CountLive(), before);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST(Handles, DestroyWindowFreesTheDCsStillHeld) {
    HWND parent = CreateTestWindow(8, 8);
    HWND child = CreateTestWindow(4, 4, WS_CHILD, parent);
    HDC a = GetDC(parent), b = GetWindowDC(parent), c = GetDC(child);
    // Two DCs belong to the parent and one to the child. Only the parent is destroyed below, so
    // the count reaches 0 only if the child's DC is freed along with it.
    EXPECT_EQ(win32::LiveDCCount(win32::DCKind::Window), 3);
    DestroyWindow(parent);
    EXPECT_EQ(win32::LiveDCCount(win32::DCKind::Window), 0);
    for (HDC dc : {a, b, c}) EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
}

TEST(Handles, HeapBlocksAreCountedAndZeroedOnRequest) {
    HANDLE heap = GetProcessHeap();
    EXPECT_EQ(heap, GetProcessHeap());
    int before = win32::LiveHandleCount(win32::HandleKind::HeapBlock);
    auto* zeroed = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 100));
    // A request for zero bytes still gives a distinct, non-null block. It counts as live and must
    // be freed like any other.
    void* empty = HeapAlloc(heap, 0, 0);
    ASSERT_TRUE(zeroed && empty);
    EXPECT_NE(static_cast<void*>(zeroed), empty);
    EXPECT_EQ(win32::LiveHandleCount(win32::HandleKind::HeapBlock), before + 2);
    EXPECT_EQ(HeapSize(heap, 0, zeroed), 100u);
    EXPECT_EQ(std::count(zeroed, zeroed + 100, 0), 100);
    EXPECT_TRUE(HeapFree(heap, 0, zeroed));
    EXPECT_TRUE(HeapFree(heap, 0, empty));
    // Freeing null succeeds and changes no count, as the baseline check after it confirms.
    EXPECT_TRUE(HeapFree(heap, 0, nullptr));
    EXPECT_EQ(win32::LiveHandleCount(win32::HandleKind::HeapBlock), before);
}

// Large blocks reuse the memory of freed ones: a block asked for zeroed is zeroed even then, and
// freeing it twice is still refused.
TEST(Handles, LargeHeapBlocksAreZeroedWhenReused) {
    HANDLE heap = GetProcessHeap();
    // 3 << 20 is 3,145,728 bytes, or 3 MiB.
    constexpr SIZE_T kSize = SIZE_T(3) << 20;
    auto* dirty = static_cast<unsigned char*>(HeapAlloc(heap, 0, kSize));
    ASSERT_NE(dirty, nullptr);
    // Filled with a non-zero byte, so anything left over from the first block would lower the
    // count of zeros below.
    std::fill(dirty, dirty + kSize, 0xAB);
    ASSERT_TRUE(HeapFree(heap, 0, dirty));
    auto* zeroed = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, kSize));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(HeapSize(heap, 0, zeroed), kSize);
    EXPECT_EQ(std::count(zeroed, zeroed + kSize, 0), static_cast<std::ptrdiff_t>(kSize));
    EXPECT_TRUE(HeapFree(heap, 0, zeroed));
    EXPECT_FALSE(HeapFree(heap, 0, zeroed));
}

TEST(Handles, ScreenDCReportsTheScreen) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    // Compared with the system metric instead of a fixed number, so the test holds for any screen
    // width.
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

}  // namespace
}  // namespace win32test
