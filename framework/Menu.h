// One platform menu window offered item by item: insert, delete, query, enable, disable, check
// and rename items by identifier, and step into a submenu and back. A menu is no window object:
// it takes no part in dispatch or child lists, and its holder frees it.
#pragma once

#include <memory>

#include "framework/Making.h"
#include "pm/pmmenu.h"

class WindowObject;

class Menu {
  public:
    // A menu of the owner's frame, reached once attachMenuBar or attachSystemMenu has found it;
    // none without an owner.
    static std::unique_ptr<Menu> ofOwner(WindowObject* owner);
    // The menu window itself, without an owner: attaching changes nothing and it cannot pop up.
    explicit Menu(HWND menu);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // The virtual operations, in slot order. The menu windows belong to their frames, so
    // freeing a Menu leaves them alone.
    virtual ~Menu();
    virtual void attachMenuBar();
    virtual void attachSystemMenu();

    // Answers the item's position, or MIT_ERROR.
    SHORT insertItem(const MENUITEM& item, PCSZ text);
    SHORT insertTextItem(USHORT identifier, SHORT position, PCSZ text);
    SHORT appendTextItem(USHORT identifier, PCSZ text);
    SHORT insertSeparator(USHORT identifier, SHORT position);
    SHORT appendSeparator(USHORT identifier);

    // Answer how many items remain.
    SHORT deleteItem(USHORT identifier, bool includeSubmenus);
    SHORT deleteItemAt(SHORT position);
    void deleteAll();

    SHORT itemCount();
    USHORT itemIdAt(SHORT position);
    bool queryItem(USHORT identifier, bool includeSubmenus, MENUITEM& item);
    // The item's pull-down, or 0 when it has none.
    HWND submenuOf(USHORT identifier);

    // Item operations go to the item's submenu until leaveSubmenu. One level only: entering
    // twice forgets the menu entered first.
    bool enterSubmenu(USHORT identifier);
    void leaveSubmenu();

    bool setItemAttribute(USHORT identifier, bool includeSubmenus, USHORT mask, USHORT value);
    bool checkItem(USHORT identifier);
    bool uncheckItem(USHORT identifier);
    bool enableItem(USHORT identifier);
    bool disableItem(USHORT identifier);

    // Copies at most maximum − 1 characters and a terminating zero; answers the characters
    // copied.
    SHORT itemText(USHORT identifier, SHORT maximum, PSZ buffer);
    bool setItemText(USHORT identifier, PCSZ text);
    SHORT itemTextLength(USHORT identifier);

    // Shows the current menu at the pointer over the owner's window; false without an owner.
    bool popup(USHORT selectedItem, ULONG flags);

    WindowObject* owner() const { return owner_; }
    HWND currentMenu() const { return currentMenu_; }
    HWND rootMenu() const { return rootMenu_; }

  protected:
    // Made only by ofOwner, through the framework's making helper.
    template <typename Object, typename... Arguments>
    friend Object* makeObject(Arguments&&... arguments);
    explicit Menu(WindowObject* owner);
    // A menu made for this object: it becomes current, root and saved menu at once.
    void attach(HWND menu);

  private:
    MRESULT send(ULONG msg, MPARAM param1, MPARAM param2);

    WindowObject* owner_ = nullptr;
    HWND currentMenu_ = 0;
    HWND rootMenu_ = 0;
    HWND savedMenu_ = 0;
};
