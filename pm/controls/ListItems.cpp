/*
 * Stores the items of a list with their handles and selection marks, and finds places, selected
 * items and texts among them. Indexes are checked by valid() before changes to existing items, and
 * refusals come back as false or a LIT_ code. The class does not enforce a single selection:
 * setSelected changes one item, and selectOnly uses it to clear the rest.
 */
#include "pm/controls/ListItems.h"

#include <algorithm>

#include "pm/pmctls.h"
#include "pm/text/CaseFold.h"

namespace pm::controls {

namespace {

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = text::CaseFold::fold(c);
    return out;
}

bool matches(USHORT flags, std::string_view item, std::string_view wanted) {
    std::string a = (flags & LSS_CASESENSITIVE) ? std::string(item) : folded(item);
    std::string b = (flags & LSS_CASESENSITIVE) ? std::string(wanted) : folded(wanted);
    // Substring takes precedence when both flags are set; with neither, the whole text must match.
    // An item shorter than a wanted prefix fails the comparison.
    if (flags & LSS_SUBSTRING) return a.find(b) != std::string::npos;
    if (flags & LSS_PREFIX) return a.compare(0, b.size(), b) == 0;
    return a == b;
}

}  // namespace

// Sorted lists order their texts without regard to case, as a person reads them. The list is
// sorted already, so the place is found by halving.
size_t ListItems::sortedPlace(std::string_view text, bool ascending) const {
    auto foldedLess = [](std::string_view a, std::string_view b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return text::CaseFold::fold(static_cast<unsigned char>(x)) <
                       text::CaseFold::fold(static_cast<unsigned char>(y));
            });
    };
    // True for items that stay in front of the new one. Equal texts count as in front in both
    // orders, so a new item goes after its equals.
    auto before = [&](const Item& item) {
        return ascending ? !foldedLess(text, item.text) : !foldedLess(item.text, text);
    };
    return size_t(std::partition_point(items_.begin(), items_.end(), before) - items_.begin());
}

SHORT ListItems::insert(SHORT where, std::string_view text) {
    if (items_.size() >= size_t(kMaximumCount)) return LIT_MEMERROR;
    size_t at;
    if (where == LIT_END) {
        at = items_.size();
    } else if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
        at = sortedPlace(text, where == LIT_SORTASCENDING);
    } else if (where >= 0 && size_t(where) <= items_.size()) {
        at = size_t(where);
    } else {
        return LIT_ERROR;
    }
    items_.insert(items_.begin() + LONG(at), Item{std::string(text), 0, false});
    return SHORT(at);
}

bool ListItems::erase(SHORT index) {
    if (!valid(index)) return false;
    items_.erase(items_.begin() + index);
    return true;
}

bool ListItems::setSelected(SHORT index, bool selected) {
    if (!valid(index) || items_[size_t(index)].selected == selected) return false;
    items_[size_t(index)].selected = selected;
    return true;
}

bool ListItems::selectOnly(SHORT index) {
    bool changed = false;
    // Goes through all items without stopping at the first change. An index that matches none,
    // such as LIT_NONE, therefore clears the whole selection.
    for (SHORT i = 0; i < count(); ++i) changed |= setSelected(i, i == index);
    return changed;
}

SHORT ListItems::nextSelected(SHORT after) const {
    for (SHORT i = after < 0 ? 0 : SHORT(after + 1); i < count(); ++i) {
        if (items_[size_t(i)].selected) return i;
    }
    return LIT_NONE;
}

SHORT ListItems::search(USHORT flags, SHORT start, std::string_view text) const {
    SHORT n = count();
    // The start item is tried last: from 2 in a list of 5 the order is 3, 4, 0, 1, 2. An invalid
    // start begins at 0, and an empty list never reaches the remainder by zero.
    SHORT first = valid(start) ? SHORT((start + 1) % n) : 0;
    for (SHORT step = 0; step < n; ++step) {
        SHORT i = SHORT((first + step) % n);
        if (matches(flags, items_[size_t(i)].text, text)) return i;
    }
    return LIT_NONE;
}

}  // namespace pm::controls
