#include "../frame/FrameFixture.h"
#include "../gpi/PixelCanvas.h"
#include "pm/gpi/DrawingTarget.h"

namespace pm::testing {
namespace {

using gpi::testing::PixelCanvas;

struct Picture {
    ULONG ibm;
    HWND control;  // the frame control that shows it
    USHORT item;
};

class SystemBitmapsTest : public FrameTest {
  protected:
    void TearDown() override {
        for (HBITMAP copy : copies) GpiDeleteBitmap(copy);
        FrameTest::TearDown();
    }

    // Copies a bitmap the way the merged menu bar of a maximized child does: a bitmap of the same
    // format in a memory space, the whole source blitted into it, the previous bitmap selected
    // back.
    HBITMAP copyOf(HBITMAP source) {
        BITMAPINFOHEADER2 header{};
        header.cbFix = 64;
        if (!GpiQueryBitmapInfoHeader(source, &header)) return 0;
        const HPS memory = gpi::createMemoryPS();
        HBITMAP copy = GpiCreateBitmap(memory, &header, 0, nullptr, nullptr);
        const HBITMAP previous = GpiSetBitmap(memory, copy);
        const POINTL whole[] = {
            {0, 0}, {LONG(header.cx), LONG(header.cy)}, {0, 0}, {LONG(header.cx), LONG(header.cy)}};
        if (GpiWCBitBlt(memory, source, 4, whole, ROP_SRCCOPY, BBO_OR) != GPI_OK) {
            GpiSetBitmap(memory, previous);
            GpiDeleteBitmap(copy);
            copy = 0;
        } else {
            GpiSetBitmap(memory, previous);
            copies.push_back(copy);
        }
        gpi::destroyWindowPS(memory);
        return copy;
    }

    std::vector<HBITMAP> copies;
};

// The three pictures a maximized child lends the main menu bar, each compared with its copy and
// with the frame control that shows it (the maximized frame shows the restore button).
TEST_F(SystemBitmapsTest, ACopyOfASystemBitmapIsThePictureTheFrameShows) {
    HWND frame = makeFrame(0x40001C3B);
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MAXIMIZE), nullptr);
    user->runUntilIdle();
    HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU);
    HWND minmax = WinWindowFromID(frame, FID_MINMAX);
    const Picture pictures[] = {{SBMP_SYSMENU, sysmenu, SC_SYSMENU},
                                {SBMP_MINBUTTON, minmax, SC_MINIMIZE},
                                {SBMP_RESTOREBUTTON, minmax, SC_RESTORE}};

    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.ibm);
        const HBITMAP source = WinGetSysBitmap(HWND_DESKTOP, picture.ibm);
        BITMAPINFOHEADER2 header{};
        header.cbFix = 64;
        ASSERT_EQ(GpiQueryBitmapInfoHeader(source, &header), TRUE);
        const RECTL shown = itemRect(picture.control, picture.item);
        ASSERT_EQ(LONG(header.cx), shown.xRight - shown.xLeft) << "the natural size is the item's";
        ASSERT_EQ(LONG(header.cy), shown.yTop - shown.yBottom);
        const HBITMAP copy = copyOf(source);
        ASSERT_NE(copy, 0u);

        PixelCanvas canvas(2 * LONG(header.cx), LONG(header.cy), 0xFF00FF);
        const POINTL left{0, 0}, right{LONG(header.cx), 0};
        ASSERT_TRUE(WinDrawBitmap(canvas.ps(), source, nullptr, &left, 0, 0, DBM_NORMAL));
        ASSERT_TRUE(WinDrawBitmap(canvas.ps(), copy, nullptr, &right, 0, 0, DBM_NORMAL));
        const ScreenSnapshot screen(*user);
        int differences = 0, black = 0;
        for (LONG y = 0; y < LONG(header.cy); ++y) {
            for (LONG x = 0; x < LONG(header.cx); ++x) {
                const std::uint32_t pixel = canvas.pixel(x, y);
                black += pixel == 0;
                differences += pixel != canvas.pixel(LONG(header.cx) + x, y);
                differences +=
                    pixel != screen.pixel(picture.control, shown.xLeft + x, shown.yBottom + y);
            }
        }
        EXPECT_EQ(differences, 0);
        EXPECT_GT(black, 0) << "the picture's black lines are there";
    }
}

TEST_F(SystemBitmapsTest, TheSystemKeepsItsBitmaps) {
    const HBITMAP minimize = WinGetSysBitmap(HWND_DESKTOP, SBMP_MINBUTTON);
    EXPECT_EQ(GpiDeleteBitmap(minimize), FALSE);
    const HPS memory = gpi::createMemoryPS();
    EXPECT_EQ(GpiSetBitmap(memory, minimize), HBM_ERROR) << "drawing into it would change it";
    gpi::destroyWindowPS(memory);
    BITMAPINFOHEADER parameters{};
    EXPECT_EQ(GpiQueryBitmapParameters(minimize, &parameters), TRUE) << "still there";
    EXPECT_EQ(WinGetSysBitmap(HWND_DESKTOP, 2), 0u) << "no such picture";

    // The frame still draws its buttons after a program tried to delete them.
    HWND frame = makeFrame(0x40001C3B);
    HWND minmax = WinWindowFromID(frame, FID_MINMAX);
    const RECTL shown = itemRect(minmax, SC_MINIMIZE);
    EXPECT_EQ(
        user->pixel(minmax, (shown.xLeft + shown.xRight) / 2, (shown.yBottom + shown.yTop) / 2),
        0x000000u);
}

}  // namespace
}  // namespace pm::testing
