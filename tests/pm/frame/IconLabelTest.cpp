// The title under a minimized window's icon: whole when it fits the lines, its end after an
// ellipsis when it does not, every line within the width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pm/frame/IconLabel.h"
#include "pm/menus/Bevel.h"

namespace pm::testing {
namespace {

using frame::IconLabel;
using menus::Bevel;

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line;
    return all;
}

TEST(IconLabelTest, ATitleKeepsItsEndAndEveryLineFitsTheWidth) {
    const std::string path = "/home/someone/letters/to-alice.txt";
    // One line holds the ellipsis and the file's name.
    const LONG width = Bevel::textWidth(std::string(IconLabel::kEllipsis) + "to-alice.txt");
    struct Case {
        std::string title;
        int maxLines;
        bool whole;  // shown in full, without an ellipsis
    };
    const Case cases[] = {
        {"Notes", 1, true}, {path, 1, false},
        {path, 2, false},   {path, 20, true},  // wrapped over as many lines as it takes
        {"", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " in " + std::to_string(c.maxLines));
        const std::vector<std::string> lines = IconLabel::lines(c.title, width, c.maxLines);
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), size_t(c.maxLines));
        for (const std::string& line : lines) EXPECT_LE(Bevel::textWidth(line), width) << line;
        const std::string shown = joined(lines);
        if (c.whole) {
            EXPECT_EQ(shown, c.title);
            continue;
        }
        ASSERT_EQ(shown.rfind(IconLabel::kEllipsis, 0), 0u) << shown;
        const std::string end = shown.substr(IconLabel::kEllipsis.size());
        EXPECT_GE(end.size(), std::string("to-alice.txt").size()) << "the file's name shows";
        EXPECT_EQ(c.title.substr(c.title.size() - end.size()), end);
    }
}

}  // namespace
}  // namespace pm::testing
