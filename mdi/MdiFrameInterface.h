// What an MDI child frame asks of the MDI frame, the main window whose client holds it: its
// option for maximized children, unique titles and the numbered window entries of its menu.
#pragma once

class FrameWindow;
class HeapText;

class MdiFrameInterface {
  public:
    // A maximized active child shows no title bar of its own: its system menu and buttons are
    // in the main menu bar instead.
    virtual bool mergeMaximized() const = 0;
    // Replaces the title by one no other MDI child has; a title without a "%s" stays as it is.
    virtual void makeTitleUnique(FrameWindow* child, HeapText& title) = 0;
    // A child's title changed: its entry in the window list is removed with the others and the
    // list rebuilt.
    virtual void removeWindowEntries() = 0;
    virtual void rebuildWindowEntries() = 0;

  protected:
    ~MdiFrameInterface() = default;
};
