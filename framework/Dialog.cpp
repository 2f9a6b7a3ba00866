#include "framework/Dialog.h"

#include "app/Application.h"
#include "framework/ObjectWatch.h"
#include "framework/WindowProcedure.h"
#include "pm/pmdlg.h"
#include "pm/pmframe.h"

constinit const DispatchTable::Entry Dialog::dispatchEntries[] = {
    handler<&Dialog::cmOk>(childIndex(DID_OK)), handler<&Dialog::cmCancel>(childIndex(DID_CANCEL)),
    handler<&Dialog::wmClose>(WM_CLOSE),        handler<&Dialog::wmInitDlg>(WM_INITDLG),
    handler<&Dialog::wmScroll>(WM_VSCROLL),     handler<&Dialog::wmScroll>(WM_HSCROLL),
};
constinit DispatchTable Dialog::classDispatchTable{&WindowObject::classDispatchTable,
                                                   Dialog::dispatchEntries};

namespace {

// One axis of the dialog's place: its centre over the parent's centre, then moved onto the
// screen, the far edge first so that a dialog larger than the screen keeps its near edge on it.
LONG centredOnScreen(LONG parentStart, LONG parentExtent, LONG extent, LONG screenExtentValue) {
    LONG position = parentStart + (parentExtent - extent) / 2;
    LONG screenExtent = WinQuerySysValue(HWND_DESKTOP, screenExtentValue);
    if (position + extent > screenExtent) position = screenExtent - extent;
    if (position < 0) position = 0;
    return position;
}

}  // namespace

Dialog::Dialog(WindowObject* parent, ULONG resourceId)
    : WindowObject(parent, centerOverParent | isDialogObject),
      resourceId_(resourceId),
      creationParameter_(this) {
    instanceProc_ = dialogProcedure;
    defaultProc_ = WinDefDlgProc;
    if (theApplication != nullptr) resourceModule_ = theApplication->resourceModule();
}

Dialog::~Dialog() {
    forEachChild([](WindowObject* child) {
        if (child->handle() == 0) delete child;
    });
}

// ---- Running ---------------------------------------------------------------------------------

// The dialog procedure binds the new window to this object on its first message. Once the call
// is over the object is not left for the next window this thread makes: by then it may even be
// freed.
bool Dialog::create() {
    isModal_ = false;
    setCreatingObject(this);
    HWND handle = WinLoadDlg(parentHandle(), ownerHandle(), instanceProc_, resourceModule_,
                             resourceId_, creationParameter_);
    setCreatingObject(nullptr);
    if (handle == 0) return false;
    handle_ = handle;
    return true;
}

// The dialog is freed when its window goes at the end of the run, so nothing of it is touched
// after the platform call. The platform answers DID_ERROR also for a window destroyed before
// the dialog was dismissed (from outside, or in its own set-up); that window was made, so only a
// run that left this object alive is a creation error.
ULONG Dialog::execute() {
    isModal_ = true;
    HWND parent = isFlagSet(modalKeepsParent) ? parentHandle() : HWND_DESKTOP;
    ObjectWatch watch(this);
    setCreatingObject(this);
    ULONG result = WinDlgBox(parent, ownerHandle(), instanceProc_, resourceModule_, resourceId_,
                             creationParameter_);
    setCreatingObject(nullptr);
    bool windowMissing = result == DID_ERROR && !watch.objectFreed();
    if (windowMissing && theApplication != nullptr) theApplication->reportError(300);
    return result;
}

ULONG execDialogOrFree(Dialog* dialog) {
    return windowOrFree(dialog, [dialog] {
        return theApplication != nullptr ? theApplication->execDialog(dialog) : ULONG(DID_ERROR);
    });
}

void Dialog::endDialog(ULONG result) {
    if (closeChecksRunning_ > 0) {
        if (!putOffEnd_) putOffEnd_ = result;
        return;
    }
    HWND dialog = handle_;
    if (isModal_) WinDismissDlg(dialog, result);
    WinDestroyWindow(dialog);
}

// A modeless dialog has no one to give DID_CANCEL to; ending it only destroys its window.
void Dialog::closeWindow() {
    endDialog(DID_CANCEL);
}

// A check that asks the user (a validator's message box) runs a message loop, in which the
// dialog's own Cancel or closing can still come. The end they ask for waits until the check has
// returned, so that nothing the check is looking at is freed under it, and then wins over the
// check's answer: the dialog is gone and the caller must touch nothing of it.
bool Dialog::closeCheckAgrees() {
    ++closeChecksRunning_;
    const bool agreed = canClose();
    --closeChecksRunning_;
    if (!putOffEnd_) return agreed;
    if (closeChecksRunning_ == 0) {
        const ULONG result = *putOffEnd_;
        putOffEnd_.reset();
        endDialog(result);
    }
    return false;
}

LONG Dialog::windowId() const {
    return LONG(resourceId_);
}

PCSZ Dialog::className() const {
    return WC_FRAME;
}

// ---- Set-up and placement --------------------------------------------------------------------

void Dialog::setupWindow() {
    WindowObject::setupWindow();
    if (isFlagSet(centerOverParent)) placeCentred();
}

// Worked out in screen coordinates and then expressed in those of the dialog's window parent,
// which is the desktop for a modal dialog and the parent window for a modeless one.
void Dialog::placeCentred() {
    HWND over = parentHandle();
    SWP parentPos{};
    SWP dialogPos{};
    if (!WinQueryWindowPos(over, &parentPos) || !WinQueryWindowPos(handle_, &dialogPos)) return;
    POINTL parentCorner{0, 0};
    WinMapWindowPoints(over, HWND_DESKTOP, &parentCorner, 1);
    POINTL place{centredOnScreen(parentCorner.x, parentPos.cx, dialogPos.cx, SV_CXSCREEN),
                 centredOnScreen(parentCorner.y, parentPos.cy, dialogPos.cy, SV_CYSCREEN)};
    WinMapWindowPoints(HWND_DESKTOP, WinQueryWindow(handle_, QW_PARENT), &place, 1);
    WinSetWindowPos(handle_, 0, place.x, place.y, 0, 0, SWP_MOVE | SWP_ACTIVATE);
}

// ---- Scrolling -------------------------------------------------------------------------------

void Dialog::dispatchScroll(Message& message) {
    routeScroll(*this, message);
}

// ---- Handlers --------------------------------------------------------------------------------

void Dialog::cmOk(Message& /*message*/) {
    if (!closeCheckAgrees()) return;
    transferData(transferFromControls);
    endDialog(DID_OK);
}

void Dialog::cmCancel(Message& /*message*/) {
    endDialog(DID_CANCEL);
}

// Closing from the system menu asks the same check as OK, and ends as Cancel does.
void Dialog::wmClose(Message& message) {
    if (!closeCheckAgrees()) {
        message.result = MRFROMLONG(1);
        return;
    }
    message.result = nullptr;
    closeWindow();
}

void Dialog::wmInitDlg(Message& message) {
    setupWindow();
    message.result = MRFROMLONG(TRUE);
}

void Dialog::wmScroll(Message& message) {
    dispatchScroll(message);
}
