#include "framework/Window.h"

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "framework/WindowProcedure.h"
#include "pm/pmgpi.h"

constinit const DispatchTable::Entry Window::dispatchEntries[] = {
    handler<&Window::wmCreate>(WM_CREATE),
    handler<&Window::wmPaint>(WM_PAINT),
    handler<&Window::wmScroll>(WM_HSCROLL),
    handler<&Window::wmScroll>(WM_VSCROLL),
    handler<&Window::wmSize>(WM_SIZE),
    handler<&Window::wmButton1Down>(WM_BUTTON1DOWN),
    handler<&Window::wmAdjustWindowPos>(WM_ADJUSTWINDOWPOS),
};
constinit DispatchTable Window::classDispatchTable{&WindowObject::classDispatchTable,
                                                   Window::dispatchEntries};

namespace {

constexpr PCSZ windowClassName = "ZT PMApp Window";
// The window words every framework class registers: one word for the object binding.
constexpr ULONG bindingWordBytes = 4;

}  // namespace

Window::Window(WindowObject* parent, PCSZ title, ULONG classFlags)
    : WindowObject(parent, classFlags) {
    defaultProc_ = WinDefWindowProc;
    instanceProc_ = windowProcedure;
    attributes_.text.assign(title);
    if (theApplication != nullptr) attributes_.resourceModule = theApplication->resourceModule();
}

Window::Window(WindowObject* parent, ULONG identifier, FromResource)
    : WindowObject(parent, fromResource) {
    instanceProc_ = windowProcedure;
    attributes_.classStyle = 0;
    attributes_.style = 0;
    attributes_.id = identifier;
}

Window::~Window() = default;

// ---- Creation --------------------------------------------------------------------------------

bool Window::registerClass() {
    HAB hab = ThreadAnchor::anchorBlock();
    CLASSINFO info{};
    if (!WinQueryClassInfo(hab, className(), &info)) {
        return WinRegisterClass(hab, className(), instanceProc_, attributes_.classStyle,
                                bindingWordBytes);
    }
    if (info.pfnWindowProc != instanceProc_) setFlag(needsSubclass, true);
    return true;
}

bool Window::create() {
    if (isFlagSet(frameClient)) return true;
    if (isFlagSet(fromResource)) return bindExisting();
    return createWindow();
}

bool Window::createWindow() {
    if (!registerClass()) return false;
    // A class of another procedure never hands the object over on WM_CREATE, and a window it
    // makes while being created must not take this object instead.
    setCreatingObject(isFlagSet(needsSubclass) ? nullptr : this);
    HWND handle =
        WinCreateWindow(parentHandle(), className(), attributes_.text.get(), attributes_.style,
                        attributes_.x, attributes_.y, attributes_.cx, attributes_.cy, ownerHandle(),
                        HWND_TOP, attributes_.id, attributes_.controlData, attributes_.presParams);
    // Whatever happened inside, the object is not left for the next window of this thread.
    setCreatingObject(nullptr);
    if (handle == 0) return false;
    if (isFlagSet(needsSubclass)) return subclassAndSetUp(handle);
    handle_ = handle;
    return true;
}

// The class's own procedure saw WM_CREATE without the object, so binding and set-up happen now,
// and that procedure becomes the default one. A window of a class that keeps no words cannot
// hold the binding: subclassed all the same, it would send every message past its class. It is
// given up as one that could not be made, and no window is left that nothing serves.
bool Window::subclassAndSetUp(HWND handle) {
    if (!bindAndSubclass(handle)) {
        WinDestroyWindow(handle);
        return false;
    }
    setupWindow();
    return true;
}

bool Window::bindAndSubclass(HWND handle) {
    if (!bindObject(handle, this)) return false;
    handle_ = handle;
    defaultProc_ = WinSubclassWindow(handle_, instanceProc_);
    return true;
}

// The window is the parent's, so one that cannot hold the binding is left as it is, served by
// its own class.
bool Window::bindExisting() {
    HWND handle = WinWindowFromID(parentHandle(), attributes_.id);
    if (handle == 0 || !bindObject(handle, this)) return false;
    handle_ = handle;
    defaultProc_ = WinSubclassWindow(handle, instanceProc_);
    // A window that already belonged to the framework must not send default processing back
    // into the framework's own procedure.
    if (defaultProc_ == instanceProc_ || defaultProc_ == nullptr) defaultProc_ = WinDefWindowProc;
    setupWindow();
    return true;
}

