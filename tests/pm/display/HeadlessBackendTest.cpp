/*
 * Checks the display backend that keeps its screen in memory, so that everything can be read back
 * without a real display. Surfaces are created, stacked, given an image and shown, and
 * composeScreen then merges them into one picture whose pixels are compared with the solid colours
 * of the images. The other tests cover unknown ids and odd sizes, waiting and waking, the pointer,
 * beeps and clipboard kept for tests, and installing a backend for the whole program.
 */
#include "pm/display/HeadlessBackend.h"
#include "tests/support/ArtifactPath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace pm::display {
namespace {

// Counts the events it is handed, so a test can show that a wait ended without any input.
class NoInput : public InputSink {
  public:
    void deliver(const InputEvent&) override { ++count; }
    int count = 0;
};

CairoSurfacePtr solidImage(int width, int height, std::uint32_t rgb,
                           cairo_format_t format = CAIRO_FORMAT_RGB24) {
    CairoSurfacePtr image(cairo_image_surface_create(format, width, height));
    cairo_t* cr = cairo_create(image.get());
    // Cairo takes each channel from 0 to 1, so 0xFF0000 becomes 1, 0, 0. Full or empty channels
    // come back exactly, which the comparisons rely on.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return image;
}

// Reads raw image memory, so pending drawing is flushed first and rows are stepped by the stride,
// which may be more than 4 bytes times the width. Both formats used here have 4-byte pixels; the
// mask drops the top byte, which is alpha in one and unused in the other. The point must lie
// inside the image.
std::uint32_t pixelAt(cairo_surface_t* image, int x, int y) {
    cairo_surface_flush(image);
    const unsigned char* row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    return pixel & 0xFFFFFF;
}

constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t blue = 0x0000FF;
constexpr std::uint32_t green = 0x00FF00;

// Three surfaces: 1 (red) under 2 (blue), overlapping at (150..199, 150..199); 3 (green) hidden.
class HeadlessComposition : public ::testing::Test {
  protected:
    void SetUp() override {
        screen.surfaceCreated(1, {100, 100, 100, 100});
        screen.surfaceCreated(2, {150, 150, 100, 100});
        screen.surfaceCreated(3, {0, 0, 400, 400});
        // The list runs from the top down. Surface 3 is named first and covers the most, so it
        // would hide the others if it were shown.
        screen.stackingChanged({3, 2, 1});
        screen.present(1, redImage.get(), nullptr);
        screen.present(2, blueImage.get(), nullptr);
        screen.present(3, greenImage.get(), nullptr);
        screen.surfaceShown(1, true);
        screen.surfaceShown(2, true);
    }

    // Composes the whole screen anew on each call, so it sees every change made just before.
    std::uint32_t composedAt(int x, int y) {
        CairoSurfacePtr composed = screen.composeScreen();
        return pixelAt(composed.get(), x, y);
    }

