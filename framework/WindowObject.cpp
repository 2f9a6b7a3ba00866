/*
 * Turns window messages into calls on objects and keeps the tree of parents and children those
 * calls travel through. A message is looked up in the object's dispatch table, and one without a
 * handler goes to the default of its slot: a command climbs to the parent, a control's
 * notification goes to the parent under the control's identifier, and the rest go to the window's
 * default procedure. The same child ring serves set-up, data transfer and closing. The end of a
 * bound window is the end of its object too: wmDestroy closes the children, unbinds the window and
 * deletes the object.
 */
#include "framework/WindowObject.h"

#include "app/Application.h"
#include "framework/Commands.h"
#include "framework/ObjectWatch.h"
#include "framework/WindowProcedure.h"
#include "pm/pmctls.h"
#include "pm/pmhelp.h"

constinit const DispatchTable::Entry WindowObject::dispatchEntries[] = {
    handler<&WindowObject::wmClose>(WM_CLOSE),
    handler<&WindowObject::wmDestroy>(WM_DESTROY),
    handler<&WindowObject::wmCommand>(WM_COMMAND),
    handler<&WindowObject::wmControl>(WM_CONTROL),
    handler<&WindowObject::wmSaveApplication>(WM_SAVEAPPLICATION),
    handler<&WindowObject::wmOwnerDraw>(WM_DRAWITEM),
    handler<&WindowObject::wmOwnerDraw>(WM_MEASUREITEM),
    handler<&WindowObject::wmMouseEnter>(WM_MOUSEENTER),
    handler<&WindowObject::wmMouseLeave>(WM_MOUSELEAVE),
    handler<&WindowObject::hmError>(HM_ERROR),
    handler<&WindowObject::cmQuit>(commandIndex(command::quit)),
};
constinit DispatchTable WindowObject::classDispatchTable{nullptr, WindowObject::dispatchEntries};

namespace {

void callDefaultWindowProc(WindowObject& object, Message& message) {
    object.defaultWindowProc(message);
}
void callDefaultCommand(WindowObject& object, Message& message) {
    object.defaultCommand(message);
}
void callDefaultChildNotify(WindowObject& object, Message& message) {
    object.defaultChildNotify(message);
}
void callDefaultNotification(WindowObject& object, Message& message) {
    object.defaultNotification(message);
}

MessageHandler defaultHandler(DefaultSlot slot) {
    switch (slot) {
        case DefaultSlot::command:
            return callDefaultCommand;
        case DefaultSlot::childNotify:
            return callDefaultChildNotify;
        case DefaultSlot::notification:
            return callDefaultNotification;
        case DefaultSlot::windowProc:
            break;
    }
    return callDefaultWindowProc;
}

bool isMainWindow(const WindowObject* object) {
    return theApplication != nullptr && theApplication->mainWindow() == object;
}

ULONG commandOf(const Message& message) {
    return SHORT1FROMMP(message.param1);
}
// For a push button's WM_COMMAND the command value is the button's identifier, so routePushButton
// can use this as a child index.
ULONG identifierOf(const Message& message) {
    return SHORT1FROMMP(message.param1);
}

}  // namespace

// The answer is never null, so dispatch can call it unchecked.
MessageHandler findHandler(const WindowObject& object, DispatchIndex index, DefaultSlot slot) {
    MessageHandler found = object.dispatchTable().find(index);
    return found != nullptr ? found : defaultHandler(slot);
}

void dispatch(WindowObject& object, Message& message, DispatchIndex index, DefaultSlot slot) {
    findHandler(object, index, slot)(object, message);
}

// The search starts one table above ownTable. A handler must pass the table of its own class, not
// the object's dispatchTable(): in an object of a derived class that could find the same handler
// again and recurse.
void dispatchToBase(const DispatchTable& ownTable, WindowObject& object, Message& message) {
    const DispatchTable* base = ownTable.parent();
    MessageHandler inherited = base != nullptr ? base->find(messageIndex(message.msg)) : nullptr;
    if (inherited == nullptr) inherited = defaultHandler(DefaultSlot::windowProc);
    inherited(object, message);
}

