/*
 * Maintains a block of child entries at the end of one pull-down: it grows by one child at a time,
 * is deleted as a whole, or is rebuilt from the client. These changes go through inPullDown, which
 * steps the menu object into the submenu found at position_ and out again, so position_ has to be
 * current before each call. fillList writes the same entries to a separate pop-up and needs no
 * menu bar.
 */
#include "mdi/WindowMenu.h"

#include <string>

#include "app/Application.h"
#include "framework/Commands.h"
#include "framework/Menu.h"
#include "mdi/MdiClient.h"
#include "mdi/MdiFrame.h"

namespace {

// The separators before the numbered entries and before "More...".
constexpr USHORT entriesSeparator = 0x5F24;
constexpr USHORT moreSeparator = 0x5F25;
// Ten children have numbered entries (digits 0 to 9); the eleventh brings "More...".
constexpr LONG numberedEntries = 10;
// The separator, ten entries, the second separator and "More...".
constexpr SHORT fullEntryItems = 13;
constexpr ULONG moreWindowsString = 1000;
constexpr LONG moreWindowsCapacity = 50;

// Entries count from 1: n = 1 gets firstWindowEntry itself, n = 10 gets firstWindowEntry + 9.
USHORT entryId(LONG n) {
    return USHORT(command::firstWindowEntry - 1 + n);
}

// "~0. Title" for the first child: the digit is the entry's mnemonic.
std::string entryText(const FrameWindow* child, LONG n) {
    std::string text = "~" + std::to_string(n - 1) + ". ";
    if (PCSZ caption = child != nullptr ? child->attributes().text.get() : nullptr) text += caption;
    return text;
}

}  // namespace

void WindowMenu::enable(LONG count) {
    if (menuBar_ == nullptr) return;
    // Only the counts around the change matter; from 2 upwards the item keeps the state it has.
    if (count == 0) menuBar_->disableItem(MdiFrame::windowMenuId);
    if (count == 1) menuBar_->enableItem(MdiFrame::windowMenuId);
}

template <typename Operation>
void WindowMenu::inPullDown(Operation&& operation) {
    if (menuBar_ == nullptr || menuBar_->rootMenu() == 0) return;
    if (!menuBar_->enterSubmenu(menuBar_->itemIdAt(SHORT(position_)))) return;
    operation(*menuBar_);
    // Steps back out so that later calls on the menu object address the menu bar again.
    menuBar_->leaveSubmenu();
}

void WindowMenu::appendNumberedEntry(Menu& menu, FrameWindow* child, LONG n) {
    menu.appendTextItem(entryId(n), entryText(child, n).c_str());
}

void WindowMenu::appendMoreWindows(Menu& menu) {
    char text[moreWindowsCapacity] = {};
    if (theApplication != nullptr) {
        theApplication->loadString(moreWindowsString, text, moreWindowsCapacity);
    }
    menu.appendSeparator(moreSeparator);
    menu.appendTextItem(command::moreWindows, text);
}

void WindowMenu::appendEntry(FrameWindow* child, LONG n) {
    // The eleventh child adds "More..."; a twelfth needs nothing further, since that item already
    // covers it.
    if (n < 1 || n > numberedEntries + 1) return;
    inPullDown([&](Menu& menu) {
        if (n == numberedEntries + 1) {
            appendMoreWindows(menu);
            return;
        }
        if (n == 1) menu.appendSeparator(entriesSeparator);
        appendNumberedEntry(menu, child, n);
    });
}

// The entries are the last items of the pull-down.
void WindowMenu::removeEntries(LONG childCount) {
    if (childCount <= 0) return;
    // The count must be the one the entries were built for, or the frame's own commands would be
    // deleted or entries left behind. Three children make 4 items, twelve make 13.
    SHORT items = childCount <= numberedEntries ? SHORT(childCount + 1) : fullEntryItems;
    inPullDown([&](Menu& menu) {
        SHORT count = menu.itemCount();
        // Runs from the end so that a deletion does not shift the positions still to be visited:
        // with 8 items and 4 to remove, it deletes 7, 6, 5 and 4.
        for (SHORT position = SHORT(count - 1); position >= count - items && position >= 0;
             --position) {
            menu.deleteItemAt(position);
        }
    });
}

void WindowMenu::rebuildEntries(MdiClient& client) {
    // Without children even the separator is left out. The code only appends, so old entries must
    // be removed first.
    if (client.mdiChildCount() <= 0) return;
    inPullDown([&](Menu& menu) {
        menu.appendSeparator(entriesSeparator);
        LONG n = 0;
        client.forEachMdiChild([&](FrameWindow* child) {
            if (++n <= numberedEntries) appendNumberedEntry(menu, child, n);
        });
        if (client.mdiChildCount() > numberedEntries) appendMoreWindows(menu);
    });
}

bool WindowMenu::isPullDown(HWND menu) const {
    if (menu == 0 || menuBar_ == nullptr || menuBar_->rootMenu() == 0) return false;
    return menuBar_->submenuOf(menuBar_->itemIdAt(SHORT(position_))) == menu;
}

void WindowMenu::checkEntry(LONG place) {
    // A place without a numbered entry stores 0, which makes the later uncheckEntry do nothing.
    checkedId_ = entryIdAt(place);
    if (checkedId_ != 0) {
        inPullDown([&](Menu& menu) { menu.checkItem(checkedId_); });
    }
}

void WindowMenu::uncheckEntry() {
    if (checkedId_ != 0) {
        inPullDown([&](Menu& menu) { menu.uncheckItem(checkedId_); });
    }
}

void WindowMenu::fillList(Menu& popup, MdiClient* client) {
    popup.deleteAll();
    if (client == nullptr) return;
    LONG n = 0;
    client->forEachMdiChild([&](FrameWindow* child) {
        ++n;
        if (n <= numberedEntries) appendNumberedEntry(popup, child, n);
        // Equality, not "greater than", adds "More..." just once however many children follow.
        if (n == numberedEntries + 1) appendMoreWindows(popup);
    });
}

USHORT WindowMenu::entryIdAt(LONG place) {
    return place >= 1 && place <= numberedEntries ? entryId(place) : 0;
}
