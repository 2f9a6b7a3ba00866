// The program entry: the framework's start-up step, the exit hook, one static application that
// runs its loop, shuts down and ends the process with 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <new>

#include "app/ProgramEntry.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

// Without an allocation handler, new (std::nothrow) answers none at once when memory is short.
TEST(FrameworkStartupTest, ClearsTheObjectBeingCreatedAndLeavesNoAllocationHandler) {
    TestWindow object(nullptr, "object", nullptr);
    setCreatingObject(&object);
    std::set_new_handler([] { std::abort(); });
    startFramework();
    EXPECT_EQ(creatingObject(), nullptr);
    EXPECT_EQ(std::get_new_handler(), nullptr);
}

// An application whose user closes the main window as soon as it shows.
class ShortLivedApplication : public TestApplication {
  public:
    explicit ShortLivedApplication(PCSZ /*name*/) {}
    void initApplication() override {
        user_ = std::make_unique<pm::testing::ScriptedUser>(ThreadAnchor::anchorBlock());
        user_->whenIdle([this] { WinPostMsg(mainWindow()->handle(), WM_CLOSE, nullptr, nullptr); });
    }
    void destroy() override {
        TestApplication::destroy();
        std::fprintf(stderr, "shut down: quitting=%d main window=%p\n", int(quitting()),
                     static_cast<void*>(mainWindow()));
    }

  private:
    std::unique_ptr<pm::testing::ScriptedUser> user_;
};

TEST(ProgramEntryTest, RunsTheApplicationAndEndsWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(runProgram<ShortLivedApplication>("Quorvane")),
                ::testing::ExitedWithCode(0), "^shut down: quitting=1 main window=\\(nil\\)\n");
}

}  // namespace
}  // namespace quorvane::testing