// A scroll bar with an object gets the scroll code as a notification. Otherwise this object's
// table is asked under the bar's identifier, and when this object received the message itself, the
// command default passes it straight to the default procedure.
void routeScroll(WindowObject& object, Message& message) {
    USHORT identifier = SHORT1FROMMP(message.param1);
    if (WindowObject* child = object.childWithId(identifier)) {
        dispatch(*child, message, notificationIndex(SHORT2FROMMP(message.param2)),
                 DefaultSlot::notification);
        return;
    }
    dispatch(object, message, childIndex(identifier), DefaultSlot::command);
}

// ---- Construction and destruction ------------------------------------------------------------

WindowObject::WindowObject(WindowObject* parent, ULONG classFlags)
    : parent_(parent), nextSibling_(this), flags_(classFlags) {
    if (parent_ != nullptr) parent_->addChild(this);
}

WindowObject::~WindowObject() {
    ObjectWatch::objectFreeing(this);
    // When wmDestroy deletes the object, handle_ is already 0 and this branch is skipped.
    if (handle_ != 0) {
        // The window outlives its object: it must not reach a freed object through its word.
        bindObject(handle_, nullptr);
        if (defaultProc_ != nullptr) WinSubclassWindow(handle_, defaultProc_);
    }
    detachChildren();
    if (parent_ != nullptr) parent_->removeChild(this);
}

// Children that never got a window outlive their parent (whoever made them frees them). They
// must not reach the freed parent then, so they are left without one.
void WindowObject::detachChildren() {
    // This rewrites the link being walked, so the walk has to take the next sibling before it
    // calls.
    forEachChild([](WindowObject* child) {
        child->parent_ = nullptr;
        child->nextSibling_ = child;
    });
    lastChild_ = nullptr;
    childCount_ = 0;
}

// ---- Default operations ----------------------------------------------------------------------

void WindowObject::defaultWindowProc(Message& message) {
    // The receiver is passed rather than handle_, because wmDestroy comes here after it has
    // cleared handle_.
    PFNWP procedure = defaultProc_ != nullptr ? defaultProc_ : WinDefWindowProc;
    message.result = procedure(message.receiver, message.msg, message.param1, message.param2);
}

// The command has come back to the window that received it once it reaches that window's
// object. The binding tells, not the handle: inside its WM_DESTROY the object no longer holds
// the handle, and its top-level ancestor would send the command back to it without end.
void WindowObject::defaultCommand(Message& message) {
    if (message.receiver == handle_ || objectOf(message.receiver) == this) {
        defaultWindowProc(message);
        return;
    }
    // An object without a parent hands the command to the object of the receiving window, which
    // need not be an ancestor of the focus. With the focus in C, a child of the parentless P, and
    // the message received by F, the order is C, P, F and then F's default procedure.
    WindowObject* next = parent_ != nullptr ? parent_ : objectOf(message.receiver);
    if (next == nullptr) {
        defaultWindowProc(message);
        return;
    }
    dispatch(*next, message, commandIndex(commandOf(message)), DefaultSlot::command);
}

void WindowObject::defaultChildNotify(Message& message) {
    // The children of a frame's client are answered by the frame when the client has no handler
    // for them.
    if (isFlagSet(frameClient) && parent_ != nullptr) {
        dispatch(*parent_, message, childIndex(identifierOf(message)), DefaultSlot::childNotify);
        return;
    }
    defaultWindowProc(message);
}

void WindowObject::defaultNotification(Message& message) {
    // A control that does not handle its own notification leaves it to its parent. Code 1 from
    // control 101 is looked up in the control under notificationIndex(1), then in the parent under
    // childIndex(101).
    if (parent_ == nullptr) return;
    dispatch(*parent_, message, childIndex(identifierOf(message)), DefaultSlot::childNotify);
}

// ---- Other virtual operations ----------------------------------------------------------------

void WindowObject::focus() {
    WinSetFocus(HWND_DESKTOP, handle_);
}

void WindowObject::createChildren() {
    if (theApplication == nullptr) return;
    forEachChild([](WindowObject* child) { theApplication->makeWindow(child); });
}

// Closing a child can run its wmDestroy, which deletes it and unlinks it from this list in the
// middle of the walk.
void WindowObject::closeChildren() {
    forEachChild([](WindowObject* child) { child->closeWindow(); });
}

// Identifiers taken from messages are 16 bits wide, 0 to 65535, so none of them matches the -1 of
// a child without an identifier.
LONG WindowObject::windowId() const {
    return -1;
}

