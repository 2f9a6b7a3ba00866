// Numbered framework errors: fatal codes beep and end the program; the others ask in a box
// whose No ends the program with the code. Ending the process is watched with death tests, in
// which a step of the scripted user answers the box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "main/resources/EditorResources.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/display/HeadlessBackend.h"
#include "pm/testing/DialogDriver.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

using pm::testing::DialogDriver;
using ::testing::ExitedWithCode;

// A headless screen that also tells the test's error output of every beep, so that a death
// test, whose process ends without a word, can still be heard.
class AudibleScreen : public pm::display::DisplayBackend {
  public:
    // Every override here except beep hands its arguments on to the wrapped headless screen, so
    // windows, input and the clipboard behave as they do on that screen. An operation added to the
    // backend needs the same forwarding.
    int screenWidth() const override { return screen_.screenWidth(); }
    int screenHeight() const override { return screen_.screenHeight(); }
    void surfaceCreated(pm::display::SurfaceId id, const pm::display::ScreenRect& rect) override {
        screen_.surfaceCreated(id, rect);
    }
    void surfaceMoved(pm::display::SurfaceId id, const pm::display::ScreenRect& rect) override {
        screen_.surfaceMoved(id, rect);
    }
    void surfaceShown(pm::display::SurfaceId id, bool visible) override {
        screen_.surfaceShown(id, visible);
    }
    void surfaceDestroyed(pm::display::SurfaceId id) override { screen_.surfaceDestroyed(id); }
    void stackingChanged(const std::vector<pm::display::SurfaceId>& order) override {
        screen_.stackingChanged(order);
    }
    void surfaceActivated(pm::display::SurfaceId id) override { screen_.surfaceActivated(id); }
    void present(pm::display::SurfaceId id, cairo_surface_t* image,
                 const cairo_region_t* damage) override {
        screen_.present(id, image, damage);
    }
    void waitForInput(int timeoutMs, pm::display::InputSink& sink) override {
        screen_.waitForInput(timeoutMs, sink);
    }
    void wake() override { screen_.wake(); }
    bool pointerPosition(int& x, int& y) const override { return screen_.pointerPosition(x, y); }
    // The beep is not passed on to the wrapped screen; the line written here is its only trace.
    // The fatal code test matches that line exactly, so its wording and the pattern there must
    // change together.
    void beep(unsigned frequencyHz, unsigned durationMs) override {
        std::fprintf(stderr, "beep %u Hz %u ms\n", frequencyHz, durationMs);
        std::fflush(stderr);
    }
    bool setClipboardText(std::string utf8, std::string& failure) override {
        return screen_.setClipboardText(std::move(utf8), failure);
    }
    std::shared_ptr<pm::display::ClipboardFetch> fetchClipboardText(std::size_t largest) override {
        return screen_.fetchClipboardText(largest);
    }
    bool clipboardHasText() override { return screen_.clipboardHasText(); }

  private:
    pm::display::HeadlessBackend screen_;
};

class ErrorReportTest : public FrameworkTest {
  protected:
    // Runs once for the suite, before its first test, so the registered strings are shared: a test
    // that removes one has to put it back.
    static void SetUpTestSuite() { registerEditorResources(Application::programModule); }

    void SetUp() override {
        // In this style a death test's child process starts the test program afresh and runs the
        // one test from its beginning, with its own fixture, up to the statement that should exit.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        FrameworkTest::SetUp();
    }

    // Answers the next box with the button, after writing what it showed to the error output.
    void answerNextBox(ULONG button) {
        // Has to be called before reportError, which does not return until its box is answered;
        // the queued step runs while the box is waiting. The button is captured by value because
        // this function has returned by then.
        user->whenIdle([this, button] {
            HWND box = driver.activeDialog();
            // Written before the press, since answering No ends the process and nothing after it
            // would reach the error output.
            std::fprintf(stderr, "box caption=[%s] text=[%s]\n", driver.caption(box).c_str(),
                         driver.messageText(box).c_str());
            std::fflush(stderr);
            driver.press(box, USHORT(button));
        });
    }

    // A second box, or a box where none belongs, ends the process with a code no test expects.
    void noFurtherBox() {
        // Queued after answerNextBox, this step gets its turn only if the program is still waiting
        // for input once the first box is answered. _Exit leaves at once without running exit
        // handlers, so 99 arrives unchanged.
        user->whenIdle([] {
            std::fprintf(stderr, "an unexpected box\n");
            std::fflush(stderr);
            std::_Exit(99);
        });
    }

    DialogDriver driver;
};

// After an error the user chose to survive, code 0 keeps that error's code, asks nothing and
// makes no sound.
TEST_F(ErrorReportTest, CodeZeroDoesNothingAtAll) {
    answerNextBox(MBID_YES);
    app->reportError(301);
    ASSERT_EQ(app->exitCode(), 301);
    // Counted after the first error, so that only a beep from the call with code 0 can make a
    // difference.
    const size_t beeps = user->beepCount();
    app->reportError(0);
    EXPECT_EQ(app->exitCode(), 301);
    EXPECT_EQ(driver.messageBoxes().size(), 1u);
    EXPECT_EQ(user->beepCount(), beeps);
}

// Without string 99 the message still ends with the program's own "! Continue?".
TEST_F(ErrorReportTest, TheSuffixFallsBackToItsFixedTextWithoutItsString) {
    auto& resources = pm::core::ResourceRegistry::instance();
    ASSERT_TRUE(resources.remove<std::string>(Application::programModule, 99));
    answerNextBox(MBID_YES);
    app->reportError(301);
    // Put back before the assertions: the registry outlives this test, and a failing ASSERT
    // returns early, which would leave later tests without string 99.
    registerEditorResources(Application::programModule);
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    EXPECT_EQ(driver.messageBoxes()[0].text, "Window not initialized! Continue?");
}

