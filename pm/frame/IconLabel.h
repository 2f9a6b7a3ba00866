// The title under a minimized window's icon, broken into the few lines the slot has room for.
// Windows of files in one folder share the start of their titles and differ at the end, so a
// title too long for the lines keeps its end, after an ellipsis.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pm/pmdef.h"

namespace pm::frame {

class IconLabel {
  public:
    static constexpr std::string_view kEllipsis = "...";

    // The lines, top first, each at most `width` pixels wide in the system font; at least one
    // line however little room there is.
    static std::vector<std::string> lines(std::string_view title, LONG width, int maxLines);

  private:
    static std::vector<std::string> wrapped(std::string_view title, LONG width);
    static std::vector<std::string> keepingTheEnd(std::string_view title, LONG width, int maxLines);
};

}  // namespace pm::frame
