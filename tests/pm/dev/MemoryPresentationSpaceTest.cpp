/*
 * Tests drawing into bitmaps through memory device contexts, and the rules for pairing contexts
 * with presentation spaces. The fixture builds a context, a space and a selected bitmap, and its
 * TearDown undoes them in an order that keeps each handle usable until its turn. What was drawn is
 * checked by blitting it into a window and reading the window's pixels. Other tests check refused
 * requests and the capabilities a memory context reports for the screen.
 */
#include <gtest/gtest.h>

#include "pm/pmdev.h"
#include "pm/pmgpi.h"
#include "pm/pmwin.h"
#include "tests/pm/core/CoreFixture.h"

namespace pm::testing {
namespace {

constexpr std::uint32_t red = 0xFF0000, blue = 0x0000FF, white = 0xFFFFFF, green = 0x00FF00;

// The count of 2 says that only the first two fields of the structure are given, the logical
// address and the driver name.
HDC openMemoryDC(PCSZ driver = "DISPLAY") {
    DEVOPENSTRUC open{};
    open.pszDriverName = const_cast<PSZ>(driver);
    return DevOpenDC(0, OD_MEMORY, "*", 2, reinterpret_cast<PDEVOPENDATA>(&open), 0);
}

HBITMAP blankBitmap(HPS hps, ULONG cx, ULONG cy) {
    BITMAPINFOHEADER2 header{};
    // The header counts only as far as cBitCount: 4 + 4 + 4 + 2 + 2 = 16 bytes.
    header.cbFix = 16;
    header.cx = cx, header.cy = cy, header.cPlanes = 1, header.cBitCount = 24;
    return GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
}

// A memory device context with a presentation space in the given units and a bitmap selected.
class MemorySpace : public CoreTest {
  protected:
    // The bitmap can be selected only once the space has its memory context. A failed ASSERT
    // leaves this helper, not the calling test.
    void open(ULONG units, ULONG cx = 60, ULONG cy = 40) {
        hdc = openMemoryDC();
        ASSERT_NE(hdc, 0u);
        SIZEL page{0, 0};
        hps = GpiCreatePS(hab, hdc, &page, units | GPIA_ASSOC);
        ASSERT_NE(hps, 0u);
        bitmap = blankBitmap(hps, cx, cy);
        ASSERT_NE(bitmap, 0u);
        // Answers the bitmap selected before; 0 means there was none.
        ASSERT_EQ(GpiSetBitmap(hps, bitmap), 0u);
        // Larger than the bitmaps used here in either unit, so one rectangle clears them whole;
        // the rest is clipped.
        const RECTL all{0, 0, 100000, 100000};
        WinFillRect(hps, &all, CLR_WHITE);
    }
    // The bitmap is deselected before it is deleted, and the space goes before its context. The
    // checks for 0 serve tests that open only a context.
    void TearDown() override {
        if (hps) {
            GpiSetBitmap(hps, 0);
            EXPECT_TRUE(GpiDestroyPS(hps));
        }
        if (bitmap) GpiDeleteBitmap(bitmap);
        if (hdc) {
            EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
        }
        CoreTest::TearDown();
    }

    // Blits the whole bitmap to a new window at (10, 10) of the screen, from the space or, as
    // pixels, from the bitmap itself, and answers the window.
    enum class From { Space, Bitmap };
    HWND showInWindow(LONG cx, LONG cy, From from = From::Space) {
        HWND window = make(HWND_DESKTOP, 10, 10, cx, cy);
        // The handler stays with the window, so a later invalidation blits the bitmap again with
        // whatever was drawn since.
        on(window, WM_PAINT,
           [this, cx, cy, from](HWND h, MPARAM, MPARAM) -> std::optional<MRESULT> {
               HPS target = WinBeginPaint(h, 0, nullptr);
               // The target's lower left and upper right corners, then the source's lower left.
               // Without a fourth point the blit does not scale.
               const POINTL points[3] = {{0, 0}, {cx, cy}, {0, 0}};
               blitResult = from == From::Space
                                ? GpiBitBlt(target, hps, 3, points, ROP_SRCCOPY, BBO_IGNORE)
                                : GpiWCBitBlt(target, bitmap, 3, points, ROP_SRCCOPY, BBO_IGNORE);
               WinEndPaint(target);
               return nullptr;
           });
        WinInvalidateRect(window, nullptr, FALSE);
        // Lets the paint message run, so blitResult and the pixels are ready on return.
        user->runUntilIdle();
        return window;
    }

