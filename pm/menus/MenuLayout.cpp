/*
 * Measures the entries of a MenuModel and writes a rectangle into each, in the bottom-up
 * coordinates of the menu window. arrange() first refreshes the model's font from the window, then
 * lays out a bar or a pull-down and records the size, which marks the layout as current.
 * barHeight() runs the same bar code only as a trial. itemAt() reads the rectangles as they stand,
 * so it needs a layout done beforehand.
 */
#include "pm/menus/MenuLayout.h"

#include <algorithm>

#include "pm/menus/Bevel.h"
#include "pm/menus/SystemBitmaps.h"
#include "pm/pmgpi.h"

namespace pm::menus {

namespace {

bool isBitmap(const MenuEntry& e) {
    return e.item.afStyle & MIS_BITMAP;
}
bool isSeparator(const MenuEntry& e) {
    return e.item.afStyle & MIS_SEPARATOR;
}

// A system bitmap's size is taken as it is, while another gets 4 and 2 pixels of room. A handle
// that is null or cannot be queried counts as 20 by 20, so that the item still takes up space.
SIZEL bitmapSize(const MenuEntry& e) {
    auto bitmap = HBITMAP(e.item.hItem);
    if (SystemBitmaps::isSystem(bitmap)) return SystemBitmaps::sizeOf(bitmap);
    BITMAPINFOHEADER header{};
    header.cbFix = sizeof header;
    if (bitmap && GpiQueryBitmapParameters(bitmap, &header))
        return {LONG(header.cx) + 4, LONG(header.cy) + 2};
    return {20, 20};
}

LONG rowHeight(const gpi::Font* font) {
    return std::max<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CYMENU), Bevel::textHeight(font) + 6);
}

LONG barItemWidth(const MenuEntry& e, const gpi::Font* font) {
    if (isBitmap(e)) return bitmapSize(e).cx;
    if (isSeparator(e)) return 4;
    return Bevel::textWidth(splitItemText(e.text).label, font) + 2 * MenuLayout::kBarItemPadding;
}

LONG pullDownItemHeight(const MenuEntry& e, const gpi::Font* font) {
    if (isSeparator(e)) return 7;
    if (isBitmap(e)) return bitmapSize(e).cy + 4;
    return std::max<LONG>(20, Bevel::textHeight(font) + 6);
}

SIZEL windowSize(HWND hwnd) {
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(hwnd, &rect);
    return {rect.xRight, rect.yTop};
}

}  // namespace

SIZEL MenuLayout::arrange(MenuModel& model) {
    model.setFont(MenuFont::of(model.handle()));
    SIZEL size;
    if (model.isBar()) {
        SIZEL window = windowSize(model.handle());
        size = arrangeBar(model, window.cx, window.cy);
    } else {
        size = arrangePullDown(model);
    }
    model.setLayout(size);
    return size;
}

// A height of 0 asks for the natural height. The trial overwrites the items' rectangles for this
// width, so the layout is marked invalid and the next user arranges again.
LONG MenuLayout::barHeight(MenuModel& model, LONG width) {
    model.setFont(MenuFont::of(model.handle()));
    SIZEL size = arrangeBar(model, width, 0);
    model.invalidateLayout();
    return size.cy;
}

