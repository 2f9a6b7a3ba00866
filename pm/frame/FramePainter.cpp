/*
 * Painting splits on the minimized style: a minimized frame gets its icon and title over a plain
 * background, another frame gets a background fill and its border. The active flag in FrameData
 * picks the border or title colours, so a change of that flag shows only after the frame is
 * invalidated. Coordinates run upwards from the lower left corner, which is why the icon hangs
 * from yTop and the title lies below it.
 */
#include "pm/frame/FramePainter.h"

#include <string>

#include "pm/frame/FrameData.h"
#include "pm/frame/FrameFormatter.h"
#include "pm/frame/Pointers.h"
#include "pm/menus/Bevel.h"
#include "pm/pmgpi.h"

namespace pm::frame {

using menus::Bevel;

namespace {

std::string windowText(HWND hwnd) {
    LONG length = WinQueryWindowTextLength(hwnd);
    // One byte more than the text leaves room for the terminating zero; the resize after the query
    // drops it again.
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
    // Starts on the border's last pixel: with b = 4 on a window 100 wide, face spans 1 to 99 and
    // inner 3 to 97, so the area within the border begins at 4.
    RECTL inner{rect.xLeft + b - 1, rect.yBottom + b - 1, rect.xRight - b + 1, rect.yTop - b + 1};
    Bevel::sunken(hps, inner, 1);
}

// The icon sits at the top of the slot, the title centred below it.
void FramePainter::paintIcon(HPS hps, HWND frame, const RECTL& rect) {
    bool onDesktop = WinQueryWindow(frame, QW_PARENT) == HWND_DESKTOP;
    WinFillRect(hps, &rect, onDesktop ? SYSCLR_BACKGROUND : SYSCLR_DIALOGBACKGROUND);
    LONG size = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    LONG x = (rect.xRight - size) / 2, y = rect.yTop - size - 2;
    FrameData* data = FrameData::of(frame);
    if (!data || !data->icon || !Pointers::draw(hps, x, y, data->icon))
        Pointers::drawDefaultIcon(hps, x, y, size);
    std::string title = windowText(frame);
    title.resize(Bevel::fittingLength(title, rect.xRight - 2));
    LONG width = Bevel::textWidth(title);
    // In a slot 100 wide, a title 40 wide gives 29 to 71: the text plus one pixel on either side,
    // which the limit of rect.xRight - 2 above keeps free.
    RECTL label{(rect.xRight - width) / 2 - 1, 0, (rect.xRight + width) / 2 + 1, y - 1};
    bool active = data && data->active;
    if (active) WinFillRect(hps, &label, SYSCLR_HILITEBACKGROUND);
    LONG baseline = label.yTop - Bevel::textHeight() + Bevel::textDescent();
    Bevel::text(hps, {label.xLeft + 1, baseline}, title,
                active ? SYSCLR_HILITEFOREGROUND : SYSCLR_ICONTEXT);
}

}  // namespace pm::frame