    HeadlessBackend screen{640, 480};
    CairoSurfacePtr redImage = solidImage(100, 100, red);
    // The one image with an alpha channel, so both formats take part in the composition.
    CairoSurfacePtr blueImage = solidImage(100, 100, blue, CAIRO_FORMAT_ARGB32);
    CairoSurfacePtr greenImage = solidImage(400, 400, green);
};

TEST_F(HeadlessComposition, UpperSurfaceWinsAndHiddenOneDoesNotShow) {
    CairoSurfacePtr composed = screen.composeScreen();
    EXPECT_EQ(cairo_image_surface_get_width(composed.get()), 640);
    EXPECT_EQ(cairo_image_surface_get_height(composed.get()), 480);
    EXPECT_EQ(pixelAt(composed.get(), 120, 120), red);
    EXPECT_EQ(pixelAt(composed.get(), 175, 175), blue);  // overlap: the upper one
    // Surface 2 covers 150 to 249 in both directions: 240 is inside it, and 250, checked last, is
    // the first pixel past it.
    EXPECT_EQ(pixelAt(composed.get(), 240, 240), blue);
    EXPECT_EQ(pixelAt(composed.get(), 99, 99), HeadlessBackend::desktopRgb);
    EXPECT_EQ(pixelAt(composed.get(), 10, 10), HeadlessBackend::desktopRgb);  // 3 is hidden
    EXPECT_EQ(pixelAt(composed.get(), 250, 250), HeadlessBackend::desktopRgb);
}

TEST_F(HeadlessComposition, RestackingAndShowingChangeWhatIsSeen) {
    screen.stackingChanged({1, 2});  // 3 was not named: it goes below the named ones
    EXPECT_EQ(screen.stacking(), (std::vector<SurfaceId>{1, 2, 3}));
    EXPECT_EQ(composedAt(175, 175), red);

    // Surface 3 is at the bottom now, so it shows where nothing covers it and leaves the overlap
    // red.
    screen.surfaceShown(3, true);
    EXPECT_EQ(composedAt(10, 10), green);
    EXPECT_EQ(composedAt(175, 175), red);

    screen.surfaceShown(1, false);
    EXPECT_EQ(composedAt(175, 175), blue);
    // Destroying takes the surface out of the stacking too, so what lies under it shows through.
    screen.surfaceDestroyed(2);
    EXPECT_EQ(composedAt(175, 175), green);
    EXPECT_EQ(screen.stacking(), (std::vector<SurfaceId>{1, 3}));
}

TEST_F(HeadlessComposition, MovedSurfaceShowsOnlyWhatItsImageHolds) {
    // The rectangle spans 300 to 499 across and 300 to 349 down, the image is 100 by 100. What
    // shows is what both cover: 300 to 399 across, 300 to 349 down.
    screen.surfaceMoved(1, {300, 300, 200, 50});  // wider than its image, lower than it
    EXPECT_EQ(composedAt(320, 320), red);
    EXPECT_EQ(composedAt(420, 320), HeadlessBackend::desktopRgb);  // beyond the image
    EXPECT_EQ(composedAt(320, 360), HeadlessBackend::desktopRgb);  // beyond the rectangle
    EXPECT_EQ(composedAt(120, 120), HeadlessBackend::desktopRgb);  // the old place
}

TEST_F(HeadlessComposition, PresentKeepsTheImageAndRecordsDamage) {
    cairo_region_t* damage = cairo_region_create();
    cairo_rectangle_int_t part{10, 20, 5, 6};
    cairo_region_union_rectangle(damage, &part);
    screen.present(1, redImage.get(), damage);
    cairo_region_destroy(damage);
    redImage.reset();  // the backend's own reference keeps the image alive

    // SetUp presented this surface once already, which makes this the second time.
    EXPECT_EQ(screen.presentCount(1), 2u);
    ASSERT_TRUE(screen.lastDamage(1));
    // Damage is counted from the surface's own corner: x stays 10 and does not become 110, though
    // the surface lies at 100.
    EXPECT_EQ(screen.lastDamage(1)->x, 10);
    EXPECT_EQ(screen.lastDamage(1)->height, 6);
    EXPECT_EQ(composedAt(120, 120), red);
}

TEST_F(HeadlessComposition, ScreenshotIsAPngOfTheComposedScreen) {
    std::string path = pm::testing::artifactPath("headless-composition.png");
    // A picture left by an earlier run must not pass for the one saved now.
    std::filesystem::remove(path);
    ASSERT_TRUE(screen.saveScreenshot(path));

    CairoSurfacePtr loaded(cairo_image_surface_create_from_png(path.c_str()));
    ASSERT_EQ(cairo_surface_status(loaded.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(loaded.get()), 640);
    EXPECT_EQ(pixelAt(loaded.get(), 175, 175), blue);
    EXPECT_EQ(pixelAt(loaded.get(), 120, 120), red);

    // A directory that does not exist makes the saving fail, which is reported by the return
    // value.
    EXPECT_FALSE(screen.saveScreenshot("/nonexistent-dir/screen.png"));
}

TEST(HeadlessBackend, UnknownSurfacesAndBadArgumentsAreIgnored) {
    // A width or height below 1 is raised to 1.
    HeadlessBackend screen(0, -5);
    EXPECT_EQ(screen.screenWidth(), 1);
    EXPECT_EQ(screen.screenHeight(), 1);
    CairoSurfacePtr image = solidImage(4, 4, red);
    // Surface 7 was never created, so none of these calls may bring it into being, naming it in a
    // stacking included.
    screen.surfaceMoved(7, {0, 0, 1, 1});
    screen.surfaceShown(7, true);
    screen.present(7, image.get(), nullptr);
    screen.present(7, nullptr, nullptr);
    screen.surfaceDestroyed(7);
    screen.stackingChanged({7, 7});
    EXPECT_FALSE(screen.surfaceRect(7));
    EXPECT_TRUE(screen.stacking().empty());

    screen.surfaceCreated(8, {5, 5, -3, 2});
    // An id named twice counts once and an unknown one is dropped, so 8, 9, 8 leaves just 8. The
    // negative width given above became 0.
    screen.stackingChanged({8, 9, 8});
    EXPECT_EQ(screen.surfaceRect(8)->width, 0);
    EXPECT_EQ(screen.stacking(), std::vector<SurfaceId>{8});
}

TEST(HeadlessBackend, WaitEndsOnWakeFromAnotherThreadOrOnTimeout) {
    HeadlessBackend screen;
    NoInput sink;
    auto start = std::chrono::steady_clock::now();
    // Nothing wakes this wait, so it has to last the full 20 milliseconds.
    screen.waitForInput(20, sink);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));

    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        screen.wake();
    });
    screen.waitForInput(-1, sink);  // would hang without the wake
    waker.join();

    screen.wake();  // a wake before the wait is not lost
    screen.waitForInput(-1, sink);
    // Neither the timeout nor the wakes delivered an event.
    EXPECT_EQ(sink.count, 0);
}

