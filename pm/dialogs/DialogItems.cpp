/*
 * Lists a dialog's direct children, topmost first and without the frame's controls, and answers
 * every walk from that list. A window is first turned into an index, so a focus deep inside a
 * control counts as the item that holds it. Tab walks run over the whole list, group walks between
 * the bounds of one group, and both wrap around until an item qualifies or each has been tried
 * once. The list is a snapshot, so it has to be built anew once items have been made, destroyed or
 * restyled.
 */
#include "pm/dialogs/DialogItems.h"

#include <algorithm>

#include "pm/pmdlg.h"
#include "pm/pmframe.h"

namespace pm::dialogs {

namespace {

// The title bar, system menu, min/max buttons, menu and scroll bars of the dialog frame are
// the frame's, not the dialog's.
bool isFrameControl(HWND hwnd) {
    // Told by identifier alone, so an item with an identifier from FID_SYSMENU to FID_CLIENT is
    // left out of the walks.
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    return id >= FID_SYSMENU && id <= FID_CLIENT;
}

// Dialog order is the z-order from the top: each item is made below the ones before it.
std::vector<HWND> childrenFromTheTop(HWND dialog) {
    std::vector<HWND> children;
    HENUM henum = WinBeginEnumWindows(dialog);
    if (!henum) return children;
    while (HWND child = WinGetNextWindow(henum)) children.push_back(child);
    WinEndEnumWindows(henum);
    return children;
}

// The index a number of steps away in a list that wraps around.
size_t stepFrom(size_t origin, size_t steps, size_t count, bool forward) {
    // The count must not be 0; the callers' loops take no step on an empty list. Reducing the
    // steps first keeps the unsigned subtraction from going below zero: 3 steps back from 1 in a
    // list of 5 is (1 + 5 - 3) % 5 = 3.
    steps %= count;
    return forward ? (origin + steps) % count : (origin + count - steps) % count;
}

}  // namespace

DialogItems::DialogItems(HWND dialog) : dialog_(dialog) {
    for (HWND child : childrenFromTheTop(dialog)) {
        if (!isFrameControl(child)) items_.emplace_back(child);
    }
}

std::optional<size_t> DialogItems::indexOf(HWND hwnd) const {
    // Climbs until the parent is the dialog. A climb that ends at 0, the desktop or the dialog
    // itself matches no item, and neither does a frame control, so all of these give no index.
    while (hwnd && hwnd != dialog_ && hwnd != HWND_DESKTOP) {
        HWND parent = WinQueryWindow(hwnd, QW_PARENT);
        if (parent == dialog_) break;
        hwnd = parent;
    }
    auto it = std::find_if(items_.begin(), items_.end(),
                           [hwnd](const DialogItem& item) { return item.hwnd() == hwnd; });
    if (it == items_.end()) return std::nullopt;
    return size_t(it - items_.begin());
}

HWND DialogItems::enumerate(HWND from, ULONG code) const {
    std::optional<size_t> index = indexOf(from);
    switch (code) {
        case EDI_FIRSTTABITEM:
            return firstTabItem();
        case EDI_LASTTABITEM:
            return lastTabItem();
        case EDI_NEXTTABITEM:
            return nextTabItem(index, Direction::Forward);
        case EDI_PREVTABITEM:
            return nextTabItem(index, Direction::Backward);
        default:
            break;
    }
    // The tab codes above work without a starting item; a group can only be found from one.
    if (!index) return 0;
    switch (code) {
        // The ends of a group are returned even when they cannot take the focus, unlike the next
        // and previous items.
        case EDI_FIRSTGROUPITEM:
            return items_[groupOf(*index).first].hwnd();
        case EDI_LASTGROUPITEM:
            return items_[groupOf(*index).last].hwnd();
        case EDI_NEXTGROUPITEM:
            return nextGroupItem(*index, Direction::Forward);
        case EDI_PREVGROUPITEM:
            return nextGroupItem(*index, Direction::Backward);
        default:
            return 0;
    }
}

HWND DialogItems::firstTabItem() const {
    return nextTabItem(std::nullopt, Direction::Forward);
}

// Returns the preferred window itself, not the item around it, so a window nested in an item can
// get the focus back.
HWND DialogItems::focusTarget(HWND preferred) const {
    std::optional<size_t> index = indexOf(preferred);
    return index && items_[*index].canTakeFocus() ? preferred : firstTabItem();
}

HWND DialogItems::lastTabItem() const {
    return nextTabItem(std::nullopt, Direction::Backward);
}

HWND DialogItems::defaultButton() const {
    for (const DialogItem& item : items_) {
        if (item.isDefaultButton() && item.isUsable()) return item.hwnd();
    }
    return 0;
}

// The last step comes back to the given item itself.
HWND DialogItems::focusableAfter(size_t index) const {
    for (size_t step = 1; step <= items_.size(); ++step) {
        const DialogItem& item = items_[stepFrom(index, step, items_.size(), true)];
        if (item.canTakeFocus()) return item.hwnd();
    }
    return 0;
}

// Items before the first WS_GROUP form a group too, as the search stops at index 0. With six items
// and WS_GROUP on 0 and 3, index 4 gives the group 3 to 5.
DialogItems::Group DialogItems::groupOf(size_t index) const {
    size_t first = index;
    while (first > 0 && !items_[first].startsGroup()) --first;
    size_t last = index;
    while (last + 1 < items_.size() && !items_[last + 1].startsGroup()) ++last;
    return {first, last};
}

// The walk wraps around and may end on the item it started from. Without a starting item it
// begins at the first item (forward) or the last (backward).
HWND DialogItems::nextTabItem(std::optional<size_t> from, Direction direction) const {
    size_t count = items_.size();
    bool forward = direction == Direction::Forward;
    for (size_t step = 1; step <= count; ++step) {
        // Without a start, four items are tried as 0, 1, 2, 3 or as 3, 2, 1, 0.
        size_t at =
            from ? stepFrom(*from, step, count, forward) : (forward ? step - 1 : count - step);
        const DialogItem& item = items_[at];
        if (item.isTabStop() && item.canTakeFocus()) return item.hwnd();
    }
    return 0;
}

// Steps are counted from the start of the group: in the group 3 to 5, going forward from 5 is
// offset 2, then (2 + 1) % 3 = 0, which is item 3. WS_TABSTOP is not asked for, so the arrow keys
// reach items that Tab passes over.
HWND DialogItems::nextGroupItem(size_t from, Direction direction) const {
    Group group = groupOf(from);
    size_t size = group.last - group.first + 1;
    size_t offset = from - group.first;
    for (size_t step = 1; step <= size; ++step) {
        size_t at = stepFrom(offset, step, size, direction == Direction::Forward);
        const DialogItem& item = items_[group.first + at];
        if (item.canTakeFocus()) return item.hwnd();
    }
    return 0;
}

}  // namespace pm::dialogs
