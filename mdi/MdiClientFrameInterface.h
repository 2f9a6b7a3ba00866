// What the MDI client asks of the MDI frame it fills: the frame's options for arranging,
// shadows and maximized children, the menu bar a maximized child lends its items to, and the
// Window pull-down and pop-up that list the children.
#pragma once

#include "pm/pmdef.h"

class FrameWindow;
class Menu;

// What the Window commands last arranged; a frame with autoArrange repeats it on every change.
enum class Arrangement : LONG { none = 0, tile = 1, cascade = 2, horizontal = 3, vertical = 4 };

class MdiClientFrameInterface {
  public:
    // The frame repeats its last arrangement whenever children come, go or change state.
    virtual bool autoArranges() const = 0;
    virtual Arrangement lastArrangement() const = 0;
    // The children keep their distance from the client's right and top edges when it is resized.
    virtual bool keepsRightDistance() const = 0;
    virtual bool keepsTopDistance() const = 0;
    // The step between cascaded children, their size in percent of the client's, and where the
    // next new child goes.
    virtual LONG cascadeStep() const = 0;
    virtual LONG newChildPercent() const = 0;
    virtual void setCascadeOffset(LONG offset) = 0;
    virtual bool drawShadows() const = 0;
    virtual LONG shadowOffsetX() const = 0;
    virtual LONG shadowOffsetY() const = 0;
    // A maximized active child lends its system menu and buttons to the menu bar.
    virtual bool mergeMaximized() const = 0;
    virtual Menu* menuBar() const = 0;

    // The numbered entries of the Window pull-down for the n-th MDI child (from 1), all of them
    // for a number of children, and the whole list again for the children there are now.
    virtual void appendWindowEntry(FrameWindow* child, LONG n) = 0;
    virtual void removeWindowEntries(LONG childCount) = 0;
    virtual void rebuildWindowEntries() = 0;
    // No child left: the Window pull-down is disabled; the first child: enabled again.
    virtual void enableWindowMenu(LONG count) = 0;
    // Items merged into the menu bar before the Window pull-down move it by as many places.
    virtual void moveWindowMenu(LONG places) = 0;
    virtual void showWindowListPopup(LONG count) = 0;

  protected:
    ~MdiClientFrameInterface() = default;
};
