// The editor's own scroll bars (MLS_VSCROLL, MLS_HSCROLL): scroll bar windows that are children
// of the editor and report to it. Their positions are 16-bit, so long texts are scrolled in
// steps of several lines, one step per scroll bar unit.
#pragma once

#include <cstdint>

#include "pm/pmwin.h"

namespace pm::controls {

// A range of 0 ... last (64-bit) shown on a scroll bar's 16-bit scale.
class MleScrollScale {
  public:
    explicit MleScrollScale(int64_t last);
    SHORT toBar(int64_t value) const;
    int64_t fromBar(SHORT value) const;
    SHORT lastOnBar() const { return toBar(last_); }

  private:
    int64_t last_;
    int64_t unit_;
};

struct MleScrollRange {
    int64_t position = 0;
    int64_t last = 0;     // the furthest position
    int64_t visible = 0;  // how much one view shows
    int64_t total = 0;    // how much there is
    bool operator==(const MleScrollRange&) const = default;
};

class MleScrollBars {
  public:
    // Makes the bars the editor's style asks for; a platform without scroll bar windows leaves
    // the editor without them.
    void create(HWND editor, ULONG style);
    void destroy();
    bool hasVertical() const { return vertical_ != 0; }
    bool hasHorizontal() const { return horizontal_ != 0; }

    // Places the bars along the right and bottom edges of the rectangle and answers what is left
    // for the text; `corner` gets the square between two bars (empty without it).
    RECTL place(const RECTL& inside, RECTL& corner);
    void showVertical(const MleScrollRange& range) { show(vertical_, range, vertRange_); }
    void showHorizontal(const MleScrollRange& range) { show(horizontal_, range, horzRange_); }

  private:
    static void show(HWND bar, const MleScrollRange& range, MleScrollRange& shown);

    HWND vertical_ = 0;
    HWND horizontal_ = 0;
    MleScrollRange vertRange_{-1, -1, -1, -1};
    MleScrollRange horzRange_{-1, -1, -1, -1};
};

}  // namespace pm::controls
