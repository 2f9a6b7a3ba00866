// The Window pull-down of the MDI frame's menu bar: after the frame's own Window commands, a
// numbered entry for each of the first ten MDI children and "More..." beyond them; the active
// child's entry is checked while the pull-down is open. The window-list pop-up shows the same
// entries.
#pragma once

#include "pm/pmwin.h"

class FrameWindow;
class MdiClient;
class Menu;

class WindowMenu {
  public:
    // The pull-down is found in the menu bar by its position, which the items a maximized child
    // lends the menu bar move.
    explicit WindowMenu(Menu* menuBar) : menuBar_(menuBar) {}

    LONG position() const { return position_; }
    void setPosition(LONG position) { position_ = position; }
    void move(LONG places) { position_ += places; }
    USHORT checkedId() const { return checkedId_; }

    // No child left: the pull-down is disabled; the first child: enabled again.
    void enable(LONG count);
    // The entries for the n-th MDI child (from 1).
    void appendEntry(FrameWindow* child, LONG n);
    // The entries as they stand for a number of children.
    void removeEntries(LONG childCount);
    void rebuildEntries(MdiClient& client);
    bool isPullDown(HWND menu) const;
    // The entry of the child at the place among the MDI children (from 1) while the pull-down
    // is open; none beyond the numbered entries.
    void checkEntry(LONG place);
    void uncheckEntry();

    // The window-list pop-up's items for the client's children; none without a client.
    static void fillList(Menu& popup, MdiClient* client);
    // The entry of the child at the place (from 1); 0 beyond the numbered entries.
    static USHORT entryIdAt(LONG place);

  private:
    // Runs the operation on the pull-down's items; nothing without one.
    template <typename Operation>
    void inPullDown(Operation&& operation);
    static void appendNumberedEntry(Menu& menu, FrameWindow* child, LONG n);
    static void appendMoreWindows(Menu& menu);

    Menu* menuBar_;
    LONG position_ = 0;
    USHORT checkedId_ = 0;
};
