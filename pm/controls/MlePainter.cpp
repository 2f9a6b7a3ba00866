/*
 * Repaints the rows an update rectangle touches, in layers: background, glyphs, selection, cursor,
 * frame. Selection and cursor are made by inverting pixels already there, so the text has to be
 * drawn before them, and a cursor inside the selection shows by turning its pixels back. Places
 * along a line are measured from the line's start, and the view turns them into window
 * coordinates.
 */
#include "pm/controls/MlePainter.h"

#include <algorithm>
#include <string>

namespace pm::controls {

namespace {

constexpr LONG kCursorWidth = 2;

}  // namespace

RECTL MlePainter::cursorBox(const text::TextStore& store, const MleMetrics& metrics,
                            const MleView& view, int64_t position, bool overtype) {
    int64_t line = store.lineOfPosition(position);
    int64_t x = metrics.xOf(store, position);
    LONG width = kCursorWidth;
    if (overtype) {
        bool atLineEnd = position >= store.lineEnd(line);
        // At the line's end there is no character to cover, so the block is one average width. On
        // a tab it reaches the next stop: with an average width of 7, stops lie 56 apart and a tab
        // at x 20 gives a block 36 wide.
        width = atLineEnd
                    ? metrics.averageWidth()
                    : metrics.advanceAt(
                          static_cast<unsigned char>(store.text(position, position + 1)[0]), x);
    }
    LONG top = view.rowTop(line, metrics);
    LONG left = view.windowX(x);
    RECTL box{left, top - metrics.lineHeight(), left + std::max<LONG>(1, width), top};
    // A cursor scrolled out of the text area leaves an empty box, which paint skips.
    WinIntersectRect(0, &box, &box, &view.area());
    return box;
}

void MlePainter::paint(const RECTL& update) {
    const MleView& view = state_.view;
    WinFillRect(hps_, &update, state_.backColor);
    if (!WinIsRectEmpty(0, &state_.corner))
        WinFillRect(hps_, &state_.corner, SYSCLR_DIALOGBACKGROUND);
    RECTL area{};
    if (WinIntersectRect(0, &area, &update, &view.area())) {
        // Window y grows upwards and yTop is exclusive, so yTop - 1 gives the first line to draw
        // and yBottom the last.
        int64_t first = std::max(view.topLine(), view.lineAtY(area.yTop - 1, state_.metrics));
        int64_t last =
            std::min(state_.store.lineCount() - 1, view.lineAtY(area.yBottom, state_.metrics));
        GpiSetColor(hps_, state_.textColor);
        for (int64_t line = first; line <= last; ++line) paintLine(line);
        if (!state_.selection.empty()) {
            for (int64_t line = first; line <= last; ++line) invertSelection(line);
        }
        if (state_.cursorShown) {
            RECTL cursor = cursorBox(state_.store, state_.metrics, view, state_.selection.cursor,
                                     state_.overtype);
            if (!WinIsRectEmpty(0, &cursor)) WinInvertRect(hps_, &cursor);
        }
    }
    if (state_.border) drawBorder();
}

void MlePainter::paintLine(int64_t line) {
    const MleView& view = state_.view;
    const MleMetrics& metrics = state_.metrics;
    int64_t start = state_.store.lineStart(line);
    int64_t end = state_.store.lineEnd(line);
    // Glyphs are drawn from a little before the left edge so that a wide one cut by it shows.
    int64_t left = view.scrollX() - metrics.maxAdvance();
    int64_t right = view.scrollX() + view.textWidth();
    LONG baseline = view.baseline(line, metrics);
    std::string run;
    int64_t runX = 0;
    auto flush = [&] {
        if (run.empty()) return;
        POINTL at{view.windowX(runX), baseline};
        GpiCharStringAt(hps_, &at, LONG(run.size()), run.data());
        run.clear();
    };
    // The walk begins at a known point at or left of the visible edge, so a far scrolled long line
    // is not measured from its start.
    metrics.walkLine(state_.store, start, metrics.knownBeforeX(start, left), end,
                     [&](int64_t, unsigned char byte, int64_t x, LONG advance) {
                         if (x > right) return false;
                         // A tab has no glyph to draw: it ends the run, and the next visible
                         // character starts a new one at its own x.
                         if (byte == '\t' || x + advance < left) {
                             flush();
                             return true;
                         }
                         if (run.empty()) runX = x;
                         run.push_back(static_cast<char>(byte));
                         return true;
                     });
    // The run still pending when the walk ends, at the line's end or past the right edge, is drawn
    // here.
    flush();
}

void MlePainter::invertSelection(int64_t line) {
    const text::TextStore& store = state_.store;
    int64_t start = store.lineStart(line);
    int64_t end = store.lineEnd(line);
    int64_t from = state_.selection.min();
    int64_t to = state_.selection.max();
    // A selection that ends at this line's start does not mark it, but one that starts at its end
    // and goes on does, for the break. With a line from 10 to 15, selecting 15 to 20 passes this
    // test and inverts one average width behind the text.
    if (to <= start || from > end || (from == end && to == end)) return;
    int64_t left = from > start ? state_.metrics.xOf(store, from) : 0;
    int64_t right = to <= end ? state_.metrics.xOf(store, to)
                              : state_.metrics.xOf(store, end) + state_.metrics.averageWidth();
    RECTL span = rowSpan(line, left, right);
    if (!WinIsRectEmpty(0, &span)) WinInvertRect(hps_, &span);
}

RECTL MlePainter::rowSpan(int64_t line, int64_t fromX, int64_t toX) const {
    const MleView& view = state_.view;
    LONG top = view.rowTop(line, state_.metrics);
    RECTL span{view.windowX(fromX), top - state_.metrics.lineHeight(), view.windowX(toX), top};
    WinIntersectRect(0, &span, &span, &view.area());
    return span;
}

void MlePainter::drawBorder() {
    const RECTL& w = state_.window;
    POINTL corners[] = {{w.xLeft, w.yBottom},
                        {w.xLeft, w.yTop - 1},
                        {w.xRight - 1, w.yTop - 1},
                        {w.xRight - 1, w.yBottom},
                        {w.xLeft, w.yBottom}};
    GpiSetColor(hps_, SYSCLR_WINDOWFRAME);
    GpiMove(hps_, &corners[0]);
    // Drawing starts at the corner GpiMove set, so the four remaining points close the frame.
    GpiPolyLine(hps_, 4, corners + 1);
}

}  // namespace pm::controls