    HDC hdc = 0;
    HPS hps = 0;
    HBITMAP bitmap = 0;
    // Starts as an error, so a paint that never happened cannot pass for a good blit.
    LONG blitResult = GPI_ERROR;
};

TEST_F(MemorySpace, DrawingInABitmapShowsWhenBlittedToAWindow) {
    open(PU_PELS);
    // The right and top edges are not filled: the red covers x 5 to 24 and y 5 to 14, hence the
    // checks at (24, 14) and (25, 15).
    const RECTL block{5, 5, 25, 15};
    ASSERT_TRUE(WinFillRect(hps, &block, CLR_RED));
    GpiSetColor(hps, CLR_BLUE);
    const POINTL from{0, 30}, to{59, 30};
    GpiMove(hps, &from);
    ASSERT_EQ(GpiLine(hps, &to), GPI_OK);

    HWND window = showInWindow(60, 40);
    EXPECT_EQ(blitResult, GPI_OK);
    EXPECT_EQ(user->pixel(window, 5, 5), red);
    EXPECT_EQ(user->pixel(window, 24, 14), red);
    EXPECT_EQ(user->pixel(window, 25, 15), white);
    EXPECT_EQ(user->pixel(window, 40, 30), blue) << "bottom-up coordinates survive the blit";
    EXPECT_EQ(user->pixel(window, 40, 29), white);
}

TEST_F(MemorySpace, LowMetricUnitsAreTenthsOfAMillimetreOnTheScreen) {
    open(PU_LOMETRIC, 100, 100);
    // 10 mm at 96 dots to the inch are 37.8 pixels.
    const RECTL centimetre{0, 0, 100, 100};
    ASSERT_TRUE(WinFillRect(hps, &centimetre, CLR_GREEN));
    HWND window = showInWindow(100, 100, From::Bitmap);
    EXPECT_EQ(user->pixel(window, 0, 0), green);
    // Pixel 37 lies inside the square and 39 outside; 38 depends on rounding and is not checked.
    EXPECT_EQ(user->pixel(window, 37, 37), green);
    EXPECT_EQ(user->pixel(window, 39, 39), white);
    EXPECT_EQ(user->pixel(window, 39, 0), white);

    // The default font keeps its point size: 13 pixels of the screen are 34 units of 0.1 mm.
    FONTMETRICS metrics{}, screen{};
    ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof metrics, &metrics));
    HPS windowSpace = WinGetPS(window);
    ASSERT_TRUE(GpiQueryFontMetrics(windowSpace, sizeof screen, &screen));
    WinReleasePS(windowSpace);
    EXPECT_EQ(metrics.sNominalPointSize, screen.sNominalPointSize);
    // An inch holds 254 units of 0.1 mm.
    EXPECT_EQ(metrics.sYDeviceRes, 254);
    EXPECT_NEAR(metrics.lEmHeight, screen.lEmHeight * 254.0 / 96.0, 1);

    // Text drawn in units lands where its units say: a line 5 mm up, in pixels 18 or 19.
    GpiSetColor(hps, CLR_BLUE);
    // 50 units x 96 / 254 = 18.9 pixels.
    const POINTL from{0, 50}, to{99, 50};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
    // Repeats the blit, as the window still shows the bitmap from before the line.
    WinInvalidateRect(window, nullptr, FALSE);
    user->runUntilIdle();
    EXPECT_EQ(user->pixel(window, 10, 18) == blue || user->pixel(window, 10, 19) == blue, true);
}