// The children's windows come first, because the transfer writes into them.
void WindowObject::setupWindow() {
    createChildren();
    transferData(transferToControls);
}

// The first child that refuses ends the search. Children without a window are not asked, and an
// object without children agrees.
bool WindowObject::canClose() {
    return firstChildThat([](WindowObject* child) {
               return child->handle() != 0 && !child->canClose();
           }) == nullptr;
}

ULONG WindowObject::transfer(BYTE* /*position*/, ULONG /*direction*/) {
    return 0;
}

// The record has no offsets of its own: each field starts where the sizes answered before it add
// up to. Two children answering 20 and 10 bytes have their fields at 0 and 20. A child must
// therefore answer the same size in both directions, and changing the order of the children or
// their transferEnabled flags changes the layout.
void WindowObject::transferData(ULONG direction) {
    if (transferBuffer_ == nullptr) return;
    BYTE* position = transferBuffer_;
    forEachChild([&](WindowObject* child) {
        if (child->isFlagSet(transferEnabled)) position += child->transfer(position, direction);
    });
}

// Joining a child list makes this object the child's parent: a frame hands the children it
// does not keep to its client this way.
void WindowObject::addChild(WindowObject* child) {
    // A child has only one sibling link, so it must have left any earlier list before it joins
    // this one.
    if (child == nullptr) return;
    child->parent_ = this;
    if (lastChild_ == nullptr) {
        child->nextSibling_ = child;
    } else {
        // The list is a ring entered at its last child, whose link leads to the first. Adding C to
        // A, B links C to A and B to C, and C becomes the last.
        child->nextSibling_ = lastChild_->nextSibling_;
        lastChild_->nextSibling_ = child;
    }
    lastChild_ = child;
    ++childCount_;
}

void WindowObject::removeChild(WindowObject* child) {
    if (child == nullptr || lastChild_ == nullptr) return;
    // The ring has no backward links, so the search looks for the child's predecessor, starting at
    // the last child. The step count ends it after one round, and a child that is not in the list
    // changes nothing.
    WindowObject* element = lastChild_;
    for (LONG step = 0; step < childCount_; ++step, element = element->nextSibling_) {
        if (element->nextSibling_ != child) continue;
        if (--childCount_ == 0) {
            lastChild_ = nullptr;
            return;
        }
        // Removing C from A, B, C finds B as the predecessor: B becomes the last child and then
        // takes over C's link to A.
        if (child == lastChild_) lastChild_ = element;
        element->nextSibling_ = child->nextSibling_;
        return;
    }
}

// A parent that has no window yet gives 0 here, not the desktop.
HWND WindowObject::parentHandle() const {
    return parent_ != nullptr ? parent_->handle_ : HWND_DESKTOP;
}

HWND WindowObject::ownerHandle() const {
    return parentHandle();
}

void WindowObject::saveApplication() {}

void WindowObject::childHover(bool /*entering*/, WindowObject* /*child*/) {}

// ---- Non-virtual operations ------------------------------------------------------------------

void WindowObject::setFlag(ULONG bits, bool on) {
    if (on) {
        flags_ |= bits;
    } else {
        flags_ &= ~bits;
    }
}

WindowObject* WindowObject::childWithId(LONG identifier) const {
    return firstChildThat(
        [identifier](WindowObject* child) { return child->windowId() == identifier; });
}

bool WindowObject::enableWindow() {
    return handle_ != 0 && WinEnableWindow(handle_, TRUE);
}

bool WindowObject::disableWindow() {
    return handle_ != 0 && WinEnableWindow(handle_, FALSE);
}

// ---- Handlers of the root table --------------------------------------------------------------

void WindowObject::wmClose(Message& message) {
    // A client neither decides nor closes for itself: its frame is asked and closed in its place,
    // unless the client is the application's main window, where the application is asked. No path
    // reaches the default procedure, which would answer WM_CLOSE by posting WM_QUIT.
    bool client = isFlagSet(frameClient) && parent_ != nullptr;
    bool agreed = isMainWindow(this) ? theApplication->canClose()
                  : client           ? parent_->canClose()
                                     : canClose();
    if (!agreed) {
        message.result = MRFROMLONG(1);
        return;
    }
    message.result = nullptr;
    // Closing may free this object; nothing here is touched afterwards.
    (client ? parent_ : this)->closeWindow();
}