void Window::closeWindow() {
    WinDestroyWindow(handle_);
}

LONG Window::windowId() const {
    return LONG(attributes_.id);
}

PCSZ Window::className() const {
    return windowClassName;
}

// ---- Set-up and placement --------------------------------------------------------------------

void Window::setupWindow() {
    WindowObject::setupWindow();
    if (!isFlagSet(frameClient) && hasPlacement()) placeFromAttributes();
    updatePosition();
}

bool Window::hasPlacement() const {
    return attributes_.x != -1 || attributes_.y != -1 || attributes_.cx != -1 ||
           attributes_.cy != -1;
}

// A window made minimized or maximized gets that state at once; the given position becomes the
// one it returns to when restored.
void Window::placeFromAttributes() {
    ULONG state = (attributes_.style & WS_MINIMIZED)   ? SWP_MINIMIZE
                  : (attributes_.style & WS_MAXIMIZED) ? SWP_MAXIMIZE
                                                       : 0;
    if (state == 0) {
        WinSetWindowPos(handle_, 0, attributes_.x, attributes_.y, attributes_.cx, attributes_.cy,
                        SWP_SIZE | SWP_MOVE);
        return;
    }
    // Changing the state moves the window, and the attributes follow every move; the position
    // to return to is taken before.
    const LONG restore[] = {attributes_.x, attributes_.y, attributes_.cx, attributes_.cy};
    WinSetWindowPos(handle_, 0, 0, 0, 0, 0, state);
    WinSetWindowUShort(handle_, QWS_XRESTORE, USHORT(restore[0]));
    WinSetWindowUShort(handle_, QWS_YRESTORE, USHORT(restore[1]));
    WinSetWindowUShort(handle_, QWS_CXRESTORE, USHORT(restore[2]));
    WinSetWindowUShort(handle_, QWS_CYRESTORE, USHORT(restore[3]));
}

void Window::updatePosition() {
    SWP position{};
    if (!WinQueryWindowPos(handle_, &position)) return;
    attributes_.x = position.x;
    attributes_.y = position.y;
    attributes_.cx = position.cx;
    attributes_.cy = position.cy;
}

void Window::setCaption(PCSZ text) {
    attributes_.text.assign(text);
    WinSetWindowText(handle_, attributes_.text.get());
}

MRESULT Window::notifyParent(USHORT code, MPARAM parameter) {
    if (parent() == nullptr) return nullptr;
    return WinSendMsg(parentHandle(), WM_CONTROL, MPFROM2SHORT(USHORT(attributes_.id), code),
                      parameter);
}

// ---- Scrolling and painting ------------------------------------------------------------------

void Window::dispatchScroll(Message& message) {
    routeScroll(*this, message);
}

void Window::paint(HPS hps, const RECTL& rectangle) {
    WinFillRect(hps, &rectangle, SYSCLR_WINDOW);
}

// ---- Handlers --------------------------------------------------------------------------------

// The client of a frame is set up by its frame. Creation goes on either way, and the message
// does not reach the default procedure.
void Window::wmCreate(Message& message) {
    if (!isFlagSet(frameClient)) setupWindow();
    message.result = nullptr;
}

void Window::wmPaint(Message& /*message*/) {
    RECTL update{};
    HPS hps = WinBeginPaint(handle_, 0, &update);
    if (hps == 0) return;
    paint(hps, update);
    WinEndPaint(hps);
}

void Window::wmScroll(Message& message) {
    dispatchScroll(message);
}

void Window::wmSize(Message& message) {
    defaultWindowProc(message);
    attributes_.cx = SHORT1FROMMP(message.param2);
    attributes_.cy = SHORT2FROMMP(message.param2);
}

void Window::wmButton1Down(Message& message) {
    defaultWindowProc(message);
}

void Window::wmAdjustWindowPos(Message& message) {
    defaultWindowProc(message);
    const SWP* position = static_cast<const SWP*>(message.param1);
    if (position == nullptr) return;
    if (position->fl & SWP_SIZE) {
        attributes_.cx = position->cx;
        attributes_.cy = position->cy;
    }
    if (position->fl & SWP_MOVE) {
        attributes_.x = position->x;
        attributes_.y = position->y;
    }
}
