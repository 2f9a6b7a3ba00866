// Where the items of a menu go: a menu bar sets its items in rows from the left (buttons from the
// right), a pull-down stacks them with their key texts in a right-aligned column.
#pragma once

#include "pm/menus/MenuModel.h"

namespace pm::menus {

class MenuLayout {
  public:
    static constexpr LONG kPullDownBorder = 2;
    static constexpr LONG kCheckColumn = 20;
    static constexpr LONG kRightMargin = 14;
    static constexpr LONG kKeyGap = 24;
    static constexpr LONG kBarItemPadding = 8;

    // Lays the items out in the menu's font for the window's current size (a bar) or for its
    // natural size (a pull-down), and answers that size.
    static SIZEL arrange(MenuModel& model);
    // The height a menu bar needs at a width, in its font.
    static LONG barHeight(MenuModel& model, LONG width);
    // The item under a point of the menu window, or -1.
    static int itemAt(const MenuModel& model, POINTL point);

  private:
    static SIZEL arrangeBar(MenuModel& model, LONG width, LONG height);
    static SIZEL arrangePullDown(MenuModel& model);
};

}  // namespace pm::menus
