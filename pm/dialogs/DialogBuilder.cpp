#include "pm/dialogs/DialogBuilder.h"

#include <memory>

#include "pm/dialogs/DialogItems.h"
#include "pm/frame/FrameControls.h"
#include "pm/pmdlg.h"
#include "pm/pmframe.h"

namespace pm::dialogs {

BuiltDialog DialogBuilder::build(const DialogPlan& plan, PVOID createParams) {
    HWND frame = makeFrame(plan);
    if (!frame) return {};
    POINTL clientOrigin{0, 0};
    if (!placeFrame(frame, plan, clientOrigin) || !makeItems(frame, plan, clientOrigin)) {
        WinDestroyWindow(frame);
        return {};
    }
    return initialize(frame, plan, createParams);
}

// The frame paints its whole area in the dialog background, so it must leave its items alone.
HWND DialogBuilder::makeFrame(const DialogPlan& plan) {
    FRAMECDATA frameData{sizeof(FRAMECDATA), plan.frameFlags, USHORT(plan.module), USHORT(plan.id)};
    ULONG style = (plan.style & ~WS_VISIBLE) |
                  frame::FrameControls::frameStyleFor(plan.frameFlags) | WS_CLIPCHILDREN;
    return WinCreateWindow(plan.parent, WC_FRAME, plan.title.c_str(), style, plan.position.x,
                           plan.position.y, 0, 0, plan.owner, HWND_TOP, plan.id, &frameData,
                           nullptr);
}

// The frame grows around the client area by what its border and frame controls take.
bool DialogBuilder::placeFrame(HWND frame, const DialogPlan& plan, POINTL& clientOrigin) {
    RECTL rect{0, 0, plan.clientSize.cx, plan.clientSize.cy};
    if (!WinCalcFrameRect(frame, &rect, FALSE)) return false;
    clientOrigin = {-rect.xLeft, -rect.yBottom};
    return WinSetWindowPos(frame, 0, plan.position.x, plan.position.y, rect.xRight - rect.xLeft,
                           rect.yTop - rect.yBottom, SWP_MOVE | SWP_SIZE) != FALSE;
}

// Each item goes below the ones before it, so that the z-order from the top is the template's
// order: the order of the tab stops and groups.
bool DialogBuilder::makeItems(HWND frame, const DialogPlan& plan, POINTL clientOrigin) {
    for (const DialogItemPlan& item : plan.items) {
        const RECTL& r = item.rect;
        HWND hwnd = WinCreateWindow(frame, item.windowClass.c_str(), item.text.c_str(), item.style,
                                    clientOrigin.x + r.xLeft, clientOrigin.y + r.yBottom,
                                    r.xRight - r.xLeft, r.yTop - r.yBottom, frame, HWND_BOTTOM,
                                    item.id, item.controlData, nullptr);
        if (!hwnd) return false;
    }
    return true;
}

// The dialog procedure takes over only now, so that WM_INITDLG is the first message it sees.
BuiltDialog DialogBuilder::initialize(HWND frame, const DialogPlan& plan, PVOID createParams) {
    std::shared_ptr<DialogState> state = DialogState::attachTo(frame, plan.isMessageBox);
    state->frameProcedure =
        WinSubclassWindow(frame, plan.procedure ? plan.procedure : WinDefDlgProc);

    HWND firstItem = DialogItems(frame).firstTabItem();
    bool focusTaken = WinSendMsg(frame, WM_INITDLG, MPFROMHWND(firstItem), createParams) != nullptr;
    if (!WinIsWindow(0, frame)) return {0, state};
    if (!focusTaken) state->initialFocus = firstItem;
    if ((plan.style & WS_VISIBLE) && !state->dismissed) {
        WinShowWindow(frame, TRUE);
        if (!focusTaken && firstItem) WinSetFocus(HWND_DESKTOP, firstItem);
    }
    return {frame, state};
}

}  // namespace pm::dialogs
