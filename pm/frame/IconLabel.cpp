/*
 * Breaks a title into lines by pixel width, first from the front; if that takes too many lines,
 * the result is dropped and the lines are filled again from the back.
 */
#include "pm/frame/IconLabel.h"

#include <algorithm>

#include "pm/menus/Bevel.h"

namespace pm::frame {

using menus::Bevel;

std::vector<std::string> IconLabel::lines(std::string_view title, LONG width, int maxLines) {
    // Zero or less counts as one line, so keepingTheEnd() has a front line for the ellipsis.
    maxLines = std::max(maxLines, 1);
    std::vector<std::string> result = wrapped(title, width);
    if (result.size() <= size_t(maxLines)) return result;
    return keepingTheEnd(title, width, maxLines);
}

// Every line takes at least one character, so that a narrow slot still ends.
std::vector<std::string> IconLabel::wrapped(std::string_view title, LONG width) {
    std::vector<std::string> result;
    while (!title.empty()) {
        const size_t length = std::max<size_t>(1, Bevel::fittingLength(title, width));
        result.emplace_back(title.substr(0, length));
        title.remove_prefix(length);
    }
    // An empty title still gives one line, an empty one.
    if (result.empty()) result.emplace_back();
    return result;
}

// Filled from the end upwards; the top line starts with the ellipsis.
std::vector<std::string> IconLabel::keepingTheEnd(std::string_view title, LONG width,
                                                  int maxLines) {
    std::vector<std::string> result(static_cast<size_t>(maxLines));
    // The test for an empty title also protects the substr below, which would start out of range
    // if a character were taken from nothing.
    for (int line = maxLines - 1; line >= 0 && !title.empty(); --line) {
        const bool top = line == 0;
        const LONG room = top ? width - Bevel::textWidth(kEllipsis) : width;
        const size_t length = std::max<size_t>(1, Bevel::fittingTailLength(title, room));
        result[size_t(line)] = std::string(title.substr(title.size() - length));
        title.remove_suffix(length);
    }
    result.front().insert(0, kEllipsis);
    return result;
}

}  // namespace pm::frame
