// The SDL backend inside the test process; needs a display (the end-to-end test under Xvfb drives
// it from outside with real input).
#include "pm/display/SdlBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace pm::display {
namespace {

// The waits below must be given a sink, but no test looks at the events, so whatever the display
// reports is dropped here.
class NoInput : public InputSink {
  public:
    void deliver(const InputEvent&) override {}
};

class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
        // Without a session bus, opening the display would start one that outlives the test.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 0);
        std::string error;
        display = SdlBackend::open(error);
        // A failed assertion or a skip in SetUp keeps the test body from running, so the tests use
        // `display` without a null check.
        ASSERT_TRUE(display) << error;
    }

    // Each test gets a fresh fixture, so this display is gone before the next SetUp asks for one.
    std::unique_ptr<SdlBackend> display;
    NoInput sink;
};

TEST_F(SdlBackendTest, OnlyOneDisplayAtATime) {
    std::string error;
    EXPECT_FALSE(SdlBackend::open(error));
    EXPECT_FALSE(error.empty());
    EXPECT_GT(display->screenWidth(), 0);
    EXPECT_GT(display->screenHeight(), 0);
}

TEST_F(SdlBackendTest, WakeFromAnotherThreadEndsAnUnlimitedWait) {
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        display->wake();
    });
    display->waitForInput(-1, sink);  // would hang without the wake
    waker.join();
}

TEST_F(SdlBackendTest, EveryWakeEndsTheWaitAfterIt) {
    for (int round = 0; round < 3; ++round) {
        // The wake may come before the wait or during it. A lost one would cost the full 5 seconds
        // and break the 2 second bound.
        std::thread waker([&] { display->wake(); });
        auto start = std::chrono::steady_clock::now();
        display->waitForInput(5000, sink);
        waker.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << round;
    }
}

TEST_F(SdlBackendTest, WakesBeforeAWaitEndOnlyThatWait) {
    std::thread waker([&] {
        for (int i = 0; i < 100; ++i) display->wake();
    });
    // Joining first puts all 100 wakes ahead of the first wait, which must use them up together.
    // One left over would end the 40 ms wait at once; the bound of 30 ms leaves room for coarse
    // timers.
    waker.join();
    display->waitForInput(-1, sink);
    auto start = std::chrono::steady_clock::now();
    display->waitForInput(40, sink);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST_F(SdlBackendTest, UnknownSurfacesEmptySizesAndForeignImagesAreHarmless) {
    CairoSurfacePtr a8(cairo_image_surface_create(CAIRO_FORMAT_A8, 10, 10));
    display->surfaceMoved(9, {0, 0, 10, 10});
    display->surfaceShown(9, true);
    display->present(9, a8.get(), nullptr);
    display->surfaceDestroyed(9);

    display->surfaceCreated(1, {10, 10, 0, 0});
    display->surfaceShown(1, true);  // stays hidden: nothing to show
    display->present(1, nullptr, nullptr);
    display->present(1, a8.get(), nullptr);
    // This order names surface 5, which was never created, and surface 1 twice.
    display->stackingChanged({5, 1, 1});
    display->surfaceMoved(1, {20, 20, 30, 30});
    CairoSurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 30));
    display->present(1, image.get(), nullptr);
    display->waitForInput(0, sink);
    display->surfaceDestroyed(1);
}

TEST_F(SdlBackendTest, ClipboardKeepsUtf8Text) {
    std::string failure;
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the e is one.
    EXPECT_TRUE(
        display->setClipboardText("Gr\xC3\xBC\xC3\x9F"
                                  "e\nzwei",
                                  failure));
    std::shared_ptr<ClipboardFetch> fetch = display->fetchClipboardText(1000);
    ASSERT_TRUE(fetch->waitFor(std::chrono::seconds(10)));
    EXPECT_EQ(fetch->takeText(failure),
              "Gr\xC3\xBC\xC3\x9F"
              "e\nzwei");
}

}  // namespace
}  // namespace pm::display
