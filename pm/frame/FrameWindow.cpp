/*
 * Answers a frame window's messages: procedure() hands each one to a handler here or straight to
 * the formatter, painter, tracker or system command code, and leaves unlisted ones to
 * WinDefWindowProc. The handlers are static and keep nothing themselves; what has to last between
 * messages sits in the frame's FrameData, set up at WM_CREATE. Child controls are looked up by
 * their FID_ identifiers when needed, so a frame may lack a title bar, menu bar or client.
 * Activation and focus changes both record lastFocus, which passFocusOn() reads to choose where
 * the focus goes.
 */
#include "pm/frame/FrameWindow.h"

#include <algorithm>

#include "pm/frame/AccelTables.h"
#include "pm/frame/FrameControls.h"
#include "pm/frame/FrameData.h"
#include "pm/frame/FrameFormatter.h"
#include "pm/frame/FramePainter.h"
#include "pm/frame/FrameTracker.h"
#include "pm/frame/Pointers.h"
#include "pm/frame/SystemCommands.h"
#include "pm/help/HelpInstance.h"
#include "pm/menus/MenuSession.h"
#include "pm/menus/MenuWindow.h"

namespace pm::frame {

namespace {

// Sizing handles at the corners reach this far along the edges.
constexpr LONG kCornerReach = 16;

HWND client(HWND frame) {
    return WinWindowFromID(frame, FID_CLIENT);
}

// The handle may have been stored a while ago, so WinIsWindow is asked before anything about its
// state. The frame itself is refused, or passFocusOn() could hand the focus back to the window it
// should leave.
bool isFocusable(HWND frame, HWND hwnd) {
    return hwnd && hwnd != frame && WinIsWindow(0, hwnd) && WinIsChild(hwnd, frame) &&
           WinIsWindowVisible(hwnd) && WinIsWindowEnabled(hwnd);
}

}  // namespace

MRESULT FrameWindow::procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            return create(hwnd, static_cast<const CREATESTRUCT*>(mp2));
        case WM_DESTROY:
            return destroy(hwnd);
        case WM_PAINT:
            FramePainter::paint(hwnd);
            return nullptr;
        case WM_SIZE:
            FrameFormatter::update(hwnd);
            return nullptr;
        case WM_QUERYFRAMECTLCOUNT:
            return MRFROMLONG(FrameFormatter::controlCount(hwnd));
        case WM_FORMATFRAME:
            return MRFROMLONG(
                FrameFormatter::format(hwnd, static_cast<SWP*>(mp1), static_cast<RECTL*>(mp2)));
        case WM_CALCFRAMERECT:
            return MRFROMLONG(
                FrameFormatter::calcRect(hwnd, static_cast<RECTL*>(mp1), LONGFROMMP(mp2) != FALSE));
        case WM_UPDATEFRAME:
            FrameFormatter::update(hwnd);
            return MRFROMLONG(TRUE);
        case WM_ADJUSTWINDOWPOS:
            return adjustWindowPos(hwnd, static_cast<SWP*>(mp1));
        // adjustWindowPos() sends this to the frame itself, which gives a program that subclasses
        // the frame the chance to change the SWP; by the time it arrives here nothing is left to
        // do.
        case WM_ADJUSTFRAMEPOS:
            return nullptr;
        case WM_QUERYTRACKINFO:
            return queryTrackInfo(hwnd, LONGFROMMP(mp1), static_cast<TRACKINFO*>(mp2));
        case WM_TRACKFRAME:
            return MRFROMLONG(FrameTracker::trackFrame(hwnd, SHORT1FROMMP(mp1), true) ? TRUE
                                                                                      : FALSE);
        case WM_MINMAXFRAME:
            return minMaxFrame(hwnd, static_cast<SWP*>(mp1));
        case WM_SYSCOMMAND:
            return SystemCommands::run(hwnd, SHORT1FROMMP(mp1));
        case WM_ACTIVATE:
            return activate(hwnd, SHORT1FROMMP(mp1) != 0);
        case WM_SETFOCUS:
            return setFocus(hwnd, HWNDFROMMP(mp1), SHORT1FROMMP(mp2) != 0);
        case WM_CLOSE:
            return close(hwnd);
        case WM_HELP:
            return help(hwnd, mp1, mp2);
        case WM_COMMAND:
        case WM_CONTROL:
        case WM_VSCROLL:
        case WM_HSCROLL:
            return toClient(hwnd, msg, mp1, mp2);
        case WM_MENUSELECT:
            return MRFROMLONG(TRUE);
        case WM_TRANSLATEACCEL:
            return translateAccel(hwnd, static_cast<QMSG*>(mp1));
        case WM_CHAR:
            return character(hwnd, mp1, mp2);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
            return buttonDown(hwnd, msg, mp1, mp2);
        case WM_SETWINDOWPARAMS:
            return setWindowParams(hwnd, mp1, mp2);
        case WM_SETACCELTABLE:
            return MRFROMLONG(
                WinSetAccelTable(WinQueryAnchorBlock(hwnd), HACCEL(LONGFROMMP(mp1)), hwnd));
        case WM_QUERYACCELTABLE:
            return MRFROMLONG(WinQueryAccelTable(WinQueryAnchorBlock(hwnd), hwnd));
        case WM_SETICON:
            // The frame does not take over this handle: destroy() removes loadedIcon and does not
            // look at icon.
            if (FrameData* data = FrameData::of(hwnd)) data->icon = HPOINTER(LONGFROMMP(mp1));
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return MRFROMLONG(TRUE);
        case WM_QUERYICON:
            return MRFROMLONG(FrameData::of(hwnd) ? FrameData::of(hwnd)->icon : 0);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT FrameWindow::create(HWND frame, const CREATESTRUCT* create) {
    // FrameData comes first, so that messages arriving while the controls are being created
    // already find it.
    FrameData::create(frame);
    auto* controls = create ? static_cast<const FRAMECDATA*>(create->pCtlData) : nullptr;
    // TRUE from WM_CREATE stops the creation of the frame, so a failure among the controls fails
    // the whole window. Without control data the frame starts with no controls, which is no error.
    if (controls && !WinCreateFrameControls(frame, controls, create->pszText))
        return MRFROMLONG(TRUE);
    return nullptr;
}

MRESULT FrameWindow::destroy(HWND frame) {
    // Ended first, while the menu bar can still be found by its identifier.
    menus::MenuSession::endIfInvolves(WinWindowFromID(frame, FID_MENU));
    if (FrameData* data = FrameData::of(frame)) {
        AccelTables::remove(data->loadedAccelTable);
        Pointers::remove(data->loadedIcon);
    }
    return nullptr;
}

MRESULT FrameWindow::activate(HWND frame, bool active) {
    FrameData* data = FrameData::of(frame);
    if (!data) return nullptr;
    data->active = active;
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    // If the focus is on the frame itself or outside it, the window remembered earlier stays.
    if (active && isFocusable(frame, focus)) data->lastFocus = focus;
    if (HWND title = WinWindowFromID(frame, FID_TITLEBAR))
        WinSendMsg(title, TBM_SETHILITE, MPFROMSHORT(active), nullptr);
    WinInvalidateRect(frame, nullptr, FALSE);
    return nullptr;
}

// The focus falls back to the frame from a window inside it that went out of sight (the client
// of a frame being minimized): that window takes it again once it shows.
MRESULT FrameWindow::setFocus(HWND frame, HWND previous, bool gaining) {
    if (!gaining) return nullptr;
    FrameData* data = FrameData::of(frame);
    // isFocusable() would be too strict here, since a window that has just been hidden must still
    // be remembered. Whether it can take the focus is tested when the focus is passed on.
    if (data && previous != frame && WinIsWindow(0, previous) && WinIsChild(previous, frame))
        data->lastFocus = previous;
    passFocusOn(frame);
    return nullptr;
}

void FrameWindow::passFocusOn(HWND frame) {
    FrameData* data = FrameData::of(frame);
    // A remembered window that is hidden or disabled is passed over but not forgotten, so a later
    // call can still return to it.
    HWND target = data && isFocusable(frame, data->lastFocus) ? data->lastFocus : client(frame);
    // This second test is for the client, which may be missing, hidden or disabled; the focus then
    // stays where it is.
    if (isFocusable(frame, target)) WinSetFocus(HWND_DESKTOP, target);
}

MRESULT FrameWindow::close(HWND frame) {
    // With a client, closing is its decision: the frame's default handling runs only when there is
    // none.
    if (HWND c = client(frame)) return WinSendMsg(c, WM_CLOSE, nullptr, nullptr);
    return WinDefWindowProc(frame, WM_CLOSE, nullptr, nullptr);
}

MRESULT FrameWindow::toClient(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (HWND c = client(frame)) return WinSendMsg(c, msg, mp1, mp2);
    return nullptr;
}

MRESULT FrameWindow::translateAccel(HWND frame, QMSG* message) {
    if (!message) return MRFROMLONG(FALSE);
    FrameData* data = FrameData::of(frame);
    // The order sets the priority: the frame's own table, then the system keys, then F1 for help.
    // The first to take the key ends the search, so a program can give F1 a meaning of its own.
    if (data && data->accelTable && AccelTables::translate(data->accelTable, frame, *message))
        return MRFROMLONG(TRUE);
    if (AccelTables::translateSystemKeys(frame, *message)) return MRFROMLONG(TRUE);
    if (translateHelpKey(frame, *message)) return MRFROMLONG(TRUE);
    return WinDefWindowProc(frame, WM_TRANSLATEACCEL, message, nullptr);
}

// F1 asks for help where a help instance looks after the frame, unless the program's own
// accelerators took the key first.
bool FrameWindow::translateHelpKey(HWND frame, QMSG& message) {
    USHORT flags = SHORT1FROMMP(message.mp1);
    // Only the press of a plain F1 counts; its release, or F1 with Shift, Ctrl or Alt, is left
    // alone.
    bool f1 = message.msg == WM_CHAR && (flags & KC_VIRTUALKEY) && !(flags & KC_KEYUP) &&
              !(flags & (KC_SHIFT | KC_CTRL | KC_ALT)) && SHORT2FROMMP(message.mp2) == VK_F1;
    if (!f1 || !help::HelpInstance::associatedWith(frame)) return false;
    // The key message is rewritten in place, so the caller goes on with a WM_HELP for the frame,
    // whichever window had the focus. It then reaches help() through procedure().
    message.hwnd = frame;
    message.msg = WM_HELP;
    message.mp1 = nullptr;
    message.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
    return true;
}

// The help manager answers WM_HELP for the windows it looks after; elsewhere the client decides.
MRESULT FrameWindow::help(HWND frame, MPARAM mp1, MPARAM mp2) {
    if (help::HelpInstance::showHelpFor(frame)) return nullptr;
    return toClient(frame, WM_HELP, mp1, mp2);
}

// Keys nobody inside took: Alt alone enters the menu bar, Alt with a letter opens the pull-down
// of that mnemonic. A frame without a menu bar leaves both to the frame around it.
MRESULT FrameWindow::character(HWND frame, MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    HWND menu = WinWindowFromID(frame, FID_MENU);
    // Alt counts on its release, because only then is it known that no other key was pressed in
    // between (KC_LONEKEY).
    if (menu && (flags & KC_KEYUP) && (flags & KC_LONEKEY) && SHORT2FROMMP(mp2) == VK_ALT) {
        WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_APPMENU),
                   MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return MRFROMLONG(TRUE);
    }
    bool altLetter =
        !(flags & KC_KEYUP) && (flags & KC_ALT) && !(flags & KC_CTRL) && SHORT1FROMMP(mp2);
    if (menu && altLetter) {
        int item = menus::MenuWindow::mnemonicItem(menu, UCHAR(SHORT1FROMMP(mp2)));
        // A negative item means that no menu entry has this mnemonic; the key then goes on to the
        // default handling.
        if (item >= 0) {
            menus::MenuSession::beginWithItem(menu, item);
            return MRFROMLONG(TRUE);
        }
    }
    return WinDefWindowProc(frame, WM_CHAR, mp1, mp2);
}

