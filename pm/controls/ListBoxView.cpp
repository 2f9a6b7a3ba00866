/*
 * Turns a window rectangle and an item height into the places of the rows and the scroll bar, and
 * paints the items there. Coordinates grow upwards, so rows are counted down from the top edge.
 * rowRect and rowAt are inverses for points on a row and must change together.
 */
#include "pm/controls/ListBoxView.h"

#include <algorithm>

#include "pm/controls/ControlLook.h"
#include "pm/pmctls.h"

namespace pm::controls {

namespace {

constexpr LONG kTextIndent = 3;

}  // namespace

ListBoxView::ListBoxView(const RECTL& window, LONG itemHeight)
    : window_(window),
      itemArea_(inset(window, kBorder)),
      itemHeight_(std::max<LONG>(1, itemHeight)) {
    // A window narrower than the scroll bar gets an empty item area, not one with negative width.
    itemArea_.xRight =
        std::max(itemArea_.xLeft, itemArea_.xRight - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL));
}

RECTL ListBoxView::scrollBarRect() const {
    RECTL inner = inset(window_, kBorder);
    return {itemArea_.xRight, inner.yBottom, inner.xRight, inner.yTop};
}

SHORT ListBoxView::rowsVisible() const {
    return SHORT(std::max<LONG>(1, (itemArea_.yTop - itemArea_.yBottom) / itemHeight_));
}

RECTL ListBoxView::rowRect(SHORT top, SHORT index) const {
    LONG rowTop = itemArea_.yTop - LONG(index - top) * itemHeight_;
    return {itemArea_.xLeft, rowTop - itemHeight_, itemArea_.xRight, rowTop};
}

SHORT ListBoxView::rowAt(SHORT top, LONG y) const {
    LONG fromTop = itemArea_.yTop - 1 - y;
    // Handled apart because the division would round a small negative distance to 0 and give the
    // top row; the row before it lets a drag scroll up.
    if (fromTop < 0) return SHORT(std::max(0, top - 1));
    return SHORT(top + fromTop / itemHeight_);
}

void ListBoxView::paint(HPS hps, const ListItems& items, const ListLook& look) const {
    ControlLook field(hps);
    field.fill(itemArea_, SYSCLR_ENTRYFIELD);
    ULONG flags = DT_LEFT | DT_VCENTER | (look.enabled ? 0 : DT_HALFTONE);
    // Only whole rows show, so that no text runs over the border.
    SHORT end = SHORT(std::min<LONG>(items.count(), LONG(look.top) + rowsVisible()));
    for (SHORT i = look.top; i < end; ++i) {
        RECTL row = rowRect(look.top, i);
        // rowsVisible reports at least 1 even when no whole row fits, so this test is still
        // needed.
        if (row.yBottom < itemArea_.yBottom) break;
        bool selected = items.selected(i);
        LONG back = selected ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD;
        if (selected) field.fill(row, back);
        RECTL textRect{row.xLeft + kTextIndent, row.yBottom, row.xRight, row.yTop};
        const std::string& text = items.text(i);
        WinDrawText(hps, LONG(text.size()), text.data(), &textRect,
                    selected ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT, back, flags);
        if (look.focused && i == look.cursor) {
            field.dottedOutline(row, selected ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT);
        }
    }
    // An empty list shows its focus where the first item would be.
    if (look.focused && items.count() == 0) field.dottedOutline(rowRect(0, 0), SYSCLR_WINDOWTEXT);
    field.fieldBorder(window_);
}

}  // namespace pm::controls
