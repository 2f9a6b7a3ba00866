// The items of a list box: their texts, handles and selection, and how the list is searched.
// Indexes are those of the platform's list box messages: LIT_END, LIT_SORTASCENDING and
// LIT_SORTDESCENDING place a new item, LIT_FIRST starts a walk and LIT_NONE ends it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pm/pmdef.h"

namespace pm::controls {

class ListItems {
  public:
    SHORT count() const { return SHORT(items_.size()); }
    bool valid(LONG index) const { return index >= 0 && index < LONG(items_.size()); }

    // The index the text went to, or LIT_ERROR for a place that is not in the list.
    SHORT insert(SHORT where, std::string_view text);
    bool erase(SHORT index);
    void clear() { items_.clear(); }

    const std::string& text(SHORT index) const { return items_[size_t(index)].text; }
    void setText(SHORT index, std::string_view text) { items_[size_t(index)].text.assign(text); }
    ULONG handle(SHORT index) const { return items_[size_t(index)].handle; }
    void setHandle(SHORT index, ULONG handle) { items_[size_t(index)].handle = handle; }

    bool selected(SHORT index) const { return valid(index) && items_[size_t(index)].selected; }
    // Changes one item's selection; false when it already was so.
    bool setSelected(SHORT index, bool selected);
    // Selects only this item (none for LIT_NONE); false when nothing changed.
    bool selectOnly(SHORT index);
    // The first selected item after the index (LIT_FIRST: from the start), or LIT_NONE.
    SHORT nextSelected(SHORT after) const;
    // The next item after `start` (LIT_FIRST: from the first), going round, whose text matches;
    // LIT_NONE when none does.
    SHORT search(USHORT flags, SHORT start, std::string_view text) const;

    static constexpr SHORT kMaximumCount = 32767;

  private:
    struct Item {
        std::string text;
        ULONG handle = 0;
        bool selected = false;
    };
    size_t sortedPlace(std::string_view text, bool ascending) const;

    std::vector<Item> items_;
};

}  // namespace pm::controls
