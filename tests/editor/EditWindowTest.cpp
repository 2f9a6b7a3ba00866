// The edit window: its editor client, the search commands, Search again and the report of a
// search that found nothing.
#include <gtest/gtest.h>

#include "tests/editor/EditWindowFixture.h"

namespace quorvane::testing {
namespace {

TEST_F(EditWindowTest, TheEditorIsTheFocusedClientWithBothScrollBars) {
    ASSERT_NE(window().editor(), nullptr);
    EXPECT_EQ(window().editor(), window().getClient());
    EXPECT_EQ(WinWindowFromID(window().handle(), FID_CLIENT), editorHandle());
    ULONG style = WinQueryWindowULong(editorHandle(), QWL_STYLE);
    EXPECT_EQ(style & (MLS_HSCROLL | MLS_VSCROLL), MLS_HSCROLL | MLS_VSCROLL);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), editorHandle());
}

}  // namespace
}  // namespace quorvane::testing