// Rows are counted from the top; the rectangles are turned into bottom-up ones at the end, once
// the height is known.
SIZEL MenuLayout::arrangeBar(MenuModel& model, LONG width, LONG height) {
    auto& entries = model.entries();
    const gpi::Font* font = model.font().font();
    bool onlyBitmaps = !entries.empty() && std::all_of(entries.begin(), entries.end(), isBitmap);
    // A bar of nothing but bitmaps fills the window's height when that is known, instead of taking
    // the height of a text row.
    LONG row = onlyBitmaps && height > 0 ? height : rowHeight(font);
    // Without a width the limit is set so far out that the items in practice stay in one row, and
    // the width they take is answered.
    LONG rightEnd = width > 0 ? width : 1 << 20;
    LONG buttonsWidth = 0;
    for (const MenuEntry& e : entries) {
        if (e.item.afStyle & MIS_BUTTONSEPARATOR) buttonsWidth += barItemWidth(e, font);
    }
    LONG x = 0, rowIndex = 0;
    for (MenuEntry& e : entries) {
        if (e.item.afStyle & MIS_BUTTONSEPARATOR) continue;
        LONG w = barItemWidth(e, font);
        // Only the first row shares its space with the buttons at the right; later rows may use
        // the full width.
        LONG limit = rowIndex == 0 ? rightEnd - buttonsWidth : rightEnd;
        // An item too wide for a row stays where it is when the row is still empty, since wrapping
        // it would only leave a blank row.
        if (x > 0 && x + w > limit) {
            x = 0;
            ++rowIndex;
        }
        e.rect = {x, rowIndex * row, x + w, (rowIndex + 1) * row};
        x += w;
    }
    LONG bx = std::max<LONG>(width > 0 ? width - buttonsWidth : x, 0);
    for (MenuEntry& e : entries) {
        if (!(e.item.afStyle & MIS_BUTTONSEPARATOR)) continue;
        LONG w = barItemWidth(e, font);
        e.rect = {bx, 0, bx + w, row};
        bx += w;
    }
    LONG total = entries.empty() ? row : (rowIndex + 1) * row;
    // With rows of 24 in a window 48 high, the first row's 0 to 24 becomes 24 to 48 and the second
    // row's 24 to 48 becomes 0 to 24.
    LONG flipTo = height > 0 ? height : total;
    for (MenuEntry& e : entries)
        e.rect = {e.rect.xLeft, flipTo - e.rect.yTop, e.rect.xRight, flipTo - e.rect.yBottom};
    return {width > 0 ? width : std::max(x, bx), total};
}

SIZEL MenuLayout::arrangePullDown(MenuModel& model) {
    const gpi::Font* font = model.font().font();
    LONG labelWidth = 0, keyWidth = 0, height = 0;
    for (const MenuEntry& e : model.entries()) {
        height += pullDownItemHeight(e, font);
        if (isBitmap(e)) labelWidth = std::max(labelWidth, bitmapSize(e).cx);
        if (!(e.item.afStyle & MIS_TEXT)) continue;
        ItemText text = splitItemText(e.text);
        labelWidth = std::max(labelWidth, Bevel::textWidth(text.label, font));
        if (!text.keyText.empty())
            keyWidth = std::max(keyWidth, Bevel::textWidth(text.keyText, font));
    }
    // The gap counts only when some item has a key text: a label of 60 and a key of 40 give 20 +
    // 60 + 24 + 40 + 14 = 158, the label alone 94. The borders add 4 to either.
    LONG inner = kCheckColumn + labelWidth + (keyWidth ? kKeyGap + keyWidth : 0) + kRightMargin;
    SIZEL size{inner + 2 * kPullDownBorder, std::max<LONG>(height, 8) + 2 * kPullDownBorder};
    LONG top = size.cy - kPullDownBorder;
    for (MenuEntry& e : model.entries()) {
        LONG h = pullDownItemHeight(e, font);
        e.rect = {kPullDownBorder, top - h, size.cx - kPullDownBorder, top};
        top -= h;
    }
    // What is kept here is the width of the key column, not that of the whole menu.
    model.setLayoutWidth(keyWidth);
    return size;
}

// Left and bottom edges belong to an item, right and top ones to its neighbour, so a point on a
// shared edge finds one item. Separators are found too.
int MenuLayout::itemAt(const MenuModel& model, POINTL point) {
    const auto& entries = model.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const RECTL& r = entries[i].rect;
        if (point.x >= r.xLeft && point.x < r.xRight && point.y >= r.yBottom && point.y < r.yTop)
            return int(i);
    }
    return -1;
}

}  // namespace pm::menus