TEST(HeadlessBackend, KeepsPointerBeepsAndClipboardForTests) {
    HeadlessBackend screen;
    // Both start at a value that was not set, so 33 and 44 can only have come from the call.
    int x = -1, y = -1;
    screen.setPointerPosition(33, 44);
    ASSERT_TRUE(screen.pointerPosition(x, y));
    EXPECT_EQ(x, 33);
    EXPECT_EQ(y, 44);

    screen.beep(440, 100);
    screen.beep(880, 50);
    ASSERT_EQ(screen.beeps().size(), 2u);
    EXPECT_EQ(screen.beeps()[1].frequencyHz, 880u);
    EXPECT_EQ(screen.beeps()[1].durationMs, 50u);

    std::string failure;
    // The literal is split because a hex escape takes in all hex digits that follow it: the e
    // would be read as part of \x9F.
    EXPECT_TRUE(
        screen.setClipboardText("Gr\xC3\xBC\xC3\x9F"
                                "e\n",
                                failure));
    // The text is 8 bytes long: two letters, two characters of 2 bytes each, the e and the line
    // end. A limit of 8 just takes it, the 7 tried below is one short.
    std::shared_ptr<ClipboardFetch> fetch = screen.fetchClipboardText(8);
    ASSERT_TRUE(fetch->finished());
    EXPECT_EQ(fetch->takeText(failure),
              "Gr\xC3\xBC\xC3\x9F"
              "e\n");
    fetch = screen.fetchClipboardText(7);
    EXPECT_EQ(fetch->takeText(failure), std::nullopt);
    EXPECT_EQ(failure, ClipboardFetch::tooLarge);
}

TEST(DisplayBackendInstall, HeadlessByDefaultAndReplaceable) {
    // Installing null brings back a headless backend of the default size. The last call does so
    // again, so the 800 by 600 one does not stay for tests that run later.
    installBackend(nullptr);
    EXPECT_EQ(backend().screenWidth(), HeadlessBackend::defaultWidth);
    EXPECT_EQ(backend().screenHeight(), HeadlessBackend::defaultHeight);
    installBackend(std::make_unique<HeadlessBackend>(800, 600));
    EXPECT_EQ(backend().screenWidth(), 800);
    installBackend(nullptr);
    EXPECT_EQ(backend().screenWidth(), HeadlessBackend::defaultWidth);
}

}  // namespace
}  // namespace pm::display
