/*
 * Checks how the calls behave when a presentation space or bitmap handle is null, released or
 * unknown, and when handles are used from several threads. Each call has its own failure value, so
 * the long lists compare them one by one, while a live canvas stands by to show that no failed
 * call drew on it. The thread tests create, use and destroy spaces in parallel through the shared
 * handle table, first on separate canvases and then with one thread releasing a space another is
 * using.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "pm/cairo/CairoPtr.h"
#include "pm/pmwin.h"
#include "tests/pm/gpi/PixelCanvas.h"

using pm::gpi::testing::PixelCanvas;

TEST(PresentationSpaceHandles, UnknownOrReleasedHandlesAnswerFailureEverywhere) {
    PixelCanvas canvas(4, 4);
    const HPS live = canvas.ps();
    const HPS released = pm::gpi::createWindowPS(0x77, canvas.target());
    EXPECT_EQ(pm::gpi::windowOfPS(released), 0x77u);
    EXPECT_TRUE(pm::gpi::destroyWindowPS(released));
    // The second release must fail, because the first one already removed the handle.
    EXPECT_FALSE(pm::gpi::destroyWindowPS(released));

    // Three kinds of bad handle: the null value, one that was valid until just now, and one not
    // handed out here.
    for (const HPS hps : {HPS(0), released, HPS(0xFFFFFFFF)}) {
        // Were one of these values the live handle, the calls below would succeed and draw on the
        // canvas, so the test stops here.
        ASSERT_NE(hps, live);
        const POINTL p{1, 1};
        const RECTL r{0, 0, 2, 2};
        POINTL points[TXTBOX_COUNT];
        FONTMETRICS metrics;
        EXPECT_EQ(GpiSetColor(hps, CLR_RED), FALSE);
        EXPECT_EQ(GpiQueryColor(hps), CLR_ERROR);
        EXPECT_EQ(GpiSetBackColor(hps, CLR_RED), FALSE);
        EXPECT_EQ(GpiQueryBackColor(hps), CLR_ERROR);
        EXPECT_EQ(GpiSetMix(hps, FM_XOR), FALSE);
        EXPECT_EQ(GpiQueryMix(hps), FM_ERROR);
        EXPECT_EQ(GpiSetBackMix(hps, BM_OVERPAINT), FALSE);
        EXPECT_EQ(GpiQueryBackMix(hps), BM_ERROR);
        EXPECT_EQ(GpiQueryRGBColor(hps, 0, CLR_RED), GPI_ALTERROR);
        EXPECT_EQ(GpiQueryPel(hps, &p), CLR_ERROR);
        EXPECT_EQ(GpiMove(hps, &p), FALSE);
        EXPECT_EQ(GpiSetCurrentPosition(hps, &p), FALSE);
        EXPECT_EQ(GpiQueryCurrentPosition(hps, points), FALSE);
        EXPECT_EQ(GpiLine(hps, &p), GPI_ERROR);
        EXPECT_EQ(GpiPolyLine(hps, 1, &p), GPI_ERROR);
        EXPECT_EQ(GpiBox(hps, DRO_FILL, &p, 0, 0), GPI_ERROR);
        EXPECT_EQ(GpiSetPel(hps, &p), GPI_ERROR);
        EXPECT_EQ(GpiCharStringAt(hps, &p, 1, "a"), GPI_ERROR);
        EXPECT_EQ(GpiCharString(hps, 1, "a"), GPI_ERROR);
        EXPECT_EQ(GpiQueryTextBox(hps, 1, "a", TXTBOX_COUNT, points), FALSE);
        EXPECT_EQ(GpiQueryFontMetrics(hps, sizeof metrics, &metrics), FALSE);
        EXPECT_EQ(WinFillRect(hps, &r, CLR_RED), FALSE);
        EXPECT_EQ(WinInvertRect(hps, &r), FALSE);
        EXPECT_EQ(pm::gpi::windowOfPS(hps), 0u);
        EXPECT_EQ(pm::gpi::drawnRegionOfPS(hps), nullptr);
    }
    // All 16 pixels of the 4 x 4 canvas are still white, although the released space had been
    // created on the same target.
    EXPECT_EQ(canvas.countInSurface(0xFFFFFF), 16) << "nothing reached the live space's surface";
    EXPECT_EQ(pm::gpi::windowOfPS(live), PixelCanvas::window);
}

TEST(PresentationSpaceHandles, NullArgumentsAreRefused) {
    PixelCanvas canvas(4, 4);
    // The handle is valid here, so each failure can only come from the null argument.
    const HPS hps = canvas.ps();
    EXPECT_EQ(GpiMove(hps, nullptr), FALSE);
    EXPECT_EQ(GpiQueryCurrentPosition(hps, nullptr), FALSE);
    EXPECT_EQ(GpiLine(hps, nullptr), GPI_ERROR);
    EXPECT_EQ(GpiBox(hps, DRO_FILL, nullptr, 0, 0), GPI_ERROR);
    EXPECT_EQ(GpiSetPel(hps, nullptr), GPI_ERROR);
    EXPECT_EQ(GpiCharStringAt(hps, nullptr, 1, "a"), GPI_ERROR);
    EXPECT_EQ(GpiQueryFontMetrics(hps, 10, nullptr), FALSE);
    EXPECT_EQ(canvas.countInSurface(0xFFFFFF), 16);
}

TEST(PresentationSpaceHandles, HandlesAreNotReusedAfterRelease) {
    PixelCanvas canvas(4, 4);
    std::vector<HPS> seen;
    for (int i = 0; i < 50; ++i) {
        const HPS hps = pm::gpi::createWindowPS(1, canvas.target());
        // Each space is released before the next is created, which gives the table every chance to
        // hand the number out again. A reused number would let a stale handle reach a space that
        // belongs to someone else.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), hps), 0);
        seen.push_back(hps);
        pm::gpi::destroyWindowPS(hps);
    }
}

// A print thread draws on its own page while the user interface thread paints its windows; the
// handle table is shared by both.
TEST(PresentationSpaceHandles, ThreadsDrawOnTheirOwnSpacesAtTheSameTime) {
    constexpr int threads = 4;
    constexpr int rounds = 200;
    std::vector<std::unique_ptr<PixelCanvas>> canvases;
    // The vector is filled before the first thread starts, so the workers only read it, and each
    // draws on a canvas of its own.
    for (int i = 0; i < threads; ++i) canvases.push_back(std::make_unique<PixelCanvas>(32, 32));
    // Workers only count their failures; the check runs once, after the joins.
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference, which holds because the threads are joined before those variables
        // go out of scope.
        workers.emplace_back([&, i] {
            for (int round = 0; round < rounds; ++round) {
                // Creating the space inside the loop makes the four threads enter and remove 800
                // handles in total, many of them at the same time.
                const HPS hps = pm::gpi::createWindowPS(HWND(i + 1), canvases[i]->target());
                const RECTL rect{0, 0, 32, 32};
                const POINTL start{1, 10};
                // The chain runs from left to right, so the space is used before its release at
                // the end. Adding i to CLR_BLUE gives each thread its own standard colour.
                bool ok = hps != 0 && WinFillRect(hps, &rect, CLR_BLUE + i) == TRUE &&
                          GpiCharStringAt(hps, &start, 5, "Hello") == GPI_OK &&
                          pm::gpi::windowOfPS(hps) == HWND(i + 1) && pm::gpi::destroyWindowPS(hps);
                if (!ok) ++failures;
            }
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(failures.load(), 0);
    const std::uint32_t expected[] = {0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00};
    // The text starts at x = 1, y = 10, so the lower right pixel still shows the plain fill. A
    // wrong colour there would mean that a thread had drawn on another's canvas.
    for (int i = 0; i < threads; ++i) EXPECT_EQ(canvases[i]->pixel(31, 0), expected[i]);
}

TEST(PresentationSpaceHandles, ASpaceDestroyedByAnotherThreadFailsCleanly) {
    PixelCanvas canvas(16, 16);
    for (int round = 0; round < 100; ++round) {
        const HPS hps = pm::gpi::createWindowPS(5, canvas.target());
        std::thread destroyer([hps] { pm::gpi::destroyWindowPS(hps); });
        const RECTL rect{0, 0, 16, 16};
        // The result is not checked, since either order is allowed, and for the same reason the
        // canvas pixels are not compared.
        WinInvertRect(hps, &rect);  // may come before or after the release; must not crash
        destroyer.join();
        // After the join the handle is certainly gone, so this call has only one right answer.
        EXPECT_EQ(WinInvertRect(hps, &rect), FALSE);
    }
}

TEST(PresentationSpaceHandles, FontTextAndBitmapCallsRefuseUnknownHandles) {
    PixelCanvas canvas(4, 4);
    const HPS live = canvas.ps();
    const HPS released = pm::gpi::createMemoryPS();
    // Memory spaces share the handle table with window spaces and are released by the same call.
    EXPECT_TRUE(pm::gpi::destroyWindowPS(released));
    FATTRS attributes{};
    attributes.usRecordLength = sizeof attributes;
    const SIZEF box{MAKEFIXED(10, 0), MAKEFIXED(10, 0)};
    const POINTL p{1, 1};
    const POINTL points[] = {{0, 0}, {2, 2}, {0, 0}, {2, 2}};
    const RECTL r{0, 0, 2, 2};
    BITMAPINFOHEADER2 header{};
    // A length of 16 covers the header only up to cBitCount, which is enough to describe an
    // uncompressed bitmap.
    header.cbFix = 16, header.cx = 2, header.cy = 2, header.cPlanes = 1, header.cBitCount = 24;
    const HBITMAP bitmap = GpiCreateBitmap(live, &header, 0, nullptr, nullptr);
    // The bitmap has to be real, or the bitmap calls below could fail because of it and not
    // because of the space.
    ASSERT_NE(bitmap, 0u);

    for (const HPS hps : {HPS(0), released, HPS(0xFFFFFFFF)}) {
        SIZEF sizef;
        LONG h, v;
        EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &attributes), GPI_ERROR);
        EXPECT_EQ(GpiSetCharSet(hps, 0), FALSE);
        EXPECT_EQ(GpiQueryCharSet(hps), LCID_ERROR);
        EXPECT_EQ(GpiDeleteSetId(hps, 1), FALSE);
        EXPECT_EQ(GpiQueryLogicalFont(hps, 1, nullptr, &attributes, sizeof attributes), FALSE);
        EXPECT_EQ(GpiSetCharBox(hps, &box), FALSE);
        EXPECT_EQ(GpiQueryCharBox(hps, &sizef), FALSE);
        EXPECT_EQ(GpiSetTextAlignment(hps, TA_LEFT, TA_BASE), FALSE);
        EXPECT_EQ(GpiQueryTextAlignment(hps, &h, &v), FALSE);
        EXPECT_EQ(GpiCharStringPos(hps, &r, CHS_CLIP, 1, "a", nullptr), GPI_ERROR);
        EXPECT_EQ(GpiCharStringPosAt(hps, &p, &r, CHS_CLIP, 1, "a", nullptr), GPI_ERROR);
        EXPECT_EQ(GpiSetPattern(hps, PATSYM_HALFTONE), FALSE);
        EXPECT_EQ(GpiQueryPattern(hps), GPI_ALTERROR);
        EXPECT_EQ(GpiLoadBitmap(hps, 0, 100, 0, 0), 0u);
        EXPECT_EQ(GpiCreateBitmap(hps, &header, 0, nullptr, nullptr), 0u);
        // Failure has its own value here because the call normally returns the previously selected
        // bitmap, and 0 means there was none.
        EXPECT_EQ(GpiSetBitmap(hps, bitmap), HBM_ERROR);
        EXPECT_EQ(GpiWCBitBlt(hps, bitmap, 4, points, ROP_SRCCOPY, BBO_OR), GPI_ERROR);
        // The bad handle is tried as the target and then as the source, since a copy between
        // spaces looks up both.
        EXPECT_EQ(GpiBitBlt(hps, live, 4, points, ROP_SRCCOPY, BBO_OR), GPI_ERROR);
        EXPECT_EQ(GpiBitBlt(live, hps, 4, points, ROP_SRCCOPY, BBO_OR), GPI_ERROR);
        EXPECT_EQ(WinDrawBitmap(hps, bitmap, nullptr, &p, 0, 0, DBM_NORMAL), FALSE);
    }
    // This loop turns the cases round: the space is live and the bitmap handle is bad. The header
    // is now only an output buffer, its work for the creation above being done.
    for (const HBITMAP unknown : {HBITMAP(0), HBITMAP(0xFFFF0001), HBM_ERROR}) {
        BITMAPINFOHEADER parameters;
        EXPECT_EQ(GpiQueryBitmapParameters(unknown, &parameters), FALSE);
        EXPECT_EQ(GpiQueryBitmapInfoHeader(unknown, &header), FALSE);
        EXPECT_EQ(GpiDeleteBitmap(unknown), FALSE);
        EXPECT_EQ(GpiWCBitBlt(live, unknown, 4, points, ROP_SRCCOPY, BBO_OR), GPI_ERROR);
        EXPECT_EQ(WinDrawBitmap(live, unknown, nullptr, &p, 0, 0, DBM_NORMAL), FALSE);
    }
    EXPECT_EQ(canvas.countInSurface(0xFFFFFF), 16) << "nothing reached the live space's surface";
    // The deletion still succeeds, so none of the refused calls released the bitmap or left it
    // selected.
    EXPECT_EQ(GpiDeleteBitmap(bitmap), TRUE);
}
