// What a group box paints of its inside: the rectangle less every hole, as parts that neither
// overlap a hole nor each other, and that together cover all the rest.
#include <gtest/gtest.h>

#include <vector>

#include "pm/controls/UncoveredArea.h"
#include "pm/pmwin.h"

namespace pm::controls {
namespace {

// Adds up width times height, so a spot covered by two parts counts twice. The sum equals the
// covered area only if the parts are disjoint, which the test checks separately.
LONG areaOf(const std::vector<RECTL>& parts) {
    LONG total = 0;
    for (const RECTL& p : parts) total += (p.xRight - p.xLeft) * (p.yTop - p.yBottom);
    return total;
}

// Rectangles that merely share an edge have an empty intersection and do not count as overlapping,
// so parts may touch each other and the hole.
bool overlaps(const RECTL& a, const RECTL& b) {
    RECTL common{};
    return WinIntersectRect(0, &common, &a, &b) != FALSE;
}

TEST(UncoveredAreaTest, TakesEachHoleOutAndKeepsTheRest) {
    const RECTL area{0, 0, 10, 10};
    struct Case {
        const char* name;
        RECTL hole;
        LONG left;
    };
    // Only the piece of a hole within the area is subtracted: {-5, 2, 4, 8} is clipped to x 0..4
    // and y 2..8, which takes 4 * 6 = 24 from 100.
    const Case cases[] = {
        {"inside", {3, 3, 7, 7}, 100 - 16},
        {"over the left edge", {-5, 2, 4, 8}, 100 - 24},
        {"touching the right edge from outside", {10, 0, 15, 10}, 100},
        {"touching the top edge from outside", {0, 10, 10, 12}, 100},
        {"empty", {5, 5, 5, 9}, 100},
        {"covering everything", {-1, -1, 11, 11}, 0},
    };
    for (const Case& c : cases) {
        UncoveredArea inside(area);
        inside.remove(c.hole);
        EXPECT_EQ(areaOf(inside.parts()), c.left) << c.name;
        for (std::size_t i = 0; i < inside.parts().size(); ++i) {
            const RECTL& part = inside.parts()[i];
            EXPECT_FALSE(WinIsRectEmpty(0, &part)) << c.name;
            EXPECT_FALSE(overlaps(part, c.hole)) << c.name;
            // Starting at i + 1 compares each pair once and no part with itself. Without this
            // check an overlap could make up for a gap of the same size in the area sum.
            for (std::size_t j = i + 1; j < inside.parts().size(); ++j)
                EXPECT_FALSE(overlaps(part, inside.parts()[j])) << c.name;
        }
    }
}

TEST(UncoveredAreaTest, AnEmptyAreaHasNoParts) {
    EXPECT_TRUE(UncoveredArea(RECTL{4, 4, 4, 8}).parts().empty());
}

}  // namespace
}  // namespace pm::controls
