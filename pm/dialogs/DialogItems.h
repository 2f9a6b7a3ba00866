// The items of a dialog in dialog order (the order of the template, which is their z-order from
// the top, as the controls also see it when they look for their group) and the walks through
// them that Tab, the arrow keys and WinEnumDlgItem take: from tab stop to tab stop, and within a
// group (an item with WS_GROUP and those that follow it up to the next such item).
#pragma once

#include <optional>
#include <vector>

#include "pm/dialogs/DialogItem.h"
#include "pm/pmwin.h"

namespace pm::dialogs {

class DialogItems {
  public:
    explicit DialogItems(HWND dialog);

    const std::vector<DialogItem>& all() const { return items_; }
    // The item that holds the window: the window itself or the ancestor that is a direct child
    // of the dialog.
    std::optional<size_t> indexOf(HWND hwnd) const;

    // WinEnumDlgItem: one of the EDI_ codes from the given item; 0 when there is none.
    HWND enumerate(HWND from, ULONG code) const;

    HWND firstTabItem() const;
    // Where the focus goes when the dialog gets it: the preferred item when it can take the
    // focus, else the first tab stop.
    HWND focusTarget(HWND preferred) const;
    HWND defaultButton() const;
    // The first item after the given one (cyclic) that can take the focus.
    HWND focusableAfter(size_t index) const;

  private:
    enum class Direction { Forward, Backward };
    struct Group {
        size_t first;
        size_t last;
    };

    Group groupOf(size_t index) const;
    HWND nextTabItem(std::optional<size_t> from, Direction direction) const;
    HWND nextGroupItem(size_t from, Direction direction) const;
    HWND lastTabItem() const;

    HWND dialog_;
    std::vector<DialogItem> items_;
};

}  // namespace pm::dialogs
