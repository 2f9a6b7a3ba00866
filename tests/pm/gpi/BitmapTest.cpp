/*
 * Checks how bitmaps are loaded from picture templates, drawn, blitted, combined with raster
 * operations and selected into memory spaces, mostly by reading back single pixels of a small
 * white canvas. The fixture registers the templates, load() turns them into handles and remembers
 * these, and the destructor deletes them. Pictures are written top row first while canvas
 * coordinates count from the bottom, so the first text row appears at the highest y. Rectangles
 * leave out their right and top edges. The last test works on cairo images with transparency and
 * does without the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "pm/core/ResourceRegistry.h"
#include "pm/gpi/PixelArtImage.h"
#include "pm/pmres.h"
#include "pm/pmwin.h"
#include "tests/pm/gpi/PixelCanvas.h"

using pm::gpi::testing::PixelCanvas;

namespace {

// A module number of the tests' own keeps the small ids below apart from resources registered
// under other modules.
constexpr HMODULE testModule = 0x7E57;
// Colours are 0xRRGGBB with the top byte zero, so a complement has to be masked with 0xFFFFFF
// before it is compared.
constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF,
                        black = 0x000000, yellow = 0xFFFF00, cyan = 0x00FFFF, grey = 0x808080;

// The ids run from 1 to 6. 999 has to stay unused, because a test expects loading it to fail.
enum : ULONG { cornersId = 1, solidCyanId, twoByTwoId, raggedId, unknownColourId, emptyId };

// Gives all test pictures the same letters. Z is left out of the table, and the template for
// unknownColourId depends on that.
pm::PixelArt art(std::vector<std::string> rows) {
    return {std::move(rows),
            {{'R', red},
             {'G', green},
             {'B', blue},
             {'W', white},
             {'K', black},
             {'Y', yellow},
             {'C', cyan},
             {'.', pm::kTransparent}}};
}

// Four corners of distinct colours, top row first: the bitmap's top left is red, its bottom left
// yellow.
const pm::PixelArt corners = art({"RGGB", "WWWK", "YWWC"});

// Runs for each test of the fixture, so the same keys are added to the shared registry again and
// again. The last three templates are malformed: rows of unequal length, a letter without a
// colour, and no rows. Adding them is accepted; it is loading them that has to fail.
void registerBitmaps() {
    auto& registry = pm::core::ResourceRegistry::instance();
    registry.add(testModule, cornersId, pm::BitmapTemplate{corners});
    registry.add(testModule, solidCyanId, pm::BitmapTemplate{art({"CC", "CC"})});
    registry.add(testModule, twoByTwoId, pm::BitmapTemplate{art({"KR", "WW"})});
    registry.add(testModule, raggedId, pm::BitmapTemplate{art({"RGB", "RG"})});
    registry.add(testModule, unknownColourId, pm::BitmapTemplate{art({"RZ"})});
    registry.add(testModule, emptyId, pm::BitmapTemplate{art({})});
}

class Bitmaps : public ::testing::Test {
  protected:
    Bitmaps() : canvas(40, 30) { registerBitmaps(); }
    ~Bitmaps() override {
        // Bitmaps still selected in a memory space cannot be deleted, so a test has to deselect
        // its bitmap or destroy the space before it ends.
        for (const HBITMAP bitmap : loaded) GpiDeleteBitmap(bitmap);
    }

    // A zero for cx or cy keeps the picture's own size on that side. A failed load returns 0 and
    // is not remembered, so the destructor sees only handles that were given out.
    HBITMAP load(ULONG id, LONG cx = 0, LONG cy = 0) {
        const HBITMAP bitmap = GpiLoadBitmap(canvas.ps(), testModule, id, cx, cy);
        if (bitmap) loaded.push_back(bitmap);
        return bitmap;
    }

    // The corners picture lies in the rectangle (exclusive right and top), at any scale.
    void expectCornersIn(const RECTL& r) const {
        // The right and top edges are exclusive, hence the - 1: in {10, 20, 14, 23} the top left
        // pixel is (10, 22).
        EXPECT_EQ(canvas.pixel(r.xLeft, r.yTop - 1), red) << "top left";
        EXPECT_EQ(canvas.pixel(r.xRight - 1, r.yTop - 1), blue) << "top right";
        EXPECT_EQ(canvas.pixel(r.xLeft, r.yBottom), yellow) << "bottom left";
        EXPECT_EQ(canvas.pixel(r.xRight - 1, r.yBottom), cyan) << "bottom right";
    }

    PixelCanvas canvas;
    std::vector<HBITMAP> loaded;
};

}  // namespace

TEST_F(Bitmaps, ADrawnBitmapShowsItsTopRowAtTheTop) {
    const HBITMAP bitmap = load(cornersId);
    ASSERT_NE(bitmap, 0u);
    const POINTL at{10, 20};
    ASSERT_EQ(WinDrawBitmap(canvas.ps(), bitmap, nullptr, &at, 0, 0, DBM_NORMAL), TRUE);
    expectCornersIn({10, 20, 14, 23});
    EXPECT_EQ(canvas.pixel(13, 21), black);
    // Of the 12 pixels of the picture 5 are white themselves, which leaves 7 that differ from the
    // canvas.
    EXPECT_EQ(canvas.countInSurface(white), 40 * 30 - 7) << "nothing outside the 4 x 3 pixels";
}

TEST_F(Bitmaps, ParametersAndInfoHeaderGiveTheSize) {
    const HBITMAP bitmap = load(cornersId);
    BITMAPINFOHEADER parameters{};
    ASSERT_EQ(GpiQueryBitmapParameters(bitmap, &parameters), TRUE);
    EXPECT_EQ(parameters.cx, 4);
    EXPECT_EQ(parameters.cy, 3);
    EXPECT_EQ(parameters.cPlanes, 1);
    EXPECT_EQ(parameters.cBitCount, 24);

    BITMAPINFOHEADER2 header{};
    // The caller states in cbFix how many bytes of the structure may be written, so it has to be
    // set before the call.
    header.cbFix = sizeof header;
    ASSERT_EQ(GpiQueryBitmapInfoHeader(bitmap, &header), TRUE);
    EXPECT_EQ(header.cbFix, 64u);
    EXPECT_EQ(header.cx, 4u);
    EXPECT_EQ(header.cy, 3u);

    BITMAPINFOHEADER2 part;
    // The filling makes any byte written past the stated length visible.
    std::memset(&part, 0x55, sizeof part);
    // 16 bytes reach up to and including cBitCount; ulCompression is the first field after them.
    part.cbFix = 16;
    ASSERT_EQ(GpiQueryBitmapInfoHeader(bitmap, &part), TRUE);
    EXPECT_EQ(part.cx, 4u);
    EXPECT_EQ(part.ulCompression, 0x55555555u) << "only cbFix bytes are written";
    // 0 and 12 end before the plane and bit counts, and 65 is one more than the whole header.
    for (const ULONG size : {0u, 12u, 65u}) {
        part.cbFix = size;
        EXPECT_EQ(GpiQueryBitmapInfoHeader(bitmap, &part), FALSE) << size;
    }
}

TEST_F(Bitmaps, ASizeOnLoadingScalesThePicture) {
    const HBITMAP bitmap = load(cornersId, 8, 6);
    BITMAPINFOHEADER parameters{};
    GpiQueryBitmapParameters(bitmap, &parameters);
    EXPECT_EQ(parameters.cx, 8);
    EXPECT_EQ(parameters.cy, 6);
    const POINTL at{0, 0};
    WinDrawBitmap(canvas.ps(), bitmap, nullptr, &at, 0, 0, DBM_NORMAL);
    expectCornersIn({0, 0, 8, 6});
    // At double size a canvas pixel shows source column x / 2 and, counted from the top, row (5 -
    // y) / 2. So (1, 4) is column 0 of row 0, red, and (6, 1) is column 3 of row 2, cyan.
    EXPECT_EQ(canvas.pixel(1, 4), red) << "two by two pixels each";
    EXPECT_EQ(canvas.pixel(2, 5), green);
    EXPECT_EQ(canvas.pixel(6, 1), cyan);
    EXPECT_EQ(canvas.pixel(8, 0), white);

    const HBITMAP wide = load(cornersId, 8, 0);
    GpiQueryBitmapParameters(wide, &parameters);
    EXPECT_EQ(parameters.cx, 8) << "a zero keeps that side's own size";
    EXPECT_EQ(parameters.cy, 3);
}

TEST_F(Bitmaps, DrawBitmapStretchesAPartOrInvertsOrHalftones) {
    const HBITMAP bitmap = load(cornersId);
    const RECTL target{20, 0, 28, 6};
    // With DBM_STRETCH the target argument is read as a whole rectangle although its type is a
    // pointer to a point, hence the cast. The other modes used here pass just the lower left
    // corner.
    ASSERT_EQ(WinDrawBitmap(canvas.ps(), bitmap, nullptr, reinterpret_cast<const POINTL*>(&target),
                            0, 0, DBM_STRETCH),
              TRUE);
    expectCornersIn(target);
    // These two points lie just right of and just above the target, on the edges it excludes.
    EXPECT_EQ(canvas.pixel(28, 0), white);
    EXPECT_EQ(canvas.pixel(20, 6), white);

    // The top right 2 x 1 part (blue and green), inverted.
    const RECTL part{2, 2, 4, 3};
    const POINTL at{0, 10};
    ASSERT_EQ(WinDrawBitmap(canvas.ps(), bitmap, &part, &at, 0, 0, DBM_INVERT), TRUE);
    // The part holds columns 2 and 3 of the top row: green 0x00FF00 turns into 0xFF00FF and blue
    // 0x0000FF into 0xFFFF00.
    EXPECT_EQ(canvas.pixel(0, 10), 0xFF00FFu);
    EXPECT_EQ(canvas.pixel(1, 10), 0xFFFF00u);
    EXPECT_EQ(canvas.pixel(2, 10), white);
    EXPECT_EQ(canvas.pixel(0, 11), white);

    // The ground is black so that pixels the halftone skips can be told from the white canvas. The
    // block has 4 x 3 = 12 pixels, of which half, 6, are drawn.
    const RECTL blackBlock{0, 20, 4, 23};
    WinFillRect(canvas.ps(), &blackBlock, CLR_BLACK);
    const POINTL halftoned{0, 20};
    const HBITMAP cyanBitmap = load(solidCyanId, 4, 3);
    ASSERT_EQ(WinDrawBitmap(canvas.ps(), cyanBitmap, nullptr, &halftoned, 0, 0, DBM_HALFTONE),
              TRUE);
    EXPECT_EQ(canvas.count(cyan, blackBlock), 6);
    EXPECT_EQ(canvas.count(black, blackBlock), 6);
    // One neighbour to the side and one above both have to differ, which rules out plain stripes.
    EXPECT_NE(canvas.pixel(0, 20), canvas.pixel(1, 20)) << "a checkerboard";
    EXPECT_NE(canvas.pixel(0, 20), canvas.pixel(0, 21));
}

TEST_F(Bitmaps, WCBitBltCopiesStretchesAndMirrors) {
    const HBITMAP bitmap = load(cornersId);
    // Three points are the two target corners and the source's lower left corner; the source is
    // then as large as the target. A fourth point gives the source its own upper right corner, and
    // the picture is stretched to fit.
    const POINTL copy[] = {{5, 5}, {9, 8}, {0, 0}};
    ASSERT_EQ(GpiWCBitBlt(canvas.ps(), bitmap, 3, copy, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    expectCornersIn({5, 5, 9, 8});

    const POINTL stretched[] = {{20, 10}, {28, 16}, {0, 0}, {4, 3}};
    ASSERT_EQ(GpiWCBitBlt(canvas.ps(), bitmap, 4, stretched, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    expectCornersIn({20, 10, 28, 16});
    EXPECT_EQ(canvas.pixel(21, 14), red);

    // The first target corner has the larger x, so the picture is mirrored. The same pixels 30 to
    // 33 are covered, but source column 0 lands on 33 and column 3 on 30.
    const POINTL mirrored[] = {{34, 20}, {30, 23}, {0, 0}, {4, 3}};
    ASSERT_EQ(GpiWCBitBlt(canvas.ps(), bitmap, 4, mirrored, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(canvas.pixel(30, 22), blue) << "left and right exchanged";
    EXPECT_EQ(canvas.pixel(33, 22), red);
    EXPECT_EQ(canvas.pixel(30, 20), cyan);
}

TEST_F(Bitmaps, RasterOperationsCombineSourceAndDestinationBits) {
    // The expected values come from the bit formula of each operation. For ROP_SRCERASE the
    // inverted grey is 0x7F7F7F, and with cyan 0x00FFFF that leaves 0x007F7F.
    struct Case {
        LONG rop;
        std::uint32_t expected;  // cyan source on grey destination, red current colour
    } const cases[] = {
        {ROP_SRCCOPY, cyan},
        {ROP_SRCAND, cyan & grey},
        {ROP_SRCPAINT, cyan | grey},
        {ROP_SRCINVERT, cyan ^ grey},
        {ROP_NOTSRCCOPY, ~cyan & 0xFFFFFF},
        {ROP_SRCERASE, cyan & ~grey & 0xFFFFFF},
        {ROP_DSTINVERT, ~grey & 0xFFFFFF},
        {ROP_PATCOPY, red},
        {ROP_ZERO, black},
        {ROP_ONE, white},
    };
    const HBITMAP bitmap = load(solidCyanId);
    const HPS hps = canvas.ps();
    // The current colour serves as the pattern, which is what ROP_PATCOPY paints.
    GpiSetColor(hps, CLR_RED);
    for (const Case& c : cases) {
        const RECTL destination{0, 0, 2, 2};
        // Each blit changes the destination, so the grey has to be laid down again before the next
        // case.
        WinFillRect(hps, &destination, CLR_DARKGRAY);
        const POINTL points[] = {{0, 0}, {2, 2}, {0, 0}};
        ASSERT_EQ(GpiWCBitBlt(hps, bitmap, 3, points, c.rop, BBO_OR), GPI_OK) << c.rop;
        EXPECT_EQ(canvas.pixel(0, 0), c.expected) << std::hex << c.rop;
        EXPECT_EQ(canvas.pixel(1, 1), c.expected) << std::hex << c.rop;
        // Just right of the 2 x 2 target, where no operation may draw.
        EXPECT_EQ(canvas.pixel(2, 0), white) << std::hex << c.rop;
    }
}

// The disabled look of a bitmap button: source OR (pattern XOR destination), the halftone
// pattern in the current and the background colour.
TEST_F(Bitmaps, APatternTakesPartInTheOperation) {
    const HPS hps = canvas.ps();
    const HBITMAP blackBitmap = GpiCreateBitmap(
        hps,
        [] {
            // The header is static because the lambda returns its address; a plain local would be
            // gone before GpiCreateBitmap reads it.
            static BITMAPINFOHEADER2 header{};
            header.cbFix = 16, header.cx = 4, header.cy = 4, header.cPlanes = 1,
            header.cBitCount = 24;
            return &header;
        }(),
        0, nullptr, nullptr);
    ASSERT_NE(blackBitmap, 0u);
    // This bitmap did not come from load(), so it has to be handed to the destructor here.
    loaded.push_back(blackBitmap);
    ASSERT_EQ(GpiSetPattern(hps, PATSYM_HALFTONE), TRUE);
    EXPECT_EQ(GpiQueryPattern(hps), PATSYM_HALFTONE);
    GpiSetColor(hps, CLR_RED);
    GpiSetBackColor(hps, CLR_BLUE);
    const POINTL points[] = {{0, 0}, {4, 4}, {0, 0}, {4, 4}};
    ASSERT_EQ(GpiWCBitBlt(hps, blackBitmap, 4, points, 0xDE, BBO_IGNORE), GPI_OK);
    // The source is black and drops out of the OR, which leaves pattern XOR white: cyan for the
    // red pattern pixels and yellow for the blue ones, 8 each of the 16.
    EXPECT_EQ(canvas.count(red ^ white, {0, 0, 4, 4}), 8);
    EXPECT_EQ(canvas.count(blue ^ white, {0, 0, 4, 4}), 8);
    EXPECT_NE(canvas.pixel(0, 0), canvas.pixel(1, 0));
    // A refused pattern number leaves the current pattern in place.
    EXPECT_EQ(GpiSetPattern(hps, 63), FALSE);
    EXPECT_EQ(GpiQueryPattern(hps), PATSYM_HALFTONE);
}

TEST_F(Bitmaps, ShrinkingMergesPixelsAsTheOptionSays) {
    // "KR" over "WW": shrunk to one pixel, OR gives white, AND black, and IGNORE keeps the
    // pixel under the centre, the top right red.
    const HBITMAP bitmap = load(twoByTwoId);
    // OR over the four pixels gives 0xFFFFFF because of the white row, and AND gives 0 because of
    // the black pixel. The centre (1, 1) is the point where all four meet; it counts as the pixel
    // that begins there, in the right column of the upper row.
    const struct {
        ULONG option;
        std::uint32_t expected;
    } cases[] = {{BBO_OR, white}, {BBO_AND, black}, {BBO_IGNORE, red}};
    for (const auto& c : cases) {
        const POINTL points[] = {{0, 0}, {1, 1}, {0, 0}, {2, 2}};
        ASSERT_EQ(GpiWCBitBlt(canvas.ps(), bitmap, 4, points, ROP_SRCCOPY, c.option), GPI_OK);
        EXPECT_EQ(canvas.pixel(0, 0), c.expected) << c.option;
    }
}

TEST_F(Bitmaps, BlitsOutsideTheWindowOrFromOutsideTheSourceAreSafe) {
    const HBITMAP bitmap = load(cornersId);
    // Each side is 4000000000 long, more than a 32-bit LONG can hold, so widths and heights have
    // to be worked out in a wider type.
    const POINTL huge[] = {{-2000000000, -2000000000}, {2000000000, 2000000000}, {0, 0}, {4, 3}};
    EXPECT_EQ(GpiWCBitBlt(canvas.ps(), bitmap, 4, huge, ROP_SRCCOPY, BBO_OR), GPI_OK);
    // Each of the 2 x 2 target pixels stands for a source square of 2000000000 a side. Visiting
    // all of that is out of the question, so the merging has to be limited to the bitmap's own
    // pixels, with black counted in for the rest.
    const POINTL shrunk[] = {{0, 0}, {2, 2}, {-2000000000, -2000000000}, {2000000000, 2000000000}};
    EXPECT_EQ(GpiWCBitBlt(canvas.ps(), bitmap, 4, shrunk, ROP_SRCCOPY, BBO_OR), GPI_OK);
    EXPECT_EQ(canvas.pixel(0, 0), black) << "a quarter of the plane left of and below the bitmap";
    EXPECT_EQ(canvas.pixel(1, 1), white) << "the quarter holding the bitmap: all its pixels ORed";
    const POINTL outside[] = {{0, 0}, {2, 2}, {100, 100}};
    EXPECT_EQ(GpiWCBitBlt(canvas.ps(), bitmap, 3, outside, ROP_SRCCOPY, BBO_OR), GPI_OK);
    EXPECT_EQ(canvas.pixel(1, 1), black) << "outside the bitmap reads as black";
    // An empty source is an error, while the empty target at the end of this test succeeds and has
    // nothing to draw.
    const POINTL emptySource[] = {{0, 0}, {2, 2}, {1, 1}, {1, 1}};
    EXPECT_EQ(GpiWCBitBlt(canvas.ps(), bitmap, 4, emptySource, ROP_SRCCOPY, BBO_OR), GPI_ERROR);
    const RECTL hugePart{-2000000000, -2000000000, 2000000000, 2000000000};
    const POINTL far{2000000000, 2000000000};
    EXPECT_EQ(WinDrawBitmap(canvas.ps(), bitmap, &hugePart, &far, 0, 0, DBM_NORMAL), TRUE);
    // The corners are exchanged as well as far away, so mirroring has to cope with the same long
    // sides.
    const POINTL farTarget[] = {{2000000000, 2000000000}, {-2000000000, -2000000000}, {0, 0}};
    EXPECT_EQ(GpiWCBitBlt(canvas.ps(), bitmap, 3, farTarget, ROP_SRCINVERT, BBO_AND), GPI_OK);
    const POINTL emptyTarget[] = {{3, 3}, {3, 9}, {0, 0}};
    EXPECT_EQ(GpiWCBitBlt(canvas.ps(), bitmap, 3, emptyTarget, ROP_SRCCOPY, BBO_OR), GPI_OK);
}

TEST_F(Bitmaps, BadArgumentsAndTemplatesAreRefused) {
    const HPS hps = canvas.ps();
    EXPECT_EQ(load(999), 0u) << "no such resource";
    EXPECT_EQ(GpiLoadBitmap(hps, testModule + 1, cornersId, 0, 0), 0u) << "another module";
    EXPECT_EQ(load(raggedId), 0u);
    EXPECT_EQ(load(unknownColourId), 0u);
    EXPECT_EQ(load(emptyId), 0u);
    EXPECT_EQ(load(cornersId, -1, 0), 0u);
    // 100000 x 100000 is 10000000000 pixels, a count that does not fit in 32 bits.
    EXPECT_EQ(load(cornersId, 100000, 100000), 0u) << "too large to hold";
    EXPECT_EQ(GpiLoadBitmap(0, testModule, cornersId, 0, 0), 0u) << "no presentation space";

    const HBITMAP bitmap = load(cornersId);
    const POINTL points[] = {{0, 0}, {2, 2}, {0, 0}, {2, 2}};
    // Two points describe only the target. That is enough for ROP_ONE below, which reads no
    // source, but not for a copy.
    EXPECT_EQ(GpiWCBitBlt(hps, bitmap, 2, points, ROP_SRCCOPY, BBO_OR), GPI_ERROR)
        << "the source is needed";
    EXPECT_EQ(GpiWCBitBlt(hps, bitmap, 5, points, ROP_SRCCOPY, BBO_OR), GPI_ERROR);
    EXPECT_EQ(GpiWCBitBlt(hps, bitmap, 3, nullptr, ROP_SRCCOPY, BBO_OR), GPI_ERROR);
    // 0x100 is the first value beyond the 8-bit operation codes.
    EXPECT_EQ(GpiWCBitBlt(hps, bitmap, 3, points, 0x100, BBO_OR), GPI_ERROR);
    EXPECT_EQ(GpiWCBitBlt(hps, bitmap, 3, points, ROP_SRCCOPY, 7), GPI_ERROR);
    // ROP_ONE paints white, the canvas's own colour, so the count at the end of the test can still
    // expect an untouched surface.
    EXPECT_EQ(GpiWCBitBlt(hps, 0, 2, points, ROP_ONE, BBO_OR), GPI_OK)
        << "an operation without source needs no bitmap";
    EXPECT_EQ(canvas.pixel(1, 1), white);

    const POINTL at{0, 0};
    EXPECT_EQ(WinDrawBitmap(hps, bitmap, nullptr, nullptr, 0, 0, DBM_NORMAL), FALSE);
    EXPECT_EQ(WinDrawBitmap(hps, bitmap, nullptr, &at, 0, 0, 0x100), FALSE);
    EXPECT_EQ(GpiQueryBitmapParameters(bitmap, nullptr), FALSE);
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    // A bitmap needs a width as well as a height. Once cx is set to 5, the next call can fail only
    // because initial bits are asked for without any data.
    header.cx = 0, header.cy = 5;
    EXPECT_EQ(GpiCreateBitmap(hps, &header, 0, nullptr, nullptr), 0u);
    header.cx = 5;
    EXPECT_EQ(GpiCreateBitmap(hps, &header, 4 /* initial bits */, nullptr, nullptr), 0u);
    EXPECT_EQ(GpiCreateBitmap(hps, nullptr, 0, nullptr, nullptr), 0u);
    // None of the refused calls may have drawn anything.
    EXPECT_EQ(canvas.countInSurface(white), 40 * 30);
}

