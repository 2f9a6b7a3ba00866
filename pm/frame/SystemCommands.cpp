/*
 * Carries out a frame's system commands and keeps its menu and buttons in step with its state.
 * Commands that change the state go through WinSetWindowPos, tracking goes to FrameTracker, and
 * the menu commands start a menu mode. stateChanged works separately from the new state's flags:
 * it first swaps the maximize or restore button, then derives the system menu's enabled items from
 * the buttons it finds.
 */
#include "pm/frame/SystemCommands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "pm/frame/FrameTracker.h"
#include "pm/menus/MenuSession.h"
#include "pm/pmmenu.h"

namespace pm::frame {

namespace {

// The first MIA_DISABLED is the mask, so the item's other attributes stay as they are.
void setDisabled(HWND menu, USHORT id, bool disabled) {
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
               MPFROM2SHORT(MIA_DISABLED, disabled ? MIA_DISABLED : 0));
}

bool hasItem(HWND menu, USHORT id) {
    MENUITEM item{};
    return WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &item) != nullptr;
}

// The button that maximizes becomes the one that restores, and back.
void swapButton(HWND minmax, USHORT from, USHORT to, ULONG bitmap) {
    // The queried item is reused, so the new button keeps the old one's other fields, its position
    // among them. Without the old button nothing changes.
    MENUITEM item{};
    if (!WinSendMsg(minmax, MM_QUERYITEM, MPFROM2SHORT(from, FALSE), &item)) return;
    item.id = to;
    item.hItem = WinGetSysBitmap(HWND_DESKTOP, bitmap);
    WinSendMsg(minmax, MM_DELETEITEM, MPFROM2SHORT(from, FALSE), nullptr);
    WinSendMsg(minmax, MM_INSERTITEM, &item, nullptr);
}

bool isFrameWindow(HWND hwnd) {
    char name[16];
    return WinQueryClassName(hwnd, sizeof name, name) > 0 && std::string(name) == WC_FRAME;
}

}  // namespace

// The result is null for every command, and unknown ones are ignored.
MRESULT SystemCommands::run(HWND frame, USHORT command) {
    switch (command) {
        case SC_CLOSE:
            // Posted, not sent, so the frame closes only after this command has returned.
            WinPostMsg(frame, WM_CLOSE, nullptr, nullptr);
            break;
        case SC_MINIMIZE:
            WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE | SWP_SHOW);
            break;
        case SC_RESTORE:
            WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE | SWP_SHOW);
            break;
        case SC_HIDE:
            WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_HIDE);
            WinValidateRect(frame, nullptr, TRUE);  // nothing of it waits to be painted
            break;
        case SC_MOVE:
            FrameTracker::trackFrame(frame, TF_MOVE, false);
            break;
        case SC_SIZE:
            FrameTracker::trackFrame(frame, 0, false);
            break;
        case SC_NEXT:
        case SC_NEXTWINDOW:
        case SC_NEXTFRAME:
            activateNext(frame);
            break;
        case SC_APPMENU:
            enterMenuBar(frame);
            break;
        case SC_SYSMENU:
            openSystemMenu(frame);
            break;
        default:
            break;
    }
    return nullptr;
}

void SystemCommands::stateChanged(HWND frame, ULONG flags) {
    bool minimized = flags & SWP_MINIMIZE, maximized = flags & SWP_MAXIMIZE;
    if (HWND minmax = WinWindowFromID(frame, FID_MINMAX)) {
        // The item checks make a repeated call for the same state harmless: the swap happens only
        // while the wrong button is there.
        if (maximized && hasItem(minmax, SC_MAXIMIZE))
            swapButton(minmax, SC_MAXIMIZE, SC_RESTORE, SBMP_RESTOREBUTTON);
        if (!maximized && hasItem(minmax, SC_RESTORE))
            swapButton(minmax, SC_RESTORE, SC_MAXIMIZE, SBMP_MAXBUTTON);
    }
    HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU);
    if (!sysmenu) return;
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    HWND minmax = WinWindowFromID(frame, FID_MINMAX);
    bool canMinimize = minmax && hasItem(minmax, SC_MINIMIZE);
    // A maximized frame has the restore button in place of the maximize button, so either one
    // shows that the frame can be maximized.
    bool canMaximize = minmax && (hasItem(minmax, SC_MAXIMIZE) || hasItem(minmax, SC_RESTORE));
    // For a maximized frame with a sizing border and both buttons, Restore and Minimize are
    // enabled while Move, Size and Maximize are disabled.
    setDisabled(sysmenu, SC_RESTORE, !minimized && !maximized);
    setDisabled(sysmenu, SC_MOVE, maximized);
    setDisabled(sysmenu, SC_SIZE, minimized || maximized || !(style & FS_SIZEBORDER));
    setDisabled(sysmenu, SC_MINIMIZE, minimized || !canMinimize);
    setDisabled(sysmenu, SC_MAXIMIZE, maximized || !canMaximize);
}

// The next visible frame among the siblings takes the focus; this one goes to the bottom.
void SystemCommands::activateNext(HWND frame) {
    HWND parent = WinQueryWindow(frame, QW_PARENT);
    std::vector<HWND> frames;
    HENUM henum = WinBeginEnumWindows(parent);
    for (HWND h = WinGetNextWindow(henum); h; h = WinGetNextWindow(henum)) {
        // The frame itself is listed even when hidden, so the search below is sure to find it.
        if (h == frame || (isFrameWindow(h) && WinIsWindowVisible(h))) frames.push_back(h);
    }
    WinEndEnumWindows(henum);
    if (frames.size() < 2) return;
    auto it = std::find(frames.begin(), frames.end(), frame);
    HWND next = (it + 1 == frames.end()) ? frames.front() : *(it + 1);
    // With A, B and C from top to bottom, leaving A gives B, C, A, and leaving B then gives C, A,
    // B. Sending the old frame to the bottom is what lets repeated commands reach all of them.
    WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
    WinSetWindowPos(next, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    WinSetFocus(HWND_DESKTOP, next);
}

// A frame without a menu bar falls back to its system menu; if it lacks that too, nothing happens.
void SystemCommands::enterMenuBar(HWND frame) {
    if (HWND menu = WinWindowFromID(frame, FID_MENU)) {
        WinSendMsg(menu, MM_STARTMENUMODE, MPFROMSHORT(FALSE), MPFROMSHORT(FALSE));
    } else {
        openSystemMenu(frame);
    }
}

void SystemCommands::openSystemMenu(HWND frame) {
    if (HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU))
        menus::MenuSession::beginWithItem(sysmenu, 0);
}

}  // namespace pm::frame