MRESULT FrameWindow::queryTrackInfo(HWND frame, ULONG flags, TRACKINFO* info) {
    if (!info) return MRFROMLONG(FALSE);
    // At least 1, so that a frame without a border still gets an outline.
    LONG b = std::max<LONG>(1, FrameFormatter::borderWidth(frame));
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    RECTL parent{0, 0, 0, 0};
    // The frame's position is relative to its parent, and so is this rectangle, so the two can be
    // used together as track and boundary rectangles.
    WinQueryWindowRect(WinQueryWindow(frame, QW_PARENT), &parent);
    SIZEL minimum = FrameFormatter::minimumSize(frame);
    // The largest size is twice the screen or the parent, whichever is larger: a 1024 wide screen
    // and an 800 wide parent allow 2048. The initializer below is positional and must follow the
    // order of TRACKINFO's fields: border, grid, keyboard step, rectangles, limits, flags.
    LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
         screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    *info = TRACKINFO{
        b,
        b,
        1,
        1,
        8,
        8,
        {swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy},
        parent,
        {minimum.cx, minimum.cy},
        {std::max(screenWidth, parent.xRight) * 2, std::max(screenHeight, parent.yTop) * 2},
        flags};
    return MRFROMLONG(TRUE);
}

// A maximized frame's border lies just outside its parent, so that the client gets all of it.
MRESULT FrameWindow::minMaxFrame(HWND frame, SWP* swp) {
    if (!swp) return MRFROMLONG(FALSE);
    if (swp->fl & SWP_MAXIMIZE) {
        ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
        LONG b = 0;
        if (style & FS_SIZEBORDER)
            b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
        else if (style & FS_DLGBORDER)
            b = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
        else if (style & FS_BORDER)
            b = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
        // With a border of 4, a place of 0, 0 and 640 x 480 becomes -4, -4 and 648 x 488.
        swp->x -= b, swp->y -= b, swp->cx += 2 * b, swp->cy += 2 * b;
    }
    SystemCommands::stateChanged(frame, swp->fl);
    // The controls change with the state even when the size stays the same.
    SWP now{};
    WinQueryWindowPos(frame, &now);
    // A change of size brings a WM_SIZE, which updates the frame anyway. The comparison needs the
    // size with the border already added, and the message is posted so that it is handled after
    // the state has changed.
    if (now.cx == swp->cx && now.cy == swp->cy) WinPostMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
    return MRFROMLONG(FALSE);
}

