// The group a control belongs to among its siblings: from the nearest window before it that has
// WS_GROUP (itself included) up to, not including, the next window that has WS_GROUP. Siblings
// are taken in the order dialogs lay out their items, from the top of the z-order down.
#pragma once

#include <vector>

#include "pm/pmwin.h"

namespace pm::controls {

class ButtonGroup {
  public:
    explicit ButtonGroup(HWND member);

    const std::vector<HWND>& members() const { return members_; }
    // The members that are radio buttons, in order.
    std::vector<HWND> radioButtons() const;

  private:
    std::vector<HWND> members_;
};

}  // namespace pm::controls
