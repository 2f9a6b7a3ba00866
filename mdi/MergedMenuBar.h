// The main menu bar while the active MDI child is maximized: the child lends it the items of its
// system menu and its minimize and restore buttons, and what is chosen among them acts on the
// child. The merged items stand for the active child's items by identifier: whichever child is
// active and maximized, the system menu and buttons in the menu bar act on it.
#pragma once

#include "mdi/MergedItems.h"
#include "pm/pmmenu.h"
#include "pm/pmwin.h"

class BitmapCopier;
class FrameWindow;
class Menu;
class MdiClient;
struct Message;

class MergedMenuBar {
  public:
    // The identifiers the menu bar gives the items merged from a maximized child: ten for the
    // items of its system menu, ten for its buttons, each in the order they were merged.
    static constexpr USHORT firstMergedSystemId = 0x5F36;
    static constexpr USHORT firstMergedButtonId = 0x5F40;
    static constexpr USHORT mergedIdsPerKind = 10;

    explicit MergedMenuBar(MdiClient& client) : client_(client) {}

    // The frame's menu bar with its window; none without one.
    Menu* menuBar() const;
    bool maximizedMode() const { return maximizedMode_; }
    bool menuOpen() const { return menuOpen_; }

    // Lends the child's system menu and buttons to the menu bar; the child's position record
    // loses what the client's height loses to a taller menu bar meanwhile.
    void enter(SWP& position, FrameWindow* child);
    void leave();
    // The frame's menu messages; each ends in the frame's default processing unless it carried
    // a choice out.
    void initMenu(Message& message);
    void endMenu(Message& message);
    void selectMenu(Message& message);

  private:
    // The child's menu window and item behind a merged item.
    struct ChildItem {
        HWND menu = 0;
        USHORT id = 0;
    };

    bool isMergedId(USHORT id) const;
    ChildItem childItemOf(USHORT mergedId) const;
    void mergeSystemMenu(Menu& bar, HWND systemMenu, BitmapCopier& copier);
    void mergeButtons(Menu& bar, HWND minMax, BitmapCopier& copier);
    MENUITEM lentItem(Menu& source, USHORT childId, SHORT position, MergedItems& items,
                      BitmapCopier& copier);
    void removeMergedItems(Menu* bar, MergedItems& items);
    void refreshMergedPullDown(USHORT mergedId, HWND pullDown);
    void copyMenu(HWND source, HWND target, HWND child);
    void sendToActiveChild(USHORT id, USHORT style);
    void passToFrame(Message& message);

    MdiClient& client_;
    bool maximizedMode_ = false;
    MergedItems mergedSystemIds_{firstMergedSystemId, mergedIdsPerKind};
    MergedItems mergedButtonIds_{firstMergedButtonId, mergedIdsPerKind};
    // A merged item's pull-down is open: what is chosen in it is the child's item.
    bool menuOpen_ = false;
    ULONG savedMenuBarStyle_ = 0;
};