// How the merged menu bar copies a bitmap: a bitmap of the same format in a memory space, the
// source blitted into it, the previous bitmap selected back.
TEST_F(Bitmaps, AMemorySpaceDrawsIntoItsBitmapAndCopiesOne) {
    const HBITMAP original = load(cornersId);
    const HPS memory = pm::gpi::createMemoryPS();
    ASSERT_NE(memory, 0u);
    BITMAPINFOHEADER2 header{};
    header.cbFix = 64;
    // The header is filled from the original and passed straight on, which gives the copy the same
    // size and format.
    ASSERT_EQ(GpiQueryBitmapInfoHeader(original, &header), TRUE);
    const HBITMAP copy = GpiCreateBitmap(memory, &header, 0, nullptr, nullptr);
    ASSERT_NE(copy, 0u);
    loaded.push_back(copy);
    // A new memory space has no bitmap selected, so the previous one is 0.
    const HBITMAP previous = GpiSetBitmap(memory, copy);
    EXPECT_EQ(previous, 0u);
    const POINTL whole[] = {{0, 0}, {4, 3}, {0, 0}, {4, 3}};
    ASSERT_EQ(GpiWCBitBlt(memory, original, 4, whole, ROP_SRCCOPY, BBO_OR), GPI_OK);
    // This pixel is cyan in the original, so green there shows that the drawing reached the copy.
    const POINTL corner{3, 0};
    GpiSetColor(memory, CLR_GREEN);
    GpiSetPel(memory, &corner);
    // Selecting the previous value, here 0, releases the copy; while selected it could not be
    // deleted by the destructor.
    EXPECT_EQ(GpiSetBitmap(memory, previous), copy);

    const POINTL at{0, 0};
    WinDrawBitmap(canvas.ps(), copy, nullptr, &at, 0, 0, DBM_NORMAL);
    EXPECT_EQ(canvas.pixel(0, 2), red);
    EXPECT_EQ(canvas.pixel(0, 0), yellow);
    EXPECT_EQ(canvas.pixel(3, 0), green) << "drawn into the bitmap through the memory space";
    EXPECT_TRUE(pm::gpi::destroyWindowPS(memory));
}

