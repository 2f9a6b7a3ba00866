// The nine tool bar bitmaps and the two icons: their size and colours, and a screenshot of the
// bitmaps side by side, loaded by identifier and drawn through the graphics layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "main/resources/EditorResources.h"
#include "main/resources/ResourceIds.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/pm.h"
#include "tests/main/ResourceFixture.h"
#include "tests/support/ArtifactPath.h"

namespace {

const pm::BitmapTemplate* bitmapNumber(ULONG id) {
    return pm::core::ResourceRegistry::instance().find<pm::BitmapTemplate>(0, id);
}

constexpr LONG scale = 4;  // screen pixels per bitmap pixel, so that the picture can be read
constexpr LONG cell = 20 * scale;
constexpr LONG gap = 8;

// The platform's colour index of a 16-colour RGB value, or CLR_ERROR.
LONG colourIndex(HPS hps, std::uint32_t rgb) {
    for (LONG index = CLR_WHITE; index <= CLR_PALEGRAY; ++index) {
        if (GpiQueryRGBColor(hps, 0, index) == LONG(rgb)) return index;
    }
    return CLR_ERROR;
}

// Each bitmap is loaded by its identifier through the platform, scaled up so that the picture
// can be read, and drawn beside the one before.
MRESULT canvasProcedure(HWND hwnd, ULONG msg, MPARAM param1, MPARAM param2) {
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, param1, param2);
    RECTL update{};
    HPS hps = WinBeginPaint(hwnd, 0, &update);
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, CLR_DARKGRAY);
    for (ULONG n = 0; n < 9; ++n) {
        HBITMAP bitmap = GpiLoadBitmap(hps, 0, resource::firstBitmap + n, cell, cell);
        POINTL corner{LONG(n) * (cell + gap), 0};
        WinDrawBitmap(hps, bitmap, nullptr, &corner, 0, 0, DBM_NORMAL);
        GpiDeleteBitmap(bitmap);
    }
    WinEndPaint(hps);
    return nullptr;
}

class ToolBarBitmapsTest : public ResourceTest {};

void expectSizeAndColours(const pm::PixelArt& art, size_t size, const std::string& what) {
    ASSERT_EQ(art.rows.size(), size) << what;
    for (const std::string& row : art.rows) {
        EXPECT_EQ(row.size(), size) << what;
        for (char letter : row)
            EXPECT_TRUE(art.colors.count(letter)) << what << " letter " << letter;
    }
}

// Of the 76 pixels along the edge of a 20 x 20 picture, those in the background colour.
int lightGreyBorderPixels(const pm::PixelArt& art) {
    int count = 0;
    for (size_t row = 0; row < 20; ++row) {
        for (size_t column = 0; column < 20; ++column) {
            bool edge = row == 0 || row == 19 || column == 0 || column == 19;
            count += edge && art.colors.at(art.rows[row][column]) == 0xCCCCCC;
        }
    }
    return count;
}

TEST_F(ToolBarBitmapsTest, NineBitmapsOf20By20In16ColoursOnLightGrey) {
    HPS hps = WinGetPS(HWND_DESKTOP);
    for (ULONG n = 0; n < 9; ++n) {
        const pm::BitmapTemplate* bitmap = bitmapNumber(resource::firstBitmap + n);
        ASSERT_NE(bitmap, nullptr) << "bitmap " << 100 + n;
        std::string what = "bitmap " + std::to_string(100 + n);
        expectSizeAndColours(bitmap->picture, 20, what);
        for (const auto& [letter, rgb] : bitmap->picture.colors) {
            EXPECT_NE(colourIndex(hps, rgb), CLR_ERROR) << what << " colour of " << letter;
        }
        EXPECT_GT(lightGreyBorderPixels(bitmap->picture), 76 / 2)
            << what << " stands on light grey";
    }
    WinReleasePS(hps);
    EXPECT_EQ(bitmapNumber(resource::firstBitmap + 9), nullptr);
}

TEST_F(ToolBarBitmapsTest, TwoIconsOf32By32) {
    for (ULONG id : {resource::mainWindow, resource::fileWindowIcon}) {
        const auto* icon = pm::core::ResourceRegistry::instance().find<pm::IconTemplate>(0, id);
        ASSERT_NE(icon, nullptr) << "icon " << id;
        expectSizeAndColours(icon->picture, 32, "icon " + std::to_string(id));
        EXPECT_NE(WinLoadPointer(HWND_DESKTOP, 0, id), 0u);
    }
}

TEST_F(ToolBarBitmapsTest, ScreenshotShowsTheNineBitmapsSideBySide) {
    ASSERT_TRUE(WinRegisterClass(hab, "Test Canvas", canvasProcedure, 0, 0));
    LONG width = 9 * cell + 8 * gap;
    // A screen just large enough, so that the picture shows the bitmaps and nothing else.
    user.reset();
    user = std::make_unique<pm::testing::ScriptedUser>(hab, width, cell);
    HWND canvas = WinCreateWindow(HWND_DESKTOP, "Test Canvas", "", WS_VISIBLE, 0, 0, width, cell, 0,
                                  HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(canvas, 0u);
    user->runUntilIdle();
    std::string path = pm::testing::artifactPath("toolbar-bitmaps.png");
    EXPECT_TRUE(user->saveScreenshot(path)) << path;

    // A pixel of each picture where the drawing says what it is, rows counted from the top.
    struct Probe {
        ULONG bitmap;
        LONG column, row;
        std::uint32_t rgb;
    };
    for (Probe probe :
         {Probe{100, 8, 10, 0xFFFFFF}, Probe{100, 0, 0, 0xCCCCCC}, Probe{101, 4, 5, 0x808080},
          Probe{103, 4, 13, 0xFF0000}, Probe{106, 5, 9, 0x00FF00}, Probe{108, 10, 3, 0x0000FF}}) {
        LONG left = LONG(probe.bitmap - 100) * (cell + gap);
        LONG x = left + probe.column * scale + scale / 2, y = (19 - probe.row) * scale + scale / 2;
        EXPECT_EQ(user->pixel(canvas, x, y), probe.rgb) << "bitmap " << probe.bitmap;
    }
    WinDestroyWindow(canvas);
}

}  // namespace