MRESULT FrameWindow::adjustWindowPos(HWND frame, SWP* swp) {
    if (!swp) return nullptr;
    WinSendMsg(frame, WM_ADJUSTFRAMEPOS, swp, nullptr);
    return nullptr;
}

ULONG FrameWindow::borderEdgesAt(HWND frame, POINTL point) {
    if (!(WinQueryWindowULong(frame, QWL_STYLE) & FS_SIZEBORDER)) return 0;
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(frame, &rect);
    LONG b = FrameFormatter::borderWidth(frame);
    bool left = point.x < b, right = point.x >= rect.xRight - b;
    bool bottom = point.y < b, top = point.y >= rect.yTop - b;
    if (!left && !right && !bottom && !top) return 0;
    ULONG edges = 0;
    // Near a corner two edges are combined. In a 200 x 100 frame with a border of 4, the point 2,
    // 50 gives TF_LEFT alone, while 2, 10 lies within kCornerReach of the bottom and gives TF_LEFT
    // and TF_BOTTOM.
    if (left || ((top || bottom) && point.x < kCornerReach)) edges |= TF_LEFT;
    if (right || ((top || bottom) && point.x >= rect.xRight - kCornerReach)) edges |= TF_RIGHT;
    if (bottom || ((left || right) && point.y < kCornerReach)) edges |= TF_BOTTOM;
    if (top || ((left || right) && point.y >= rect.yTop - kCornerReach)) edges |= TF_TOP;
    return edges;
}