TEST_F(MemorySpace, AssociationIsOneToOne) {
    open(PU_PELS);
    SIZEL page{0, 0};
    EXPECT_EQ(GpiCreatePS(hab, hdc, &page, PU_PELS | GPIA_ASSOC), 0u)
        << "the context already has a presentation space";
    // Without GPIA_ASSOC the space is made unattached, so the context being taken does not matter.
    const HPS second = GpiCreatePS(hab, hdc, &page, PU_PELS);
    ASSERT_NE(second, 0u);
    EXPECT_FALSE(GpiAssociate(second, hdc));
    // A context of 0 detaches the space, which frees the context for the second one.
    EXPECT_TRUE(GpiAssociate(hps, 0));
    EXPECT_TRUE(GpiAssociate(second, hdc));
    EXPECT_TRUE(GpiDestroyPS(second));
    // Also gives hps its context back before TearDown deselects the bitmap through it.
    EXPECT_TRUE(GpiAssociate(hps, hdc)) << "destroying the space freed the context";
    // The handle is already destroyed, so a second time is refused.
    EXPECT_FALSE(GpiDestroyPS(second));
}

TEST_F(MemorySpace, BadRequestsAreRefused) {
    EXPECT_EQ(openMemoryDC("PSCRIPT"), 0u);
    EXPECT_EQ(DevCloseDC(0x12345), DEV_ERROR);
    // Kept in the member so that TearDown closes it; hps stays 0, as no space is kept here.
    hdc = openMemoryDC();
    SIZEL page{0, 0}, negative{-1, 5};
    EXPECT_EQ(GpiCreatePS(hab, hdc, &page, 0x0010 /* 0.01 mm */), 0u);
    EXPECT_EQ(GpiCreatePS(hab, hdc, &negative, PU_PELS), 0u);
    EXPECT_EQ(GpiCreatePS(hab, 0, &page, PU_PELS), 0u);
    HWND window = make(HWND_DESKTOP, 0, 0, 10, 10);
    HPS windowSpace = WinGetPS(window);
    EXPECT_FALSE(GpiDestroyPS(windowSpace)) << "a window's space is released, not destroyed";
    EXPECT_FALSE(GpiAssociate(windowSpace, hdc));
    WinReleasePS(windowSpace);
    LONG escape = DevEscape(hdc, DEVESC_STARTDOC, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(escape, DEVESC_NOTIMPLEMENTED) << "a memory context prints nothing";
}

TEST_F(MemorySpace, TheScreensCapabilities) {
    // No open data at all names the display too.
    hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    ASSERT_NE(hdc, 0u);
    // One entry for each index from 0 to the last, hence the + 1.
    LONG caps[CAPS_VERTICAL_FONT_RES + 1] = {};
    ASSERT_TRUE(DevQueryCaps(hdc, 0, CAPS_VERTICAL_FONT_RES + 1, caps));
    EXPECT_EQ(caps[CAPS_WIDTH], WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    EXPECT_EQ(caps[CAPS_HEIGHT], WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    // 96 / 0.0254 = 3779.5, rounded up.
    EXPECT_EQ(caps[CAPS_HORIZONTAL_RESOLUTION], 3780) << "96 dots to the inch, per metre";
    EXPECT_EQ(caps[CAPS_HORIZONTAL_FONT_RES], 96);
    EXPECT_EQ(caps[CAPS_VERTICAL_FONT_RES], 96);
    // Two values from the last index would run one past it.
    EXPECT_FALSE(DevQueryCaps(hdc, CAPS_VERTICAL_FONT_RES, 2, caps)) << "past the last index";
    EXPECT_FALSE(DevQueryCaps(hdc, -1, 1, caps));
}

}  // namespace
}  // namespace pm::testing
