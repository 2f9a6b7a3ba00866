// The items of one menu window and where its layout put them. Each WC_MENU window keeps one model
// and frees it with itself, so that programs keep all the window's words.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pm/menus/MenuFont.h"
#include "pm/pmmenu.h"

namespace pm::menus {

struct MenuEntry {
    MENUITEM item{};
    std::string text;  // "~" before the mnemonic, key text after a tab
    RECTL rect{};      // in the menu window, set by the layout
};

class MenuModel {
  public:
    // The model of a menu window; none for any other window or a destroyed one.
    static MenuModel* of(HWND menu);
    static void create(HWND menu, ULONG style);

    MenuModel(HWND handle, ULONG style) : handle_(handle), style_(style) {}

    HWND handle() const { return handle_; }
    bool isBar() const { return style_ & MS_ACTIONBAR; }
    std::vector<MenuEntry>& entries() { return entries_; }
    const std::vector<MenuEntry>& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }

    // The position of the item with the identifier in this menu alone, or -1.
    int indexOf(USHORT id) const;
    // Inserts at the item's position (MIT_END appends); answers the position or MIT_ERROR.
    SHORT insert(const MENUITEM& item, const char* text);
    // Takes the item out and answers it; its submenu window is the caller's to keep or destroy.
    MenuEntry removeAt(int index);

    int hilite() const { return hilite_; }
    void setHilite(int index) { hilite_ = index; }

    // The layout is made again the next time it is needed.
    void invalidateLayout() { layoutValid_ = false; }
    bool layoutValid() const { return layoutValid_; }
    void setLayout(SIZEL size) {
        size_ = size;
        layoutValid_ = true;
    }
    SIZEL layoutSize() const { return size_; }
    LONG layoutWidth() const { return layoutWidth_; }
    void setLayoutWidth(LONG width) { layoutWidth_ = width; }
    // The font the layout measured in, which painting must draw in.
    const MenuFont& font() const { return font_; }
    void setFont(MenuFont font) { font_ = std::move(font); }

  private:
    HWND handle_;
    ULONG style_;
    std::vector<MenuEntry> entries_;
    int hilite_ = -1;
    bool layoutValid_ = false;
    SIZEL size_{0, 0};
    LONG layoutWidth_ = -1;
    MenuFont font_;
};

// An item found in a menu or, when asked, in its submenus.
struct ItemRef {
    MenuModel* menu = nullptr;
    int index = -1;
    explicit operator bool() const { return menu != nullptr; }
    MenuEntry& entry() const { return menu->entries()[size_t(index)]; }
};
ItemRef findItem(HWND menu, USHORT id, bool includeSubmenus);

// The item text without its key text and with the mnemonic marker removed, its mnemonic
// character (0 for none) and the key text after the tab.
struct ItemText {
    std::string label;
    int mnemonicAt = -1;  // index into label
    std::string keyText;
};
ItemText splitItemText(const std::string& text);

// Whether a mnemonic character matches a key (letters without regard to case).
bool mnemonicMatches(const MenuEntry& entry, unsigned char key);

}  // namespace pm::menus
