// Draws a menu window: light grey face, pull-downs with a raised 3-D edge, the highlighted item
// in dark blue with white text, check marks, greyed disabled items and right-aligned key texts.
#pragma once

#include "pm/menus/MenuModel.h"

namespace pm::menus {

class MenuPainter {
  public:
    static void paint(HWND menu, MenuModel& model);

  private:
    static void paintItem(HPS hps, const MenuModel& model, const MenuEntry& entry, bool hilited);
    static void paintSeparator(HPS hps, const MenuModel& model, const MenuEntry& entry);
    static void paintText(HPS hps, const MenuModel& model, const MenuEntry& entry, bool hilited);
    static void paintCheckMark(HPS hps, const RECTL& rect, LONG color);
};

}  // namespace pm::menus
