/*
 * Maps 64-bit scroll positions onto the 16-bit values of scroll bar windows and keeps up to two
 * such bars at the editor's edges. The bars are made without a size; place() gives them one, and
 * show() then sends position and thumb through MleScrollScale. The same scale reads a dragged
 * slider back, so both directions must start from the same furthest position.
 */
#include "pm/controls/MleScrollBars.h"

#include <algorithm>

#include "pm/pmctls.h"
#include "pm/pmframe.h"

namespace pm::controls {

namespace {

constexpr int64_t kBarMaximum = 32000;

HWND makeBar(HWND editor, ULONG barStyle, USHORT id) {
    return WinCreateWindow(editor, WC_SCROLLBAR, "", barStyle | WS_VISIBLE, 0, 0, 0, 0, editor,
                           HWND_TOP, id, nullptr, nullptr);
}

}  // namespace

// The unit is rounded up so that the last position fits: 100000 gives a unit of 4 and a bar of 0
// to 25000. At least 1 keeps the divisions valid for an empty range.
MleScrollScale::MleScrollScale(int64_t last)
    : last_(std::max<int64_t>(0, last)),
      unit_(std::max<int64_t>(1, (last_ + kBarMaximum - 1) / kBarMaximum)) {}

SHORT MleScrollScale::toBar(int64_t value) const {
    return SHORT(std::clamp<int64_t>(value, 0, last_) / unit_);
}

int64_t MleScrollScale::fromBar(SHORT value) const {
    // toBar rounds down, so the bar's end has to stand for the true end: with 32001 the unit is 2,
    // and 16000 answers 32001 instead of 32000.
    if (value >= lastOnBar()) return last_;
    return std::clamp<int64_t>(int64_t(value) * unit_, 0, last_);
}

void MleScrollBars::create(HWND editor, ULONG style) {
    if (style & MLS_VSCROLL) vertical_ = makeBar(editor, SBS_VERT, FID_VERTSCROLL);
    if (style & MLS_HSCROLL) horizontal_ = makeBar(editor, SBS_HORZ, FID_HORZSCROLL);
}

void MleScrollBars::destroy() {
    vertical_ = 0;
    horizontal_ = 0;
}

RECTL MleScrollBars::place(const RECTL& inside, RECTL& corner) {
    RECTL text = inside;
    LONG barWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    LONG barHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
    // Both insets are taken before either bar is placed, since each bar's length depends on the
    // other bar.
    if (vertical_) text.xRight = std::max(text.xLeft, text.xRight - barWidth);
    if (horizontal_) text.yBottom = std::min(text.yTop, text.yBottom + barHeight);
    if (vertical_) {
        WinSetWindowPos(vertical_, 0, text.xRight, text.yBottom, inside.xRight - text.xRight,
                        text.yTop - text.yBottom, SWP_MOVE | SWP_SIZE);
    }
    if (horizontal_) {
        WinSetWindowPos(horizontal_, 0, text.xLeft, inside.yBottom, text.xRight - text.xLeft,
                        text.yBottom - inside.yBottom, SWP_MOVE | SWP_SIZE);
    }
    corner = vertical_ && horizontal_
                 ? RECTL{text.xRight, inside.yBottom, inside.xRight, text.yBottom}
                 : RECTL{0, 0, 0, 0};
    return text;
}

void MleScrollBars::show(HWND bar, const MleScrollRange& range, MleScrollRange& shown) {
    // The -1 values the shown ranges start with let the first real range through.
    if (!bar || range == shown) return;
    shown = range;
    MleScrollScale scale(range.last);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(USHORT(scale.toBar(range.position))),
               MPFROM2SHORT(0, USHORT(scale.lastOnBar())));
    MleScrollScale totalScale(std::max(range.total, range.visible));
    SHORT visible = std::max<SHORT>(1, totalScale.toBar(range.visible));
    WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(USHORT(visible), USHORT(totalScale.lastOnBar())),
               nullptr);
}

}  // namespace pm::controls
