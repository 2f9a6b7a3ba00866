/*
 * Paints a menu window in one pass over its model. The background and, for a pull-down, the edge
 * go down first, and the items are drawn over them in list order, each placed by the rectangle its
 * layout gave it. Separators and bitmaps have their own drawing, and the remaining items are drawn
 * as text. Coordinates grow upward, so yBottom is the smaller edge and y - 1 lies below y.
 */
#include "pm/menus/MenuPainter.h"

#include "pm/menus/Bevel.h"
#include "pm/menus/MenuLayout.h"
#include "pm/menus/SystemBitmaps.h"

namespace pm::menus {

void MenuPainter::paint(HWND menu, MenuModel& model) {
    // The item rectangles and the font both come from the layout, so a stale one is made again
    // before either is read.
    if (!model.layoutValid()) MenuLayout::arrange(model);
    HPS hps = WinBeginPaint(menu, 0, nullptr);
    if (!hps) return;
    model.font().select(hps);
    RECTL whole{0, 0, 0, 0};
    WinQueryWindowRect(menu, &whole);
    WinFillRect(hps, &whole, SYSCLR_MENU);
    if (!model.isBar()) {
        Bevel::raised(hps, whole, 1);
        Bevel::frameRect(hps, whole, SYSCLR_BUTTONDEFAULT);
        RECTL inner{whole.xLeft + 1, whole.yBottom + 1, whole.xRight - 1, whole.yTop - 1};
        Bevel::raised(hps, inner, 1);
    }
    const auto& entries = model.entries();
    for (size_t i = 0; i < entries.size(); ++i)
        paintItem(hps, model, entries[i], int(i) == model.hilite());
    WinEndPaint(hps);
}

void MenuPainter::paintItem(HPS hps, const MenuModel& model, const MenuEntry& entry, bool hilited) {
    const MENUITEM& item = entry.item;
    if (item.afStyle & MIS_SEPARATOR) {
        paintSeparator(hps, model, entry);
        return;
    }
    if (item.afStyle & MIS_BITMAP) {
        auto bitmap = HBITMAP(item.hItem);
        if (SystemBitmaps::isSystem(bitmap)) {
            SystemBitmaps::draw(hps, bitmap, entry.rect, hilited);
            return;
        }
        // A program's bitmap sits centred in its item, pushed in while highlighted.
        BITMAPINFOHEADER header{};
        header.cbFix = sizeof header;
        const RECTL& r = entry.rect;
        if (bitmap && GpiQueryBitmapParameters(bitmap, &header)) {
            // An item from 10 to 50 with a bitmap 16 wide gives 10 + (40 - 16) / 2 = 22, which
            // leaves 12 on both sides.
            POINTL at{r.xLeft + (r.xRight - r.xLeft - header.cx) / 2,
                      r.yBottom + (r.yTop - r.yBottom - header.cy) / 2};
            WinDrawBitmap(hps, bitmap, nullptr, &at, 0, 0, DBM_NORMAL);
        }
        if (hilited) Bevel::sunken(hps, r, 1);
        return;
    }
    paintText(hps, model, entry, hilited);
    // Drawn after the text, because the highlight fills the whole rectangle and would cover the
    // frame.
    if (item.afAttribute & MIA_FRAMED) Bevel::frameRect(hps, entry.rect, SYSCLR_MENUTEXT);
}

void MenuPainter::paintSeparator(HPS hps, const MenuModel& model, const MenuEntry& entry) {
    const RECTL& r = entry.rect;
    if (model.isBar()) {
        LONG x = (r.xLeft + r.xRight) / 2;
        // In a bar item from 0 to 20 the line runs from 3 to 16, so three pixels stay free at both
        // ends.
        Bevel::line(hps, {x, r.yBottom + 3}, {x, r.yTop - 4}, SYSCLR_BUTTONDARK);
        return;
    }
    LONG y = (r.yBottom + r.yTop) / 2;
    Bevel::line(hps, {r.xLeft + 2, y}, {r.xRight - 3, y}, SYSCLR_BUTTONDARK);
    Bevel::line(hps, {r.xLeft + 2, y - 1}, {r.xRight - 3, y - 1}, SYSCLR_BUTTONLIGHT);
}

void MenuPainter::paintText(HPS hps, const MenuModel& model, const MenuEntry& entry, bool hilited) {
    const MENUITEM& item = entry.item;
    const RECTL& r = entry.rect;
    bool disabled = item.afAttribute & MIA_DISABLED;
    LONG color = disabled ? SYSCLR_MENUDISABLEDTEXT : SYSCLR_MENUTEXT;
    if (hilited) {
        WinFillRect(hps, &r, SYSCLR_MENUHILITEBGND);
        color = disabled ? SYSCLR_MENUDISABLEDTEXT : SYSCLR_MENUHILITE;
    }
    ItemText text = splitItemText(entry.text);
    const gpi::Font* font = model.font().font();
    // The text box is centred, then raised by the descent to reach the baseline: height 20, text
    // 12 and descent 3 put it at 4 + 3 = 7 above the bottom.
    LONG baseline =
        r.yBottom + (r.yTop - r.yBottom - Bevel::textHeight(font)) / 2 + Bevel::textDescent(font);
    LONG x = r.xLeft + (model.isBar() ? MenuLayout::kBarItemPadding : MenuLayout::kCheckColumn);
    Bevel::text(hps, {x, baseline}, text.label, color, text.mnemonicAt, font);
    if (!text.keyText.empty() && !model.isBar()) {
        LONG keyX = r.xRight - MenuLayout::kRightMargin - Bevel::textWidth(text.keyText, font);
        Bevel::text(hps, {keyX, baseline}, text.keyText, color, -1, font);
    }
    if ((item.afAttribute & MIA_CHECKED) && !model.isBar()) paintCheckMark(hps, r, color);
}

void MenuPainter::paintCheckMark(HPS hps, const RECTL& rect, LONG color) {
    LONG cy = (rect.yBottom + rect.yTop) / 2, x = rect.xLeft + 5;
    // The second round repeats both strokes one pixel higher to thicken them. With xLeft 0 and cy
    // 10 the first round goes (5,10), (8,7), (15,14).
    for (LONG d = 0; d < 2; ++d) {
        Bevel::line(hps, {x, cy + d}, {x + 3, cy - 3 + d}, color);
        Bevel::line(hps, {x + 3, cy - 3 + d}, {x + 10, cy + 4 + d}, color);
    }
}

}  // namespace pm::menus
