#include "framework/Control.h"

constinit const DispatchTable::Entry Control::dispatchEntries[] = {
    handler<&Control::wmPaint>(WM_PAINT),
};
constinit DispatchTable Control::classDispatchTable{&Window::classDispatchTable,
                                                    Control::dispatchEntries};

// The platform control's own procedure becomes the default one only once the window is
// subclassed; until then there is none.
Control::Control(WindowObject* parent, ULONG identifier, PCSZ title, LONG x, LONG y, LONG cx,
                 LONG cy)
    : Window(parent, title) {
    defaultProc_ = nullptr;
    attributes_.classStyle = 0;
    attributes_.style = WS_VISIBLE | WS_TABSTOP;
    attributes_.id = identifier;
    attributes_.x = x;
    attributes_.y = y;
    attributes_.cx = cx;
    attributes_.cy = cy;
    setFlag(needsSubclass, true);
}

Control::Control(WindowObject* parent, ULONG identifier)
    : Window(parent, identifier, FromResource{}) {
    setFlag(transferEnabled, true);
}

// The platform placed the window; the attributes learn where.
void Control::setupWindow() {
    WindowObject::setupWindow();
    updatePosition();
}

// The class is the platform's and is always there.
bool Control::registerClass() {
    return true;
}

// The platform control paints itself.
void Control::wmPaint(Message& message) {
    defaultWindowProc(message);
}
