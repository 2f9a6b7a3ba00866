#include "bars/FrameBar.h"

constinit const DispatchTable::Entry FrameBar::dispatchEntries[] = {
    handler<&FrameBar::wmDestroy>(WM_DESTROY),
    handler<&FrameBar::wmShow>(WM_SHOW),
    handler<&FrameBar::wmCalcFrameRect>(WM_CALCFRAMERECT),
};
constinit DispatchTable FrameBar::classDispatchTable{&Window::classDispatchTable,
                                                     FrameBar::dispatchEntries};

// The flag is in place before the frame takes the bar as a child, so the frame counts it.
FrameBar::FrameBar(WindowObject* parent, PCSZ title) : Window(parent, title, frameControl) {
    attributes_.style |= frameBarStyle;
}

void FrameBar::setupWindow() {
    Window::setupWindow();
    requestFrameLayout();
}

bool FrameBar::placeInFrame(SWP& entry, SWP& /*client*/, ULONG /*count*/, SWP* /*entries*/) {
    entry = SWP{};
    entry.fl = SWP_MOVE | SWP_SIZE | SWP_SHOW;
    entry.x = attributes_.x;
    entry.y = attributes_.y;
    entry.cx = attributes_.cx;
    entry.cy = attributes_.cy;
    entry.hwndInsertBehind = HWND_TOP;
    entry.hwnd = handle_;
    return true;
}

bool FrameBar::isShown() const {
    return (WinQueryWindowULong(handle_, QWL_STYLE) & WS_VISIBLE) != 0;
}

void FrameBar::requestFrameLayout() {
    WinSendMsg(parentHandle(), WM_UPDATEFRAME, nullptr, nullptr);
}

// A window being destroyed is no longer visible, so the layout asked for here leaves the bar
// out and gives its strip back to the client.
void FrameBar::wmDestroy(Message& message) {
    requestFrameLayout();
    dispatchToBase(classDispatchTable, *this, message);
}

// A bar made visible is shown only after its creation, so the layout its set-up asked for could
// not count it yet; and a bar shown or hidden later takes or gives back its strip at once.
void FrameBar::wmShow(Message& message) {
    defaultWindowProc(message);
    requestFrameLayout();
}

// The second parameter says the rectangle is a frame rectangle, which the bar's strip shrinks.
void FrameBar::wmCalcFrameRect(Message& message) {
    defaultWindowProc(message);
    auto* rectangle = static_cast<RECTL*>(message.param1);
    bool changed =
        rectangle != nullptr && adjustFrameRect(*rectangle, LONGFROMMP(message.param2) == FALSE);
    message.result = MRFROMLONG(changed ? TRUE : FALSE);
}
