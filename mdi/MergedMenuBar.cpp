#include "mdi/MergedMenuBar.h"

#include <algorithm>
#include <string>

#include "framework/Menu.h"
#include "framework/WindowUtilities.h"
#include "mdi/BitmapCopier.h"
#include "mdi/MdiClient.h"

namespace {

// The item's whole text; empty for an item without one.
std::string itemTextOf(Menu& menu, USHORT id) {
    SHORT length = menu.itemTextLength(id);
    if (length <= 0) return {};
    std::string text(size_t(length) + 1, '\0');
    text.resize(size_t(std::max<SHORT>(menu.itemText(id, SHORT(length + 1), text.data()), 0)));
    return text;
}

PCSZ textOrNone(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

// An empty pull-down, filled each time it opens.
HWND makePullDown(HWND parent, HWND owner, USHORT id) {
    return WinCreateWindow(parent, WC_MENU, nullptr, 0, 0, 0, 0, 0, owner, HWND_TOP, id, nullptr,
                           nullptr);
}

}  // namespace

Menu* MergedMenuBar::menuBar() const {
    MdiClientFrameInterface* frame = client_.mdiFrame();
    Menu* bar = frame != nullptr ? frame->menuBar() : nullptr;
    return bar != nullptr && bar->rootMenu() != 0 ? bar : nullptr;
}

bool MergedMenuBar::isMergedId(USHORT id) const {
    return mergedSystemIds_.isReserved(id) || mergedButtonIds_.isReserved(id);
}

MergedMenuBar::ChildItem MergedMenuBar::childItemOf(USHORT mergedId) const {
    FrameWindow* active = client_.activeChild();
    if (active == nullptr) return {};
    HWND child = active->handle();
    if (mergedSystemIds_.isReserved(mergedId)) {
        return {systemMenuOf(child), mergedSystemIds_.childIdOf(mergedId)};
    }
    if (mergedButtonIds_.isReserved(mergedId)) {
        return {minMaxOf(child), mergedButtonIds_.childIdOf(mergedId)};
    }
    return {};
}

void MergedMenuBar::enter(SWP& position, FrameWindow* child) {
    Menu* bar = menuBar();
    if (bar == nullptr || child == nullptr) return;
    maximizedMode_ = true;
    RECTL before{};
    WinQueryWindowRect(client_.handle(), &before);
    HWND barWindow = bar->rootMenu();
    savedMenuBarStyle_ = WinQueryWindowULong(barWindow, QWL_STYLE);
    WinSetWindowULong(barWindow, QWL_STYLE, savedMenuBarStyle_ | MS_ACTIONBAR);
    {
        BitmapCopier copier(WinQueryAnchorBlock(client_.handle()));
        WinEnableWindowUpdate(barWindow, FALSE);
        mergeSystemMenu(*bar, systemMenuOf(child->handle()), copier);
        mergeButtons(*bar, minMaxOf(child->handle()), copier);
        WinEnableWindowUpdate(barWindow, TRUE);
    }
    RECTL after{};
    WinQueryWindowRect(client_.handle(), &after);
    position.cy -= before.yTop - after.yTop;
}

// The items go to the left end of the menu bar, and the Window pull-down moves right with them.
void MergedMenuBar::mergeSystemMenu(Menu& bar, HWND systemMenu, BitmapCopier& copier) {
    mergedSystemIds_.clear();
    if (systemMenu == 0) return;
    Menu source(systemMenu);
    SHORT count = std::min<SHORT>(source.itemCount(), SHORT(mergedIdsPerKind));
    if (MdiClientFrameInterface* frame = client_.mdiFrame()) frame->moveWindowMenu(count);
    for (SHORT position = 0; position < count; ++position) {
        USHORT childId = source.itemIdAt(position);
        MENUITEM item = lentItem(source, childId, position, mergedSystemIds_, copier);
        if (source.submenuOf(childId) != 0) {
            item.afStyle |= MIS_SUBMENU;
            item.hwndSubMenu = makePullDown(systemMenu, systemMenu, item.id);
        }
        bar.insertItem(item, textOrNone(itemTextOf(source, childId)));
    }
}

// Only the buttons that minimize and restore: a maximized child has no use for the others.
void MergedMenuBar::mergeButtons(Menu& bar, HWND minMax, BitmapCopier& copier) {
    mergedButtonIds_.clear();
    if (minMax == 0) return;
    Menu source(minMax);
    SHORT count = source.itemCount();
    for (SHORT position = 0; position < count && !mergedButtonIds_.isFull(); ++position) {
        USHORT childId = source.itemIdAt(position);
        if (childId != SC_RESTORE && childId != SC_MINIMIZE) continue;
        MENUITEM item = lentItem(source, childId, MIT_END, mergedButtonIds_, copier);
        item.afStyle |= MIS_BUTTONSEPARATOR;
        bar.insertItem(item, textOrNone(itemTextOf(source, childId)));
    }
}

// The child's item as the menu bar shows it: its text, or a copy of its bitmap (none when it
// cannot be copied), without the child's attributes.
MENUITEM MergedMenuBar::lentItem(Menu& source, USHORT childId, SHORT position, MergedItems& items,
                                 BitmapCopier& copier) {
    MENUITEM item{};
    source.queryItem(childId, false, item);
    bool bitmap = item.afStyle & MIS_BITMAP;
    HBITMAP copy = bitmap ? copier.copy(HBITMAP(item.hItem)) : 0;
    USHORT style = bitmap ? MIS_BITMAP : MIS_TEXT;
    return MENUITEM{position, style, 0, items.add(childId, copy), 0, copy};
}

void MergedMenuBar::leave() {
    if (!maximizedMode_) return;
    Menu* bar = menuBar();
    HWND barWindow = bar != nullptr ? bar->rootMenu() : 0;
    if (barWindow != 0) {
        WinSetWindowULong(barWindow, QWL_STYLE, savedMenuBarStyle_);
        WinEnableWindowUpdate(barWindow, FALSE);
    }
    if (MdiClientFrameInterface* frame = client_.mdiFrame()) {
        frame->moveWindowMenu(-LONG(mergedSystemIds_.count()));
    }
    removeMergedItems(bar, mergedSystemIds_);
    removeMergedItems(bar, mergedButtonIds_);
    if (barWindow != 0) WinEnableWindowUpdate(barWindow, TRUE);
    maximizedMode_ = false;
}

// The items go before their bitmap copies do.
void MergedMenuBar::removeMergedItems(Menu* bar, MergedItems& items) {
    if (bar != nullptr) {
        for (size_t index = 0; index < items.count(); ++index) {
            bar->deleteItem(items.mergedIdAt(index), false);
        }
    }
    items.clear();
}

void MergedMenuBar::initMenu(Message& message) {
    USHORT mergedId = SHORT1FROMMP(message.param1);
    if (maximizedMode_ && isMergedId(mergedId)) {
        menuOpen_ = true;
        refreshMergedPullDown(mergedId, HWNDFROMMP(message.param2));
    }
    passToFrame(message);
}

// The child brings its own pull-down up to date first, as if it were opening it itself; the
// merged pull-down then shows a copy of what the child's shows now.
void MergedMenuBar::refreshMergedPullDown(USHORT mergedId, HWND pullDown) {
    ChildItem item = childItemOf(mergedId);
    if (item.menu == 0 || item.id == 0 || pullDown == 0) return;
    HWND submenu = Menu(item.menu).submenuOf(item.id);
    if (submenu == 0) return;
    HWND child = client_.activeChild()->handle();
    WinSendMsg(child, WM_INITMENU, MPFROMSHORT(item.id), MPFROMHWND(submenu));
    WinSendMsg(child, WM_MENUEND, MPFROMSHORT(item.id), MPFROMHWND(submenu));
    Menu(pullDown).deleteAll();
    copyMenu(submenu, pullDown, child);
}

// The items keep the child's identifiers, styles, attributes and bitmaps; each submenu gets a
// pull-down of its own, filled from the child's once the child has brought it up to date.
void MergedMenuBar::copyMenu(HWND source, HWND target, HWND child) {
    Menu from(source);
    Menu to(target);
    SHORT count = from.itemCount();
    for (SHORT position = 0; position < count; ++position) {
        USHORT id = from.itemIdAt(position);
        MENUITEM item{};
        if (!from.queryItem(id, false, item)) continue;
        std::string text = itemTextOf(from, id);
        item.iPosition = MIT_END;
        HWND submenu = (item.afStyle & MIS_SUBMENU) ? item.hwndSubMenu : 0;
        if (submenu == 0) {
            to.insertItem(item, textOrNone(text));
            continue;
        }
        WinSendMsg(child, WM_INITMENU, MPFROMSHORT(id), MPFROMHWND(submenu));
        WinSendMsg(child, WM_MENUEND, MPFROMSHORT(id), MPFROMHWND(submenu));
        item.hwndSubMenu = makePullDown(target, submenu, id);
        to.insertItem(item, textOrNone(text));
        copyMenu(submenu, item.hwndSubMenu, child);
    }
}

void MergedMenuBar::endMenu(Message& message) {
    if (maximizedMode_ && isMergedId(SHORT1FROMMP(message.param1))) menuOpen_ = false;
    passToFrame(message);
}

// A choice carried out here answers FALSE, so that the menu posts no command of its own: the
// child's Close must not reach the main window as the main window's own.
void MergedMenuBar::selectMenu(Message& message) {
    USHORT id = SHORT1FROMMP(message.param1);
    bool chosen = SHORT2FROMMP(message.param1) == TRUE;
    if (chosen && menuOpen_) {
        MENUITEM item{};
        if (Menu(HWNDFROMMP(message.param2)).queryItem(id, false, item) &&
            !(item.afStyle & MIS_SUBMENU)) {
            sendToActiveChild(id, item.afStyle);
        }
        message.result = MRFROMLONG(FALSE);
        return;
    }
    if (chosen && maximizedMode_ && isMergedId(id)) {
        ChildItem childItem = childItemOf(id);
        MENUITEM item{};
        if (childItem.id != 0 && Menu(childItem.menu).queryItem(childItem.id, false, item) &&
            !(item.afStyle & MIS_SUBMENU)) {
            sendToActiveChild(childItem.id, item.afStyle);
            message.result = MRFROMLONG(FALSE);
            return;
        }
    }
    passToFrame(message);
}

void MergedMenuBar::sendToActiveChild(USHORT id, USHORT style) {
    if (style & MIS_SYSCOMMAND) {
        client_.sendSysCommand(id);
    } else {
        client_.sendCommand(id);
    }
}

void MergedMenuBar::passToFrame(Message& message) {
    if (WindowObject* frame = client_.parent()) frame->defaultWindowProc(message);
}
