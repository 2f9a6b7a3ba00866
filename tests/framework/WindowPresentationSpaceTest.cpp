// The scoped presentation space: a space of its own is released with the scope, a lent one is
// left to its lender, and no window gives no space.
#include <gtest/gtest.h>

#include "framework/WindowPresentationSpace.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

using WindowPresentationSpaceTest = FrameworkTest;

// A released space is gone: releasing it once more is refused.
TEST_F(WindowPresentationSpaceTest, ASpaceOfItsOwnIsReleasedWithTheScope) {
    HPS held = 0;
    {
        const WindowPresentationSpace space(app->main()->handle());
        held = space.get();
        ASSERT_NE(held, 0u);
    }
    EXPECT_FALSE(WinReleasePS(held));
}

TEST_F(WindowPresentationSpaceTest, ALentSpaceIsUsedAndLeftToItsLender) {
    const HPS lent = WinGetPS(app->main()->handle());
    ASSERT_NE(lent, 0u);
    {
        const WindowPresentationSpace space(app->main()->handle(), lent);
        EXPECT_EQ(space.get(), lent);
    }
    EXPECT_TRUE(WinReleasePS(lent));
}

TEST_F(WindowPresentationSpaceTest, NoWindowGivesNoSpace) {
    const WindowPresentationSpace space(0);
    EXPECT_EQ(space.get(), 0u);
}

}  // namespace
}  // namespace quorvane::testing
