// Where a list box's items go: a sunken white field with the list's own vertical scroll bar at
// its right, one row per item from the top index down, selected rows in the highlight colours
// and the keyboard's item framed by dots while the list has the focus.
#pragma once

#include "pm/controls/ListItems.h"
#include "pm/pmgpi.h"

namespace pm::controls {

struct ListLook {
    SHORT top = 0;
    SHORT cursor = 0;
    bool focused = false;
    bool enabled = true;
};

class ListBoxView {
  public:
    static constexpr LONG kBorder = 2;

    ListBoxView(const RECTL& window, LONG itemHeight);

    // The field the rows are drawn in, left of the scroll bar.
    const RECTL& itemArea() const { return itemArea_; }
    RECTL scrollBarRect() const;
    LONG itemHeight() const { return itemHeight_; }
    // How many whole rows fit; at least one.
    SHORT rowsVisible() const;
    RECTL rowRect(SHORT top, SHORT index) const;
    // The item at a height in the window, or LIT_NONE below the last row; the row can be
    // beyond the item count.
    SHORT rowAt(SHORT top, LONG y) const;

    void paint(HPS hps, const ListItems& items, const ListLook& look) const;

  private:
    RECTL window_;
    RECTL itemArea_;
    LONG itemHeight_;
};

}  // namespace pm::controls
