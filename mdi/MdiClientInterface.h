// What an MDI child frame asks of the MDI client it lives in: it reports its activation and
// its showing and hiding, and lets the client act before and after each of its position
// changes.
#pragma once

class FrameWindow;
struct Message;

class MdiClientInterface {
  public:
    // The child becomes the active one (none: no child is active); answers the one before.
    virtual FrameWindow* setActiveChild(FrameWindow* child) = 0;
    // The child was shown or hidden (WM_SHOW).
    virtual void childShown(FrameWindow* child, bool shown) = 0;
    // Around the child's WM_ADJUSTWINDOWPOS; the message's first parameter is the child's SWP.
    virtual void beforeWindowPos(Message& message, FrameWindow* child) = 0;
    virtual void afterWindowPos(Message& message, FrameWindow* child) = 0;
    // Around the child's WM_ADJUSTFRAMEPOS; the message's first parameter is the child's SWP.
    virtual void beforeFramePos(Message& message, FrameWindow* child) = 0;
    virtual void afterFramePos(Message& message, FrameWindow* child) = 0;

  protected:
    ~MdiClientInterface() = default;
};