TEST_F(ErrorReportTest, FatalCodeBeepsAndEndsWithTheCodeWithoutABox) {
    // The statement runs in the child process alone, so the audible screen never replaces the one
    // of the parent. The pattern is anchored at both ends: a line about a box before or after the
    // beep fails the test.
    EXPECT_EXIT(
        {
            noFurtherBox();
            pm::display::installBackend(std::make_unique<AudibleScreen>());
            app->reportError(150);
        },
        ExitedWithCode(150), "^beep 1000 Hz 1000 ms\n$");
}

struct BoxCase {
    LONG code;
    const char* caption;
    const char* text;
};

class ErrorBoxTest : public ErrorReportTest, public ::testing::WithParamInterface<BoxCase> {
  protected:
    // This hides the base fixture's function of the same name, so it has to call that one itself
    // to get the editor's strings. String 500 is added for the row that has a text but no caption
    // of its own.
    static void SetUpTestSuite() {
        ErrorReportTest::SetUpTestSuite();
        pm::core::ResourceRegistry::instance().add<std::string>(Application::programModule, 500,
                                                                "Disk full");
    }
};

// Builds the pattern for the line answerNextBox writes. "Disk full! Continue?" becomes "Disk full!
// Continue\?", so the question mark is matched as itself. A row whose text holds another pattern
// character, such as * or +, needs it added to the list below.
std::string boxLine(const BoxCase& row) {
    auto escaped = [](std::string text) {
        std::string out;
        for (char c : text) {
            if (std::string("?.()[]").find(c) != std::string::npos) out += '\\';
            out += c;
        }
        return out;
    };
    return "box caption=\\[" + escaped(row.caption) + "\\] text=\\[" + escaped(row.text) + "\\]";
}

TEST_P(ErrorBoxTest, NoEndsTheProgramWithTheCode) {
    const BoxCase& row = GetParam();
    EXPECT_EXIT(
        {
            answerNextBox(MBID_NO);
            noFurtherBox();
            app->reportError(row.code);
        },
        // The system keeps the low eight bits of an exit status: 301 ends as 45.
        ExitedWithCode(row.code & 0xFF), boxLine(row));
}

TEST_P(ErrorBoxTest, YesReturnsAndKeepsTheCode) {
    const BoxCase& row = GetParam();
    answerNextBox(MBID_YES);
    app->reportError(row.code);
    // Within the process the code is kept whole: 301 stays 301 here, though as an exit status it
    // would be 45.
    EXPECT_EQ(app->exitCode(), row.code);
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    const auto& shown = driver.messageBoxes().front();
    EXPECT_EQ(shown.caption, row.caption);
    EXPECT_EQ(shown.text, row.text);
    EXPECT_EQ(shown.style, MB_YESNO | MB_ERROR | MB_MOVEABLE);
    EXPECT_EQ(shown.owner, HWND_DESKTOP);
    EXPECT_EQ(shown.answer, MBID_YES);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorBoxTest,
    ::testing::Values(BoxCase{200, "Mainwindow Error", "Mainwindow creation error! Continue?"},
                      BoxCase{201, "Mainwindow Error", "Mainwindow not initialized! Continue?"},
                      BoxCase{301, "Window Error", "Window not initialized! Continue?"},
                      BoxCase{302, "Window Error", "Clientwindow not initialized! Continue?"},
                      BoxCase{400, "Help Error", "Help not initialized! Continue?"},
                      BoxCase{500, "Unknown Error", "Disk full! Continue?"},
                      BoxCase{250, "Unknown Error", "Unknown Error! Continue?"}),
    [](const ::testing::TestParamInfo<BoxCase>& info) {
        // Test names must be unique and made of letters, digits or underscores, so two rows cannot
        // share a code.
        return "Code" + std::to_string(info.param.code);
    });

TEST_F(ErrorReportTest, LongMessageIsCutAt179CharactersBeforeTheSuffix) {
    std::string long_(300, 'x');
    // The repeating alphabet makes a cut at the wrong place visible: the last character kept, at
    // index 178, is 'w', and the next would be 'x'.
    for (size_t i = 0; i < long_.size(); ++i) long_[i] = char('a' + i % 26);
    pm::core::ResourceRegistry::instance().add(Application::programModule, 399, long_);
    answerNextBox(MBID_YES);
    app->reportError(399);
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    EXPECT_EQ(driver.messageBoxes()[0].text, long_.substr(0, 179) + "! Continue?");
    EXPECT_EQ(driver.messageBoxes()[0].caption, "Window Error");
}

TEST_F(ErrorReportTest, LoadStringLeavesAnEmptyTextOrTheBufferUntouched) {
    char buffer[16] = "unchanged";
    EXPECT_EQ(app->loadString(12345, buffer, 0), 0);
    EXPECT_STREQ(buffer, "unchanged") << "capacity 0 does not touch the buffer";
    EXPECT_EQ(app->loadString(12345, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "") << "a failed load leaves an empty text";
    EXPECT_EQ(app->loadString(1001, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, " Windows");
    // Capacity 5 leaves room for four characters and the terminating zero; the result counts the
    // characters alone.
    EXPECT_EQ(app->loadString(1, buffer, 5), 4);
    EXPECT_STREQ(buffer, "Main");
}

}  // namespace
}  // namespace quorvane::testing