MRESULT FrameWindow::buttonDown(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The default handling comes before any tracking, and the style is read only after it; its
    // result is not used.
    WinDefWindowProc(frame, msg, mp1, mp2);
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    if (style & WS_MINIMIZED) {
        if (msg == WM_BUTTON1DBLCLK) {
            // Posted, so that the restore begins only after this handler has returned.
            WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE),
                       MPFROM2SHORT(CMDSRC_OTHER, TRUE));
        } else {
            FrameTracker::trackFrame(frame, TF_MOVE, true);
        }
        return MRFROMLONG(TRUE);
    }
    // A maximized frame is not sized by its border.
    if (style & WS_MAXIMIZED) return MRFROMLONG(TRUE);
    // The casts to SHORT keep the sign: a coordinate of -2 would otherwise read as 65534.
    POINTL at{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
    if (ULONG edges = borderEdgesAt(frame, at)) FrameTracker::trackFrame(frame, edges, true);
    return MRFROMLONG(TRUE);
}

// The frame's text is its title: the title bar shows it.
MRESULT FrameWindow::setWindowParams(HWND frame, MPARAM mp1, MPARAM mp2) {
    MRESULT result = WinDefWindowProc(frame, WM_SETWINDOWPARAMS, mp1, mp2);
    auto* params = static_cast<const WNDPARAMS*>(mp1);
    // Only a change of text concerns the title bar; other parameters end with the default
    // handling.
    if (!params || !(params->fsStatus & WPM_TEXT)) return result;
    if (HWND title = WinWindowFromID(frame, FID_TITLEBAR))
        WinSendMsg(title, WM_SETWINDOWPARAMS, mp1, mp2);
    // A minimized frame shows its title under the icon, so it has to be painted again.
    if (WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED)
        WinInvalidateRect(frame, nullptr, FALSE);
    return result;
}

}  // namespace pm::frame
