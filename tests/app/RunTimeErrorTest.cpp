// A run-time error ends the program through the exit hook, which shows it in one box titled
// with the program's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/ExitHook.h"
#include "app/RunTimeError.h"
#include "pm/testing/DialogDriver.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

using ::testing::ExitedWithCode;

class RunTimeErrorTest : public FrameworkTest {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        FrameworkTest::SetUp();
    }

    // Presses the box's only button after telling what it showed; a second box ends the
    // process with a code no test expects.
    void answerTheBoxOnce() {
        user->whenIdle([this] {
            HWND box = driver.activeDialog();
            std::vector<std::string> buttons = driver.buttonTexts(box);
            std::fprintf(stderr, "box caption=[%s] buttons=%zu text=[%s]\n",
                         driver.caption(box).c_str(), buttons.size(),
                         driver.messageText(box).c_str());
            std::fflush(stderr);
            driver.press(box, MBID_OK);
        });
        user->whenIdle([] { std::_Exit(98); });
    }

    pm::testing::DialogDriver driver;
};

// A parent that looks at a leaving child's class: while the child is being destroyed only its
// root part is left, whose className is abstract.
void fail() {
    throw std::runtime_error("broken invariant");
}
void (*volatile failing)() = fail;

class Inquisitive : public TestWindow {
  public:
    using TestWindow::TestWindow;
    void removeChild(WindowObject* child) override {
        std::fprintf(stderr, "the child's class is %s\n", child->className());
        TestWindow::removeChild(child);
    }
};

TEST_F(RunTimeErrorTest, AbstractOperationShowsOneBoxAndEndsWithError211) {
    EXPECT_EXIT(
        {
            ExitHook::install("Quorvane");
            answerTheBoxOnce();
            Inquisitive parent(nullptr, "parent", nullptr);
            delete new TestWindow(&parent, "child", nullptr);
        },
        ExitedWithCode(RunTimeError::abstractCall),
        "^box caption=\\[Quorvane\\] buttons=1 text=\\[Run-time error 211 at 0x[0-9a-f]+ in thread "
        "[0-9]+: "
        "abstract operation called\\]\n$");
}

TEST_F(RunTimeErrorTest, UnhandledExceptionShowsItsTextInTheBox) {
    EXPECT_EXIT(
        {
            ExitHook::install("Quorvane");
            answerTheBoxOnce();
            // An exception that leaves a function which promised not to throw.
            [&]() noexcept { failing(); }();
        },
        ExitedWithCode(RunTimeError::unhandledException),
        "box caption=\\[Quorvane\\] buttons=1 text=\\[Run-time error 217 .*: broken invariant\\]");
}

TEST_F(RunTimeErrorTest, ExitHookShowsNothingWhenNoRunTimeErrorIsRecorded) {
    EXPECT_EXIT(
        {
            ExitHook::install("Quorvane");
            user->whenIdle([] { std::_Exit(98); });
            ExitHook::endProcess(42);
        },
        ExitedWithCode(42), "^$");
}

TEST(ExitStatusTest, ANonzeroCodeNeverEndsTheProcessAsSuccess) {
    const struct {
        int code;
        int status;
    } cases[] = {{0, 0}, {42, 42}, {255, 255}, {256, 255}, {512, 255}, {257, 1}, {-256, 255}};
    for (const auto& c : cases) EXPECT_EQ(ExitHook::exitStatus(c.code), c.status) << c.code;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitHook::endProcess(768), ExitedWithCode(255), "^$");
}

}  // namespace
}  // namespace quorvane::testing
