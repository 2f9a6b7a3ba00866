/*
 * Carries out the MM_ messages on the MenuModel attached to a menu window. handle() unpacks the
 * parameters and passes them to a helper, which usually finds its item with findItem(). That
 * search may end in a submenu, so changes and repaints go to the menu in the ItemRef, not to the
 * one that got the message. Changes that can alter an item's size go through itemsChanged(), which
 * drops the layout, repaints and, for a frame's menu bar, checks the height.
 */
#include "pm/menus/MenuMessages.h"

#include <algorithm>
#include <cstring>

#include "pm/menus/MenuLayout.h"
#include "pm/menus/MenuModel.h"
#include "pm/menus/MenuSession.h"
#include "pm/pmframe.h"

namespace pm::menus {

namespace {

MRESULT answer(LONG value) {
    return MRFROMLONG(ULONG(value));
}
MRESULT answerShort(SHORT value) {
    return MRFROMSHORT(USHORT(value));
}

USHORT idOf(MPARAM mp1) {
    return SHORT1FROMMP(mp1);
}
bool withSubmenus(MPARAM mp1) {
    return SHORT2FROMMP(mp1) != 0;
}

void repaint(HWND menu) {
    WinInvalidateRect(menu, nullptr, FALSE);
}

// A submenu handle must belong to a window that has a MenuModel, otherwise the item is refused. A
// MIS_SUBMENU item without a handle is accepted.
MRESULT insertItem(HWND menu, MenuModel& model, const MENUITEM* item, PCSZ text) {
    if (!item) return answerShort(MIT_ERROR);
    if ((item->afStyle & MIS_SUBMENU) && item->hwndSubMenu && !MenuModel::of(item->hwndSubMenu)) {
        return answerShort(MIT_ERROR);
    }
    SHORT at = model.insert(*item, text);
    // The submenu gets this menu as its owner only if it has none, so an owner chosen by the
    // program stays.
    if ((item->afStyle & MIS_SUBMENU) && item->hwndSubMenu &&
        !WinQueryWindow(item->hwndSubMenu, QW_OWNER)) {
        WinSetOwner(item->hwndSubMenu, menu);
    }
    MenuMessages::itemsChanged(menu);
    return answerShort(at);
}

// Answers how many items are left in the menu that held the item, which may be a submenu. If no
// item is found, the answer is the unchanged count of the menu addressed.
MRESULT removeItem(HWND menu, MPARAM mp1, bool destroySubmenu) {
    ItemRef ref = findItem(menu, idOf(mp1), withSubmenus(mp1));
    if (!ref)
        return answerShort(MenuModel::of(menu) ? SHORT(MenuModel::of(menu)->count()) : MIT_ERROR);
    HWND owner = ref.menu->handle();
    // The entry leaves the model before its submenu window is destroyed, so the menu no longer
    // refers to that window while it goes. For MM_REMOVEITEM the window lives on and is the
    // caller's to reuse or destroy.
    MenuEntry gone = ref.menu->removeAt(ref.index);
    int remaining = ref.menu->count();
    if (destroySubmenu && (gone.item.afStyle & MIS_SUBMENU) && gone.item.hwndSubMenu) {
        // The menu session hears of it while the window still exists.
        MenuSession::menuGoing(gone.item.hwndSubMenu);
        WinDestroyWindow(gone.item.hwndSubMenu);
    }
    MenuMessages::itemsChanged(owner);
    return answerShort(SHORT(remaining));
}

MRESULT queryItem(HWND menu, MPARAM mp1, MENUITEM* out) {
    ItemRef ref = findItem(menu, idOf(mp1), withSubmenus(mp1));
    if (!ref || !out) return answer(FALSE);
    *out = ref.entry().item;
    // The stored position dates from the insertion and is not renumbered: insert A, then B at 0,
    // and both have 0 stored although A is now at 1. The index found is therefore answered
    // instead.
    out->iPosition = SHORT(ref.index);
    return answer(TRUE);
}

// The item is looked up by the identifier inside the structure; mp1 only tells whether to search
// submenus. The text stays as it was, and so does the position, since this message cannot move an
// item.
MRESULT setItem(HWND menu, MPARAM mp1, const MENUITEM* item) {
    if (!item) return answer(FALSE);
    ItemRef ref = findItem(menu, item->id, withSubmenus(mp1));
    if (!ref) return answer(FALSE);
    MENUITEM& target = ref.entry().item;
    SHORT position = target.iPosition;
    target = *item;
    target.iPosition = position;
    MenuMessages::itemsChanged(ref.menu->handle());
    return answer(TRUE);
}

// The upper half of mp1 holds the buffer's size here, not the submenu flag, so submenus are
// searched in every case.
MRESULT queryText(HWND menu, MPARAM mp1, PSZ buffer) {
    ItemRef ref = findItem(menu, idOf(mp1), true);
    LONG capacity = SHORT2FROMMP(mp1);
    if (!ref || !buffer || capacity <= 0) return answerShort(0);
    const std::string& text = ref.entry().text;
    // One byte is kept for the terminating zero: a buffer of 5 gets "Open" from "Open file", and
    // the answer is 4.
    size_t n = std::min<size_t>(text.size(), size_t(capacity - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return answerShort(SHORT(n));
}

MRESULT setText(HWND menu, MPARAM mp1, PCSZ text) {
    ItemRef ref = findItem(menu, idOf(mp1), true);
    if (!ref) return answer(FALSE);
    ref.entry().text = text ? text : "";
    MenuMessages::itemsChanged(ref.menu->handle());
    return answer(TRUE);
}

MRESULT setAttribute(HWND menu, MPARAM mp1, MPARAM mp2) {
    ItemRef ref = findItem(menu, idOf(mp1), withSubmenus(mp1));
    if (!ref) return answer(FALSE);
    USHORT mask = SHORT1FROMMP(mp2), value = SHORT2FROMMP(mp2);
    USHORT& attribute = ref.entry().item.afAttribute;
    // Only the bits in the mask change: attribute 5 with mask 3 and value 2 keeps 4, takes 2 and
    // becomes 6.
    USHORT changed = USHORT((attribute & ~mask) | (value & mask));
    if (changed != attribute) {
        attribute = changed;
        // A repaint is enough because MenuLayout does not look at attributes, so no item changes
        // its size.
        repaint(ref.menu->handle());
    }
    return answer(TRUE);
}

// An item that is not found answers 0, the same as one with none of the asked bits set.
MRESULT queryAttribute(HWND menu, MPARAM mp1, MPARAM mp2) {
    ItemRef ref = findItem(menu, idOf(mp1), withSubmenus(mp1));
    if (!ref) return answerShort(0);
    return answerShort(SHORT(ref.entry().item.afAttribute & SHORT1FROMMP(mp2)));
}

MRESULT isItemValid(HWND menu, MPARAM mp1) {
    ItemRef ref = findItem(menu, idOf(mp1), withSubmenus(mp1));
    if (!ref) return answer(FALSE);
    const MENUITEM& item = ref.entry().item;
    bool usable =
        !(item.afAttribute & MIA_DISABLED) && !(item.afStyle & (MIS_SEPARATOR | MIS_STATIC));
    return answer(usable ? TRUE : FALSE);
}

MRESULT queryItemRect(HWND menu, MPARAM mp1, RECTL* out) {
    ItemRef ref = findItem(menu, idOf(mp1), withSubmenus(mp1));
    if (!ref || !out) return answer(FALSE);
    // Changes merely mark the layout invalid, so it may have to be made now. The rectangle is
    // relative to the menu that holds the item, which may be a submenu.
    if (!ref.menu->layoutValid()) MenuLayout::arrange(*ref.menu);
    *out = ref.entry().rect;
    return answer(TRUE);
}

// Looks for the identifier in this menu alone, not in its submenus; MIT_NONE takes the highlight
// away.
MRESULT selectItem(HWND menu, MenuModel& model, MPARAM mp1) {
    SHORT id = SHORT(idOf(mp1));
    int index = id == MIT_NONE ? -1 : model.indexOf(USHORT(id));
    if (id != MIT_NONE && index < 0) return answer(FALSE);
    // A running menu session gets the first say; only when it does not take the selection is the
    // highlight set directly in the model.
    if (!MenuSession::select(menu, index)) {
        model.setHilite(index);
        repaint(menu);
    }
    return answer(TRUE);
}

MRESULT querySelected(MenuModel& model) {
    int at = model.hilite();
    return answerShort(at < 0 ? MIT_NONE : SHORT(model.entries()[size_t(at)].item.id));
}

}  // namespace

bool MenuMessages::handle(HWND menu, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT& result) {
    // A quick test of the range. Numbers inside it that are not dealt with below reach the default
    // case and also answer false, so the caller can treat them as unhandled.
    if (msg < MM_INSERTITEM || msg > MM_QUERYITEMRECT) return false;
    MenuModel* model = MenuModel::of(menu);
    // A window without a model still counts the message as handled, with a null result.
    if (!model) {
        result = nullptr;
        return true;
    }
    switch (msg) {
        case MM_INSERTITEM:
            result =
                insertItem(menu, *model, static_cast<const MENUITEM*>(mp1), static_cast<PCSZ>(mp2));
            break;
        case MM_DELETEITEM:
            result = removeItem(menu, mp1, true);
            break;
        case MM_REMOVEITEM:
            result = removeItem(menu, mp1, false);
            break;
        case MM_QUERYITEM:
            result = queryItem(menu, mp1, static_cast<MENUITEM*>(mp2));
            break;
        case MM_SETITEM:
            result = setItem(menu, mp1, static_cast<const MENUITEM*>(mp2));
            break;
        case MM_QUERYITEMCOUNT:
            result = answerShort(SHORT(model->count()));
            break;
        case MM_ITEMIDFROMPOSITION: {
            // Read as signed, so that a negative position fails the range test instead of turning
            // into a large one.
            LONG at = SHORT(SHORT1FROMMP(mp1));
            result = at >= 0 && at < model->count()
                         ? answerShort(SHORT(model->entries()[size_t(at)].item.id))
                         : answerShort(MIT_ERROR);
            break;
        }
        case MM_ITEMPOSITIONFROMID: {
            // The position counts within the menu that holds the item, even if that is a submenu.
            ItemRef ref = findItem(menu, idOf(mp1), withSubmenus(mp1));
            result = answerShort(ref ? SHORT(ref.index) : MIT_NONE);
            break;
        }
        case MM_QUERYITEMTEXT:
            result = queryText(menu, mp1, static_cast<PSZ>(mp2));
            break;
        case MM_QUERYITEMTEXTLENGTH: {
            ItemRef ref = findItem(menu, idOf(mp1), true);
            result = answerShort(ref ? SHORT(ref.entry().text.size()) : 0);
            break;
        }
        case MM_SETITEMTEXT:
            result = setText(menu, mp1, static_cast<PCSZ>(mp2));
            break;
        case MM_SETITEMHANDLE: {
            ItemRef ref = findItem(menu, idOf(mp1), true);
            if (ref) ref.entry().item.hItem = reinterpret_cast<std::uintptr_t>(mp2);
            // Another bitmap may have another size, so the layout has to be made anew.
            if (ref) itemsChanged(ref.menu->handle());
            result = answer(ref ? TRUE : FALSE);
            break;
        }
        case MM_SETITEMATTR:
            result = setAttribute(menu, mp1, mp2);
            break;
        case MM_QUERYITEMATTR:
            result = queryAttribute(menu, mp1, mp2);
            break;
        case MM_ISITEMVALID:
            result = isItemValid(menu, mp1);
            break;
        case MM_QUERYITEMRECT:
            result = queryItemRect(menu, mp1, static_cast<RECTL*>(mp2));
            break;
        case MM_SELECTITEM:
            result = selectItem(menu, *model, mp1);
            break;
        case MM_QUERYSELITEMID:
            result = querySelected(*model);
            break;
        case MM_STARTMENUMODE:
            result =
                answer(MenuSession::beginKeyboard(menu, SHORT1FROMMP(mp1) != 0) ? TRUE : FALSE);
            break;
        case MM_ENDMENUMODE:
            MenuSession::endIfInvolves(menu);
            result = answer(TRUE);
            break;
        default:
            return false;
    }
    return true;
}

// Call this after the model has changed, because the height is measured from its current items.
void MenuMessages::itemsChanged(HWND menu) {
    MenuModel* model = MenuModel::of(menu);
    if (!model) return;
    model->invalidateLayout();
    repaint(menu);
    // Only a bar with the identifier FID_MENU has a frame to ask for room.
    if (!model->isBar() || WinQueryWindowUShort(menu, QWS_ID) != FID_MENU) return;
    HWND frame = WinQueryWindow(menu, QW_PARENT);
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(menu, &rect);
    // A bar that has not been given a size yet, such as one still being loaded, has no height to
    // compare.
    if (rect.xRight <= 0) return;
    // If a new item pushes a bar with rows of 24 onto a second row, 48 is needed against the
    // present 24, and the frame is told to lay itself out again. A bar that has become too tall is
    // caught in the same way.
    if (MenuLayout::barHeight(*model, rect.xRight) != rect.yTop) {
        WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), nullptr);
    }
}

void MenuMessages::destroySubmenus(HWND menu) {
    MenuModel* model = MenuModel::of(menu);
    if (!model) return;
    // The handles are copied first, so that the loop that destroys windows does not walk the
    // model's entries meanwhile. An item that names its own menu is left out.
    std::vector<HWND> submenus;
    for (const MenuEntry& e : model->entries()) {
        if ((e.item.afStyle & MIS_SUBMENU) && e.item.hwndSubMenu && e.item.hwndSubMenu != menu) {
            submenus.push_back(e.item.hwndSubMenu);
        }
    }
    for (HWND submenu : submenus) WinDestroyWindow(submenu);
}

}  // namespace pm::menus
