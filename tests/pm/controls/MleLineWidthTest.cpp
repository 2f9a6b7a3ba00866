// The width of a line kept block by block: after any edit it is the width the line is drawn
// with, measured character by character in the editor's (proportional) font with its tab stops.
#include <string>

#include "pm/controls/MleLineWidth.h"
#include "tests/pm/controls/ControlsFixture.h"

namespace pm::testing {
namespace {

using controls::MleLineWidth;

class MleLineWidthTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        HPS hps = WinGetPS(owner);
        ASSERT_TRUE(metrics.measure(hps));
        WinReleasePS(hps);
        ASSERT_NE(metrics.advance('i'), metrics.advance('W')) << "the font is proportional";
    }
    // The line below a short first one, so that it does not start at the text's start.
    int64_t lineStart() const { return store.lineStart(1); }
    int64_t lineEnd() const { return store.lineEnd(1); }
    int64_t drawnWidth() const {
        return metrics.walk(store, lineStart(), lineEnd(), 0,
                            [](int64_t, unsigned char, int64_t, LONG) { return true; });
    }

    controls::MleMetrics metrics;
    text::TextStore store;
};

// Text with a tab every few characters, so that every edit moves tab stops behind it.
std::string tabbed(size_t length) {
    std::string text;
    while (text.size() < length) text += "Wide\tand iii narrow ";
    text.resize(length);
    return text;
}

TEST_F(MleLineWidthTest, EditsAnywhereKeepTheWidthTheLineIsDrawnWith) {
    ASSERT_TRUE(store.insert(0, "first\n" + tabbed(20000)));
    MleLineWidth width;
    width.measure(metrics, store, lineStart(), lineEnd());
    ASSERT_EQ(width.width(), drawnWidth());

    struct Edit {
        int64_t from;
        int64_t removed;
        std::string inserted;
    };
    const Edit edits[] = {
        {4096, 0, "W"},          // at a block's start
        {4095, 3, "\t"},         // across two blocks
        {0, 1, "iiiiiii"},       // at the line's start
        {20005, 0, "end\tW"},    // at its end
        {100, 9000, ""},         // several whole blocks gone
        {50, 0, tabbed(30000)},  // a long paste in the middle
        {7, 0, "ii"},            // every tab behind shifts by less than a stop
        {0, 41000, "W"},         // nearly all of it
        {1, 0, tabbed(5000)},    // and back beyond a block
        {0, 5013, ""},           // the line emptied
        {0, 0, "\tW"},           // an empty line typed into
    };
    for (const Edit& edit : edits) {
        int64_t from = lineStart() + edit.from;
        ASSERT_TRUE(store.replace(from, from + edit.removed, edit.inserted)) << edit.from;
        width.replace(metrics, store, lineStart(), edit.from, edit.removed,
                      int64_t(edit.inserted.size()));
        EXPECT_EQ(width.length(), lineEnd() - lineStart()) << "after the edit at " << edit.from;
        EXPECT_EQ(width.width(), drawnWidth()) << "after the edit at " << edit.from;
    }
}

}  // namespace
}  // namespace pm::testing
