// The arrangements of the MDI children (children flagged mdiChild, in child-list order) of an
// MDI client window of the given width and height. Each arrangement fills one array of position
// records and hands it to the platform in one WinSetMultWindowPos, so that the children move
// together and the client is repainted once; nothing is sent when no child takes part.
//
// Which children an arrangement takes depends on `all`: every child that is not minimized
// (maximized ones are restored into their place), or only the restored ones.
#pragma once

#include <vector>

#include "framework/WindowObject.h"
#include "pm/pmwin.h"

class MdiArrangement {
  public:
    MdiArrangement(const WindowObject& client, LONG width, LONG height,
                   const WindowObject* activeChild);

    // Columns of equal width, filled top to bottom and left to right; the last columns hold one
    // window more when the windows do not fill a grid.
    void tile(bool all);
    // Each window of the set `step` pixels right of and below the one before, starting over at
    // the top left when one would leave the client; each is `newChildPercent` percent of the
    // client's size. The active child ends on top. Without `all`, maximized children are
    // maximized again on top. Answers the cascade offset the next new child continues from (0
    // when nothing was cascaded).
    LONG cascade(bool all, LONG step, LONG newChildPercent);
    // One window above the other, full width, the first on top.
    void arrangeHorizontal(bool all);
    // Side by side, full height, the first leftmost.
    void arrangeVertical(bool all);
    // The platform lines the minimized children's icons up in its own icon places.
    void arrangeIcons();
    // Every MDI child gets the state: SWP_MINIMIZE, SWP_MAXIMIZE or SWP_RESTORE; any other value
    // changes nothing.
    void setAllStates(ULONG state);

  private:
    struct Child {
        HWND handle;
        ULONG state;  // SWP_MINIMIZE, SWP_MAXIMIZE or SWP_RESTORE
    };

    std::vector<Child> mdiChildren() const;
    // The children an arrangement takes: all but the minimized ones, or only the restored ones.
    std::vector<HWND> arrangedChildren(bool all) const;
    bool isActive(HWND child) const;
    void apply(std::vector<SWP>& records) const;

    const WindowObject& client_;
    LONG width_;
    LONG height_;
    HWND activeChild_;
};