// The window's own class procedure still sees WM_DESTROY: a platform class that the object
// subclassed (a control, a frame, a dialog) releases what it keeps for the window there.
void WindowObject::wmDestroy(Message& message) {
    // Cleared first, so that the destructor does not try to restore the procedure of a window that
    // is going away, and enableWindow and disableWindow do nothing from here on.
    handle_ = 0;
    closeChildren();
    if (isMainWindow(this)) theApplication->mainWindowDestroyed();
    defaultWindowProc(message);
    // The platform destroys the window's own children after it, and they may still tell it
    // something (an entry field that loses the focus does): that must not reach a freed object.
    bindObject(message.receiver, nullptr);
    message.result = nullptr;
    // The object must come from new, and whoever dispatched the message must not touch it
    // afterwards.
    delete this;
}

void WindowObject::wmCommand(Message& message) {
    switch (SHORT1FROMMP(message.param2)) {
        case CMDSRC_MENU:
        case CMDSRC_ACCELERATOR:
            routeMenuCommand(message);
            return;
        case CMDSRC_PUSHBUTTON:
            routePushButton(message);
            return;
        default:
            defaultWindowProc(message);
            return;
    }
}

// A command starts at the object with the input focus and climbs through its parents.
void WindowObject::routeMenuCommand(Message& message) {
    WindowObject* target = objectOf(WinQueryFocus(HWND_DESKTOP));
    // A focus window without an object leaves the receiver's own object to start the climb.
    if (target == nullptr) target = this;
    dispatch(*target, message, commandIndex(commandOf(message)), DefaultSlot::command);
}

void WindowObject::routePushButton(Message& message) {
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    // Focus 0 is ruled out first, because children without a window also have handle 0 and would
    // match it.
    WindowObject* button = focus == 0 ? nullptr : firstChildThat([focus](WindowObject* child) {
        return child->handle() == focus;
    });
    if (button != nullptr) {
        dispatch(*button, message, notificationIndex(BN_CLICKED), DefaultSlot::notification);
        return;
    }
    // Without a focused child to act as the button, the click is handled here as a notification
    // from the control with that identifier.
    dispatch(*this, message, childIndex(identifierOf(message)), DefaultSlot::childNotify);
}

void WindowObject::wmControl(Message& message) {
    ULONG identifier = identifierOf(message);
    if (WindowObject* child = childWithId(LONG(identifier))) {
        // The low half of param1 is the identifier and the high half the code: 0x00010065 is code
        // 1 from control 101.
        ULONG code = SHORT2FROMMP(message.param1);
        dispatch(*child, message, notificationIndex(code), DefaultSlot::notification);
        return;
    }
    dispatch(*this, message, childIndex(identifier), DefaultSlot::childNotify);
}

void WindowObject::wmSaveApplication(Message& message) {
    defaultWindowProc(message);
    saveApplication();
}

// The platform asks the owner to draw or measure an item; the request is handed to the child it
// concerns under the same message.
void WindowObject::wmOwnerDraw(Message& message) {
    if (WindowObject* child = childWithId(LONG(identifierOf(message)))) {
        dispatch(*child, message, messageIndex(message.msg), DefaultSlot::windowProc);
        return;
    }
    defaultWindowProc(message);
}

// The flag is read from the child, so each control chooses for itself whether its parent hears of
// the pointer.
void WindowObject::tellParentAboutHover(bool entering) {
    if (parent_ != nullptr && isFlagSet(hoverNotify)) parent_->childHover(entering, this);
}

void WindowObject::wmMouseEnter(Message& message) {
    tellParentAboutHover(true);
    defaultWindowProc(message);
}

void WindowObject::wmMouseLeave(Message& message) {
    tellParentAboutHover(false);
    defaultWindowProc(message);
}

// Without an application the answer is 0, and the default procedure is not called in either case.
void WindowObject::hmError(Message& message) {
    LONG answer =
        theApplication != nullptr ? theApplication->helpError(LONG(LONGFROMMP(message.param1))) : 0;
    message.result = MRFROMLONG(ULONG(answer));
}

void WindowObject::cmQuit(Message& /*message*/) {
    if (theApplication != nullptr) theApplication->quit(true);
}
