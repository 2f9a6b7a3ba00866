// A window that lives inside a frame next to its client area, as the frame's own title bar and
// menu do: the frame lays it out in the same passes as its own controls, and the bar takes a
// strip from one side of the client area. Its parent object must be the frame it belongs to.
#pragma once

#include "framework/Window.h"
#include "mdi/FrameBarInterface.h"

class FrameBar : public Window, public FrameBarInterface {
  public:
    FrameBar(WindowObject* parent, PCSZ title);

    // Overridden operations, in slot order.
    void setupWindow() override;

    // The operations FrameBar adds, in slot order.
    // This version only fills the entry with the bar's current place; derived bars call it to
    // pre-fill the entry and answer for themselves.
    bool placeInFrame(SWP& entry, SWP& client, ULONG count, SWP* entries) override;
    bool adjustFrameRect(RECTL& rectangle, bool growing) override = 0;
    // The height and the width the bar takes from the client area; 0 when none.
    virtual LONG heightTaken() = 0;
    virtual LONG widthTaken() = 0;
    // The frame lays out all its controls again: after the bar's set-up, when it goes, and
    // whenever the space it needs changes.
    virtual void requestFrameLayout();

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

    // The class-specific style bit every frame bar's window carries.
    static constexpr ULONG frameBarStyle = 0x10;

  protected:
    // Whether the bar's own window is shown. A bar lays itself out before its frame is shown, so
    // the frame's visibility does not count: a shown bar in a hidden frame takes its strip.
    bool isShown() const;

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void wmDestroy(Message& message);
    void wmShow(Message& message);
    void wmCalcFrameRect(Message& message);
};
