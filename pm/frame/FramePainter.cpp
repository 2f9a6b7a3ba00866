/*
 * Paints the frame window itself, choosing between two pictures by its WS_MINIMIZED style: a
 * border around the dialog background, or an icon with the title in lines below it. Both take the
 * active state from FrameData and draw as inactive when there is none.
 */
#include "pm/frame/FramePainter.h"

#include <string>
#include <vector>

#include "pm/frame/FrameData.h"
#include "pm/frame/FrameFormatter.h"
#include "pm/frame/IconLabel.h"
#include "pm/frame/Pointers.h"
#include "pm/menus/Bevel.h"
#include "pm/pmgpi.h"

namespace pm::frame {

using menus::Bevel;

namespace {

// The extra character leaves room for the terminating zero, and the resize cuts the string back to
// the characters really copied.
std::string windowText(HWND hwnd) {
    LONG length = WinQueryWindowTextLength(hwnd);
    std::string text(size_t(length) + 1, '\0');
    text.resize(size_t(WinQueryWindowText(hwnd, length + 1, text.data())));
    return text;
}

}  // namespace

void FramePainter::paint(HWND frame) {
    HPS hps = WinBeginPaint(frame, 0, nullptr);
    if (!hps) return;
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(frame, &rect);
    if (WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED) {
        paintIcon(hps, frame, rect);
    } else {
        paintBorder(hps, frame, rect);
    }
    // Both branches come back here, because each successful WinBeginPaint needs its WinEndPaint.
    WinEndPaint(hps);
}

void FramePainter::paintBorder(HPS hps, HWND frame, const RECTL& rect) {
    WinFillRect(hps, &rect, SYSCLR_DIALOGBACKGROUND);
    LONG b = FrameFormatter::borderWidth(frame);
    if (b <= 0) return;
    if (b == 1) {
        Bevel::frameRect(hps, rect, SYSCLR_WINDOWFRAME);
        return;
    }
    FrameData* data = FrameData::of(frame);
    RECTL face{rect.xLeft + 1, rect.yBottom + 1, rect.xRight - 1, rect.yTop - 1};
    WinFillRect(hps, &face, data && data->active ? SYSCLR_ACTIVEBORDER : SYSCLR_INACTIVEBORDER);
    Bevel::frameRect(hps, rect, SYSCLR_WINDOWFRAME);
    Bevel::raised(hps, face, 1);
    // The sunken edge lies on the border's innermost pixels: with b = 4 and a rectangle from 0 to
    // 100, face spans 1 to 99 and inner 3 to 97.
    RECTL inner{rect.xLeft + b - 1, rect.yBottom + b - 1, rect.xRight - b + 1, rect.yTop - b + 1};
    Bevel::sunken(hps, inner, 1);
}

// The icon sits at the top of the slot, the title centred below it in as many lines as fit.
void FramePainter::paintIcon(HPS hps, HWND frame, const RECTL& rect) {
    bool onDesktop = WinQueryWindow(frame, QW_PARENT) == HWND_DESKTOP;
    WinFillRect(hps, &rect, onDesktop ? SYSCLR_BACKGROUND : SYSCLR_DIALOGBACKGROUND);
    LONG size = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    // Coordinates grow upwards, so y is the icon's lower edge: a top of 80 and a size of 32 give
    // 46.
    LONG x = (rect.xRight - size) / 2, y = rect.yTop - size - 2;
    FrameData* data = FrameData::of(frame);
    // The default icon also stands in when drawing the frame's own icon fails.
    if (!data || !data->icon || !Pointers::draw(hps, x, y, data->icon))
        Pointers::drawDefaultIcon(hps, x, y, size);
    const LONG lineHeight = Bevel::textHeight();
    const std::vector<std::string> lines =
        IconLabel::lines(windowText(frame), rect.xRight - 2, int((y - 1) / lineHeight));
    const bool active = data && data->active;
    LONG top = y - 1;
    for (const std::string& line : lines) {
        const LONG width = Bevel::textWidth(line);
        // The label is one pixel wider than the text on either side: a width of 20 in a slot of
        // 100 gives 39 to 61, with the text starting at 40.
        RECTL label{(rect.xRight - width) / 2 - 1, top - lineHeight, (rect.xRight + width) / 2 + 1,
                    top};
        if (active) WinFillRect(hps, &label, SYSCLR_HILITEBACKGROUND);
        Bevel::text(hps, {label.xLeft + 1, top - lineHeight + Bevel::textDescent()}, line,
                    active ? SYSCLR_HILITEFOREGROUND : SYSCLR_ICONTEXT);
        top -= lineHeight;
    }
}

}  // namespace pm::frame
