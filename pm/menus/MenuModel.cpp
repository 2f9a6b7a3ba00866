/*
 * Holds a menu's items, highlight and layout state, attached to the window through WindowStates
 * and fetched again by handle with of(). Inserting and removing keep the highlight on the same
 * item and mark the layout invalid. findItem() searches across submenus, and its ItemRef holds an
 * index, so it is good only until items are inserted or removed. splitItemText() defines how an
 * item's text is read, for measuring as well as for matching mnemonics.
 */
#include "pm/menus/MenuModel.h"

#include <cctype>

#include "pm/core/WindowStates.h"

namespace pm::menus {

MenuModel* MenuModel::of(HWND menu) {
    return core::WindowStates::find<MenuModel>(menu).get();
}

void MenuModel::create(HWND menu, ULONG style) {
    core::WindowStates::attach(menu, std::make_shared<MenuModel>(menu, style));
}

int MenuModel::indexOf(USHORT id) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].item.id == id) return int(i);
    }
    return -1;
}

SHORT MenuModel::insert(const MENUITEM& item, const char* text) {
    int at = item.iPosition;
    // A position out of range appends instead of failing.
    if (at == MIT_END || at < 0 || at > count()) at = count();
    MenuEntry entry;
    entry.item = item;
    entry.item.iPosition = SHORT(at);
    if ((item.afStyle & MIS_TEXT) && text) entry.text = text;
    entries_.insert(entries_.begin() + at, std::move(entry));
    // With item 2 highlighted, an insertion at 1 moves the highlight to 3; no highlight, -1, stays
    // as it is.
    if (hilite_ >= at) ++hilite_;
    layoutValid_ = false;
    return SHORT(at);
}

// The index must be a valid one. Removing the highlighted item leaves none highlighted.
MenuEntry MenuModel::removeAt(int index) {
    MenuEntry entry = std::move(entries_[size_t(index)]);
    entries_.erase(entries_.begin() + index);
    if (hilite_ == index) {
        hilite_ = -1;
    } else if (hilite_ > index) {
        --hilite_;
    }
    layoutValid_ = false;
    return entry;
}

// The menu's own items come before those of its submenus, so a duplicate identifier deeper down is
// not reached.
ItemRef findItem(HWND menu, USHORT id, bool includeSubmenus) {
    MenuModel* model = MenuModel::of(menu);
    if (!model) return {};
    int at = model->indexOf(id);
    if (at >= 0) return {model, at};
    if (!includeSubmenus) return {};
    for (const MenuEntry& entry : model->entries()) {
        if (!(entry.item.afStyle & MIS_SUBMENU) || !entry.item.hwndSubMenu) continue;
        if (entry.item.hwndSubMenu == menu) continue;
        if (ItemRef found = findItem(entry.item.hwndSubMenu, id, true)) return found;
    }
    return {};
}

// "E~xit\tF3" gives the label "Exit", mnemonicAt 1 and the key text "F3". The index refers to the
// label without its tildes, as Bevel::text needs it.
ItemText splitItemText(const std::string& text) {
    ItemText out;
    size_t tab = text.find('\t');
    std::string label = text.substr(0, tab);
    if (tab != std::string::npos) out.keyText = text.substr(tab + 1);
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '~' && i + 1 < label.size()) {
            // Only the first marked character becomes the mnemonic; later tildes are just dropped.
            // A doubled tilde puts one tilde into the label.
            if (out.mnemonicAt < 0) out.mnemonicAt = int(out.label.size());
            out.label += label[++i];
            continue;
        }
        if (label[i] != '~') out.label += label[i];
    }
    return out;
}

// Upper and lower case match alike, and a key of 0 matches nothing.
bool mnemonicMatches(const MenuEntry& entry, unsigned char key) {
    if (!(entry.item.afStyle & MIS_TEXT) || !key) return false;
    ItemText text = splitItemText(entry.text);
    if (text.mnemonicAt < 0) return false;
    auto mnemonic = static_cast<unsigned char>(text.label[size_t(text.mnemonicAt)]);
    return std::tolower(mnemonic) == std::tolower(key);
}

}  // namespace pm::menus