TEST_F(Bitmaps, ABitmapIsSelectedInOneSpaceAtATime) {
    const HBITMAP bitmap = load(cornersId);
    const HPS first = pm::gpi::createMemoryPS();
    const HPS second = pm::gpi::createMemoryPS();
    // Window spaces refuse a bitmap. The refusal must not mark it as selected, or the next line
    // would fail.
    EXPECT_EQ(GpiSetBitmap(canvas.ps(), bitmap), HBM_ERROR) << "not a memory space";
    EXPECT_EQ(GpiSetBitmap(first, bitmap), 0u);
    EXPECT_EQ(GpiSetBitmap(second, bitmap), HBM_ERROR);
    EXPECT_EQ(GpiDeleteBitmap(bitmap), FALSE) << "selected";
    EXPECT_EQ(GpiSetBitmap(first, 12345), HBM_ERROR);
    // The unknown handle was refused without disturbing the selection. Selecting the same bitmap
    // again in its own space is allowed and returns it as the previous one.
    EXPECT_EQ(GpiSetBitmap(first, bitmap), bitmap) << "still selected";

    // Blitting from one memory space to the window.
    const POINTL points[] = {{0, 0}, {4, 3}, {0, 0}};
    // GpiBitBlt takes its source from a presentation space and not from a bitmap handle, so it
    // reads whatever bitmap is selected there.
    EXPECT_EQ(GpiBitBlt(canvas.ps(), first, 3, points, ROP_SRCCOPY, BBO_OR), GPI_OK);
    EXPECT_EQ(canvas.pixel(0, 2), red);
    EXPECT_EQ(GpiBitBlt(canvas.ps(), second, 3, points, ROP_SRCCOPY, BBO_OR), GPI_ERROR)
        << "nothing to read in a space without bitmap";

    // Destroying a space releases its bitmap but does not delete it, as the next selection shows.
    EXPECT_TRUE(pm::gpi::destroyWindowPS(first));
    EXPECT_EQ(GpiSetBitmap(second, bitmap), 0u) << "free again once its space is gone";
    EXPECT_EQ(GpiSetBitmap(second, 0), bitmap);
    EXPECT_EQ(GpiDeleteBitmap(bitmap), TRUE);
    // The only remembered handle has just been deleted, so it is dropped here before the
    // destructor would try it again.
    loaded.clear();
    EXPECT_EQ(GpiDeleteBitmap(bitmap), FALSE);
    BITMAPINFOHEADER parameters;
    EXPECT_EQ(GpiQueryBitmapParameters(bitmap, &parameters), FALSE);
    EXPECT_TRUE(pm::gpi::destroyWindowPS(second));
}

