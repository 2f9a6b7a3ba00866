/*
 * Edits and shows a platform menu by sending messages to one current menu window. An attach call
 * points the current, root and saved handles at the same menu; entering a submenu then moves only
 * the current and saved ones. A menu made from an owner has no window until one of its attach
 * calls has run, so that call comes before the item operations.
 */
#include "framework/Menu.h"

#include "framework/WindowObject.h"
#include "framework/WindowUtilities.h"
#include "pm/pmframe.h"

// Goes through makeObject because the owner constructor is protected and that helper is a friend.
// A failed allocation also gives an empty pointer, so callers test the result even when they pass
// an owner.
std::unique_ptr<Menu> Menu::ofOwner(WindowObject* owner) {
    if (owner == nullptr) return nullptr;
    return std::unique_ptr<Menu>(makeObject<Menu>(owner));
}

Menu::Menu(WindowObject* owner) : owner_(owner) {}

Menu::Menu(HWND menu) {
    attach(menu);
}

Menu::~Menu() = default;

// Setting the saved handle too keeps leaveSubmenu harmless when no submenu was entered. Attaching
// again while inside a submenu drops that position.
void Menu::attach(HWND menu) {
    currentMenu_ = menu;
    rootMenu_ = menu;
    savedMenu_ = menu;
}

void Menu::attachMenuBar() {
    if (owner_ != nullptr) attach(WinWindowFromID(owner_->handle(), FID_MENU));
}

void Menu::attachSystemMenu() {
    if (owner_ != nullptr) attach(systemMenuOf(owner_->handle()));
}

// WinSendMsg returns only after the menu has handled the message, so callers may pass addresses of
// their own locals, as insertTextItem does with its MENUITEM.
MRESULT Menu::send(ULONG msg, MPARAM param1, MPARAM param2) {
    return WinSendMsg(currentMenu_, msg, param1, param2);
}

// ---- Inserting -------------------------------------------------------------------------------

SHORT Menu::insertItem(const MENUITEM& item, PCSZ text) {
    // The cast back to SHORT restores the sign: an answer of 65535 in the low word becomes -1.
    return SHORT(SHORT1FROMMR(send(MM_INSERTITEM, MPFROMP(&item), MPFROMP(text))));
}

SHORT Menu::insertTextItem(USHORT identifier, SHORT position, PCSZ text) {
    MENUITEM item{position, MIS_TEXT, 0, identifier, 0, 0};
    return insertItem(item, text);
}

SHORT Menu::appendTextItem(USHORT identifier, PCSZ text) {
    return insertTextItem(identifier, MIT_END, text);
}

SHORT Menu::insertSeparator(USHORT identifier, SHORT position) {
    MENUITEM item{position, MIS_SEPARATOR, 0, identifier, 0, 0};
    return insertItem(item, nullptr);
}

SHORT Menu::appendSeparator(USHORT identifier) {
    return insertSeparator(identifier, MIT_END);
}

// ---- Deleting --------------------------------------------------------------------------------

SHORT Menu::deleteItem(USHORT identifier, bool includeSubmenus) {
    return SHORT(SHORT1FROMMR(
        send(MM_DELETEITEM, MPFROM2SHORT(identifier, includeSubmenus ? TRUE : FALSE), nullptr)));
}

// Takes two messages, position to identifier and then identifier to deletion, so it relies on
// identifiers being unique within the menu.
SHORT Menu::deleteItemAt(SHORT position) {
    return deleteItem(itemIdAt(position), false);
}

// The count is read once: the items move up as each first one goes.
void Menu::deleteAll() {
    // A refused deletion still uses up a pass, so the loop cannot run on forever.
    for (SHORT remaining = itemCount(); remaining > 0; --remaining) deleteItemAt(0);
}

// ---- Queries ---------------------------------------------------------------------------------

SHORT Menu::itemCount() {
    return SHORT(SHORT1FROMMR(send(MM_QUERYITEMCOUNT, nullptr, nullptr)));
}

USHORT Menu::itemIdAt(SHORT position) {
    return SHORT1FROMMR(send(MM_ITEMIDFROMPOSITION, MPFROMSHORT(USHORT(position)), nullptr));
}

bool Menu::queryItem(USHORT identifier, bool includeSubmenus, MENUITEM& item) {
    return send(MM_QUERYITEM, MPFROM2SHORT(identifier, includeSubmenus ? TRUE : FALSE),
                MPFROMP(&item)) != nullptr;
}

HWND Menu::submenuOf(USHORT identifier) {
    MENUITEM item{};
    // The search includes nested submenus, so enterSubmenu can go down several levels in one step.
    if (!queryItem(identifier, true, item) || !(item.afStyle & MIS_SUBMENU)) return 0;
    return item.hwndSubMenu;
}

// ---- Submenus --------------------------------------------------------------------------------

bool Menu::enterSubmenu(USHORT identifier) {
    HWND submenu = submenuOf(identifier);
    if (submenu == 0) return false;
    // Saved only after the lookup succeeds, so a failed call changes nothing. Entering B from A
    // and then C from B leaves B saved: leaving returns to B, and leaving again stays there.
    savedMenu_ = currentMenu_;
    currentMenu_ = submenu;
    return true;
}

void Menu::leaveSubmenu() {
    currentMenu_ = savedMenu_;
}

// ---- Attributes and texts --------------------------------------------------------------------

bool Menu::setItemAttribute(USHORT identifier, bool includeSubmenus, USHORT mask, USHORT value) {
    // Only bits set in the mask change, so enabling an item keeps its check mark.
    return send(MM_SETITEMATTR, MPFROM2SHORT(identifier, includeSubmenus ? TRUE : FALSE),
                MPFROM2SHORT(mask, value)) != nullptr;
}

bool Menu::checkItem(USHORT identifier) {
    return setItemAttribute(identifier, true, MIA_CHECKED, MIA_CHECKED);
}

bool Menu::uncheckItem(USHORT identifier) {
    return setItemAttribute(identifier, true, MIA_CHECKED, 0);
}

bool Menu::enableItem(USHORT identifier) {
    return setItemAttribute(identifier, true, MIA_DISABLED, 0);
}

bool Menu::disableItem(USHORT identifier) {
    return setItemAttribute(identifier, true, MIA_DISABLED, MIA_DISABLED);
}

SHORT Menu::itemText(USHORT identifier, SHORT maximum, PSZ buffer) {
    return SHORT(SHORT1FROMMR(
        send(MM_QUERYITEMTEXT, MPFROM2SHORT(identifier, USHORT(maximum)), MPFROMP(buffer))));
}

bool Menu::setItemText(USHORT identifier, PCSZ text) {
    return send(MM_SETITEMTEXT, MPFROMSHORT(identifier), MPFROMP(text)) != nullptr;
}

SHORT Menu::itemTextLength(USHORT identifier) {
    return SHORT(SHORT1FROMMR(send(MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(identifier), nullptr)));
}

// ---- Showing ---------------------------------------------------------------------------------

bool Menu::popup(USHORT selectedItem, ULONG flags) {
    if (owner_ == nullptr) return false;
    // After enterSubmenu this shows the submenu, not the root menu.
    return popupAtPointer(*owner_, currentMenu_, selectedItem, flags);
}
