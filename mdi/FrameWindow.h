// A standard platform frame (title bar, system menu, sizing border, buttons, optional menu bar
// and accelerators) with one client window, bound to its object and subclassed so that frame
// messages pass through the object first. On top of the platform frame it lays out frame bars
// beside the client, hands other children to the client, routes the help commands to the help
// manager, and behaves as an MDI child when it is one (the flag mdiChild): it tells its MDI
// client about activation and moves, passes system keys on to the main window, gets unique
// titles, shows the Ctrl keys in its system menu and hides its title bar while maximized.
#pragma once

#include "framework/Making.h"
#include "framework/Window.h"
#include "pm/pmframe.h"

class MdiClientInterface;
class MdiFrameInterface;

class FrameWindow : public Window {
  public:
    // Makes the client of a frame under construction, with the frame as parent; none when it
    // cannot.
    using ClientFactory = Window* (*)(FrameWindow& frame);

    // title bar, system menu, sizing border, both buttons, shell position, task list, no byte
    // alignment, automatic icon.
    static constexpr ULONG defaultFrameFlags = 0x40001C3B;

    FrameWindow(WindowObject* parent, PCSZ title);

    // Overridden operations, in slot order.
    void focus() override;
    bool create() override;
    PCSZ className() const override;
    void setupWindow() override;
    void addChild(WindowObject* child) override;
    void removeChild(WindowObject* child) override;
    void setCaption(PCSZ text) override;

    // The factory of the client every frame has unless its class passes another: a plain window.
    static Window* createClient(FrameWindow& frame);
    Window* getClient() const { return client_; }
    // A frame whose client could not be made (reported as error 302 by its constructor) is freed
    // again by makeObject and answered as none.
    bool partsMade() const { return client_ != nullptr; }
    // Sends WM_UPDATEFRAME: the frame lays out its controls and bars again.
    bool updateFrame(ULONG flags);

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

    // The FCF_ flags handed to WinCreateStdWindow; the platform may change them.
    ULONG frameFlags() const { return frameFlags_; }
    void setFrameFlags(ULONG flags) { frameFlags_ = flags; }
    LONG frameBarCount() const { return frameBarCount_; }

  protected:
    // A class whose client is another window passes its factory here. The client is made in
    // this constructor, before the derived class's part exists, so no virtual operation could
    // reach the derived class's own factory yet. A class whose client needs the whole derived
    // frame passes none and adopts the client in its own constructor.
    FrameWindow(WindowObject* parent, PCSZ title, ClientFactory clientFactory);
    void adoptClient(Window* client);

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void cmHelp(Message& message);
    void wmPaint(Message& message);
    void wmScroll(Message& message);
    void wmActivate(Message& message);
    void wmShow(Message& message);
    void wmAdjustFramePos(Message& message);
    void wmAdjustWindowPos(Message& message);
    void wmQueryFrameCtlCount(Message& message);
    void wmFormatFrame(Message& message);
    void wmQueryTrackInfo(Message& message);
    void wmCalcFrameRect(Message& message);
    void wmSysCommand(Message& message);

    bool bindWindows(HWND frame, HWND client);
    void trackPosition(const SWP& position);
    void hideTitleRow(SWP* records, ULONG count);
    ULONG placeFrameBars(SWP* records, ULONG count);
    void relabelSystemMenu();

    // Set only for a frame flagged mdiChild inside an MDI client and MDI frame.
    MdiClientInterface* mdiClient() const;
    WindowObject* mdiFrameObject() const;
    MdiFrameInterface* mdiFrame() const;

    Window* client_ = nullptr;
    ULONG frameFlags_ = defaultFrameFlags;
    LONG frameBarCount_ = 0;
};
