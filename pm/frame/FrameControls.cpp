/*
 * Builds the child windows that a frame's creation flags ask for, then loads its menu, accelerator
 * table and icon. The frame's FrameData must be attached beforehand, because create records the
 * flags in it and loadResources the handles. The controls are made with zero size and get their
 * places at the end, when FrameFormatter::update lays out the frame. The client window is not made
 * here.
 */
#include "pm/frame/FrameControls.h"

#include "pm/core/ThreadContext.h"
#include "pm/frame/FrameData.h"
#include "pm/frame/FrameFormatter.h"
#include "pm/frame/SystemCommands.h"
#include "pm/pmctls.h"
#include "pm/pmmenu.h"

namespace pm::frame {

namespace {

// SC_CLOSE is missing from this list because createSystemMenu adds it by itself, below a
// separator.
struct SystemMenuItem {
    USHORT id;
    const char* text;
};

// Each text carries its key after a tab.
constexpr SystemMenuItem kSystemMenuItems[] = {
    {SC_RESTORE, "~Restore\tAlt+F5"},    {SC_MOVE, "~Move\tAlt+F7"},
    {SC_SIZE, "~Size\tAlt+F8"},          {SC_MINIMIZE, "Mi~nimize\tAlt+F9"},
    {SC_MAXIMIZE, "Ma~ximize\tAlt+F10"}, {SC_HIDE, "~Hide\tAlt+F11"},
};

HWND menuWindow(HWND parent, HWND owner, ULONG style, USHORT id) {
    return WinCreateWindow(parent, WC_MENU, nullptr, style, 0, 0, 0, 0, owner, HWND_TOP, id,
                           nullptr, nullptr);
}

// MIT_END appends, so the items appear in the order of the calls. The cast is there only because a
// message parameter is a pointer to non-const.
void insert(HWND menu, USHORT style, USHORT id, HWND submenu, std::uintptr_t handle,
            const char* text) {
    MENUITEM item{MIT_END, style, 0, id, submenu, handle};
    WinSendMsg(menu, MM_INSERTITEM, &item, const_cast<char*>(text));
}

}  // namespace

// The three border flags exclude each other in the result, and the strongest wins: FCF_SIZEBORDER
// together with FCF_BORDER gives FS_SIZEBORDER alone. The other flags are carried over one by one.
ULONG FrameControls::frameStyleFor(ULONG flags) {
    ULONG style = 0;
    if (flags & FCF_SIZEBORDER)
        style |= FS_SIZEBORDER;
    else if (flags & FCF_DLGBORDER)
        style |= FS_DLGBORDER;
    else if (flags & FCF_BORDER)
        style |= FS_BORDER;
    if (flags & FCF_TASKLIST) style |= FS_TASKLIST;
    if (flags & FCF_NOBYTEALIGN) style |= FS_NOBYTEALIGN;
    if (flags & FCF_AUTOICON) style |= FS_AUTOICON;
    if (flags & FCF_SHELLPOSITION) style |= FS_SHELLPOSITION;
    if (flags & FCF_ICON) style |= FS_ICON;
    if (flags & FCF_ACCELTABLE) style |= FS_ACCELTABLE;
    return style;
}

// Makes two menus: a bar in the title row holding a single picture, and the pull-down with the
// commands that hangs from it. The pull-down's parent is the desktop, so the frame's edges do not
// clip it, and its owner is the bar.
HWND FrameControls::createSystemMenu(HWND frame, ULONG flags) {
    HWND bar = menuWindow(frame, frame, MS_ACTIONBAR | MS_TITLEBUTTON, FID_SYSMENU);
    if (!bar) return 0;
    HWND pullDown = menuWindow(HWND_DESKTOP, bar, 0, SC_SYSMENU);
    // The bar is still returned when the pull-down could not be made, but then it has no item.
    if (!pullDown) return bar;
    for (const SystemMenuItem& item : kSystemMenuItems) {
        // Hide is offered only to frames that also have the hide button; the other commands are
        // listed whatever the flags say.
        if (item.id == SC_HIDE && !(flags & FCF_HIDEBUTTON)) continue;
        insert(pullDown, MIS_TEXT | MIS_SYSCOMMAND, item.id, 0, 0, item.text);
    }
    insert(pullDown, MIS_SEPARATOR, 0, 0, 0, nullptr);
    insert(pullDown, MIS_TEXT | MIS_SYSCOMMAND, SC_CLOSE, 0, 0, "~Close\tAlt+F4");
    // A frame inside another window shows a different picture from one directly on the desktop.
    bool child = WinQueryWindow(frame, QW_PARENT) != HWND_DESKTOP;
    HBITMAP picture = WinGetSysBitmap(HWND_DESKTOP, child ? SBMP_CHILDSYSMENU : SBMP_SYSMENU);
    insert(bar, MIS_BITMAP | MIS_SUBMENU, SC_SYSMENU, pullDown, picture, nullptr);
    return bar;
}

// The order of the inserts is the order of the buttons: hide, minimize, maximize. The formatter
// derives the width of this bar from its item count, so a button added here widens it by itself.
HWND FrameControls::createMinMax(HWND frame, ULONG flags) {
    HWND bar = menuWindow(frame, frame, MS_ACTIONBAR | MS_TITLEBUTTON, FID_MINMAX);
    if (!bar) return 0;
    USHORT style = MIS_BITMAP | MIS_SYSCOMMAND;
    if (flags & FCF_HIDEBUTTON)
        insert(bar, style, SC_HIDE, 0, WinGetSysBitmap(HWND_DESKTOP, SBMP_HIDE), nullptr);
    if (flags & FCF_MINBUTTON)
        insert(bar, style, SC_MINIMIZE, 0, WinGetSysBitmap(HWND_DESKTOP, SBMP_MINBUTTON), nullptr);
    if (flags & FCF_MAXBUTTON)
        insert(bar, style, SC_MAXIMIZE, 0, WinGetSysBitmap(HWND_DESKTOP, SBMP_MAXBUTTON), nullptr);
    return bar;
}

// The menu, the accelerator table and the icon share the one resource id. A missing menu or table
// stops the load with false, which also makes create fail.
bool FrameControls::loadResources(HWND frame, const FRAMECDATA& data) {
    FrameData* state = FrameData::of(frame);
    if (!state) return false;
    HAB hab = WinQueryAnchorBlock(frame);
    if (data.flCreateFlags & FCF_MENU) {
        if (!WinLoadMenu(frame, data.hmodResources, data.idResources)) return false;
    }
    if (data.flCreateFlags & FCF_ACCELTABLE) {
        // Both fields get the same handle: accelTable is the one in use and may be replaced by the
        // program, while loadedAccelTable remembers what the frame has to destroy. The icon below
        // follows the same pattern.
        state->accelTable = state->loadedAccelTable =
            WinLoadAccelTable(hab, data.hmodResources, data.idResources);
        if (!state->accelTable) return false;
    }
    // A missing icon is no reason to refuse the window: it shows the platform's own picture.
    if (data.flCreateFlags & FCF_ICON) {
        state->icon = state->loadedIcon =
            WinLoadPointer(HWND_DESKTOP, data.hmodResources, data.idResources);
    }
    return true;
}

bool FrameControls::create(HWND frame, const FRAMECDATA& data, PCSZ title) {
    FrameData* state = FrameData::of(frame);
    if (!state) return false;
    ULONG flags = data.flCreateFlags;
    state->createFlags = flags;
    if (flags & FCF_TITLEBAR) {
        WinCreateWindow(frame, WC_TITLEBAR, title, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP,
                        FID_TITLEBAR, nullptr, nullptr);
    }
    if (flags & FCF_SYSMENU) createSystemMenu(frame, flags);
    // Any one of the three button flags is enough for the bar, which then holds just the buttons
    // asked for.
    if (flags & (FCF_MINBUTTON | FCF_MAXBUTTON | FCF_HIDEBUTTON)) createMinMax(frame, flags);
    if (flags & FCF_VERTSCROLL) {
        WinCreateWindow(frame, WC_SCROLLBAR, nullptr, SBS_VERT, 0, 0, 0, 0, frame, HWND_TOP,
                        FID_VERTSCROLL, nullptr, nullptr);
    }
    if (flags & FCF_HORZSCROLL) {
        WinCreateWindow(frame, WC_SCROLLBAR, nullptr, SBS_HORZ, 0, 0, 0, 0, frame, HWND_TOP,
                        FID_HORZSCROLL, nullptr, nullptr);
    }
    // On failure the controls made so far are left in place as children of the frame, and the
    // layout is not run.
    if (!loadResources(frame, data)) return false;
    SystemCommands::stateChanged(frame, 0);
    // Layout comes last, since it measures the controls that exist by now, the loaded menu among
    // them.
    FrameFormatter::update(frame);
    return true;
}

}  // namespace pm::frame

BOOL WinCreateFrameControls(HWND hwndFrame, const FRAMECDATA* pfcdata, PCSZ pszTitle) {
    if (!pm::frame::FrameData::of(hwndFrame)) return pm::core::fail(PMERR_INVALID_HWND);
    if (!pfcdata) return pm::core::fail(PMERR_PARAMETER_OUT_OF_RANGE);
    return pm::frame::FrameControls::create(hwndFrame, *pfcdata, pszTitle) ? TRUE : FALSE;
}