TEST_F(Bitmaps, BitBltWithinOneWindowMovesPixels) {
    const HBITMAP bitmap = load(cornersId);
    const POINTL at{0, 0};
    WinDrawBitmap(canvas.ps(), bitmap, nullptr, &at, 0, 0, DBM_NORMAL);
    // Source and target share the pixels from (2, 1) up to (4, 3). The move is by (2, 1): red goes
    // from (0, 2) to (2, 3) and cyan from (3, 0) to (5, 1).
    const POINTL overlapping[] = {{2, 1}, {6, 4}, {0, 0}};
    ASSERT_EQ(GpiBitBlt(canvas.ps(), canvas.ps(), 3, overlapping, ROP_SRCCOPY, BBO_OR), GPI_OK);
    EXPECT_EQ(canvas.pixel(2, 3), red);
    EXPECT_EQ(canvas.pixel(5, 1), cyan);
    EXPECT_EQ(canvas.pixel(0, 2), red) << "the part not covered stays";
}

TEST(PixelArtImages, KeepTransparencyAndScale) {
    const pm::PixelArt icon = art({"R.", ".B"});
    const auto image = pm::gpi::PixelArtImage::render(icon);
    ASSERT_TRUE(image);
    // The format needs an alpha channel, or the transparent pixels could not let the ground show
    // through.
    EXPECT_EQ(cairo_image_surface_get_format(image.get()), CAIRO_FORMAT_ARGB32);
    PixelCanvas canvas(10, 10, 0x00FF00);
    const RECTL target{2, 2, 6, 6};
    ASSERT_TRUE(pm::gpi::PixelArtImage::draw(canvas.ps(), image.get(), target));
    // The 2 x 2 picture fills a target of 4 x 4, so each of its pixels covers 2 x 2: red lies at x
    // 2 to 3 and y 4 to 5, blue at x 4 to 5 and y 2 to 3.
    EXPECT_EQ(canvas.pixel(2, 5), red);
    EXPECT_EQ(canvas.pixel(3, 4), red);
    EXPECT_EQ(canvas.pixel(5, 2), blue);
    EXPECT_EQ(canvas.pixel(5, 5), green) << "transparent";
    EXPECT_EQ(canvas.pixel(2, 2), green);
    EXPECT_EQ(canvas.pixel(6, 2), green);

    // Rows of unequal length or a negative size give an empty image, and draw() reports failure
    // for a missing image or presentation space.
    EXPECT_FALSE(pm::gpi::PixelArtImage::render(art({"R", "RR"})));
    EXPECT_FALSE(pm::gpi::PixelArtImage::render(icon, -1, 2));
    EXPECT_FALSE(pm::gpi::PixelArtImage::draw(canvas.ps(), nullptr, target));
    EXPECT_FALSE(pm::gpi::PixelArtImage::draw(0, image.get(), target));
}
