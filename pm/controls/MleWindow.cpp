/*
 * Runs the editor window: one switch takes the window messages, hands keys, mouse and program
 * requests to helpers and answers the rest itself. An edit changes the document first;
 * finishEdit() then calls settle(), which takes the document's damage, drops stale measurements,
 * invalidates the rows concerned, records the new state in shown_, scrolls and updates the scroll
 * bars. Selection changes go through settle() as well. While the refresh is off, settle() notes
 * what is owed instead, and enableRefresh() makes up for it in one pass.
 */
#include "pm/controls/MleWindow.h"

#include <algorithm>
#include <cstring>

#include "pm/controls/MlePainter.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"

namespace pm::controls {

namespace {

// Room kept right of the cursor so that it never sits on the edge.
constexpr LONG kCursorRoom = 2;

// The casts to SHORT keep the sign: a captured pointer left of or below the window has negative
// coordinates, so 0xFFFE must arrive as -2 and not as 65534.
POINTL pointFrom(MPARAM mp) {
    return {SHORT(SHORT1FROMMP(mp)), SHORT(SHORT2FROMMP(mp))};
}

// The ends are compared one by one, so a selection from 3 to 7 differs from one from 7 to 3: the
// text is the same, but the cursor sits at the other end.
bool operator!=(const MleSelection& a, const MleSelection& b) {
    return a.anchor != b.anchor || a.cursor != b.cursor;
}

}  // namespace

MleWindow::MleWindow(HWND hwnd, const CREATESTRUCT& /*create*/)
    : ControlWindow(hwnd), keyboard_(*this), mouse_(*this), requests_(*this) {}

MRESULT MleWindow::handle(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            create(*static_cast<const CREATESTRUCT*>(mp2));
            return nullptr;
        case WM_DESTROY:
            destroy();
            return nullptr;
        case WM_SIZE:
            layout();
            return nullptr;
        case WM_PAINT:
            paint();
            return nullptr;
        case WM_SETFOCUS:
            focusChanged(SHORT1FROMMP(mp2) != 0);
            return nullptr;
        case WM_TIMER:
            return timer(SHORT1FROMMP(mp1));
        case WM_CHAR:
            if (keyboard_.handle(SHORT1FROMMP(mp1), UCHAR(SHORT1FROMMP(mp2)), SHORT2FROMMP(mp2)))
                return MRFROMLONG(TRUE);
            return defaultProcessing(msg, mp1, mp2);
        case WM_BUTTON1DOWN:
            mouse_.buttonDown(pointFrom(mp1), SHORT2FROMMP(mp2));
            return MRFROMLONG(TRUE);
        case WM_BUTTON1DBLCLK:
            mouse_.doubleClick(pointFrom(mp1));
            return MRFROMLONG(TRUE);
        case WM_BUTTON1UP:
            mouse_.buttonUp();
            return MRFROMLONG(TRUE);
        case WM_MOUSEMOVE:
            showPointer(SPTR_TEXT);
            if (mouse_.move(pointFrom(mp1))) return MRFROMLONG(TRUE);
            return defaultProcessing(msg, mp1, mp2);
        case WM_BEGINSELECT:
        case WM_ENDSELECT:
            return MRFROMLONG(TRUE);
        // For both scroll messages the high half of mp2 is the command and the low half the slider
        // position.
        case WM_VSCROLL:
            return scrollBar(true, SHORT2FROMMP(mp2), SHORT(SHORT1FROMMP(mp2)));
        case WM_HSCROLL:
            return scrollBar(false, SHORT2FROMMP(mp2), SHORT(SHORT1FROMMP(mp2)));
        case WM_SETWINDOWPARAMS:
            return setWindowParams(static_cast<const WNDPARAMS*>(mp1));
        case WM_QUERYWINDOWPARAMS:
            return queryWindowParams(static_cast<WNDPARAMS*>(mp1));
        case WM_QUERYDLGCODE:
            return MRFROMLONG(DLGC_MLE);
        case WM_ENABLE:
            WinInvalidateRect(hwnd(), nullptr, FALSE);
            return nullptr;
        default:
            // isRequest() is a mere range check, so a number inside the range can still come back
            // without an answer; it then falls through to default processing.
            if (MleRequests::isRequest(msg)) {
                if (std::optional<MRESULT> answer = requests_.handle(msg, mp1, mp2)) return *answer;
            }
            return defaultProcessing(msg, mp1, mp2);
    }
}

// ---- Life ------------------------------------------------------------------------------------

void MleWindow::create(const CREATESTRUCT& create) {
    // The scroll bars are never painted over, so typing repaints the text alone.
    WinSetWindowULong(hwnd(), QWL_STYLE, style() | WS_CLIPCHILDREN);
    document_.setReadOnly(create.flStyle & MLS_READONLY);
    document_.setUndoEnabled(!(create.flStyle & MLS_DISABLEUNDO));
    if (create.pszText && *create.pszText) {
        document_.setText(create.pszText);
        // The initial text is the starting state, neither a change nor something to undo. Its
        // damage is dropped because nothing has been measured or shown yet.
        document_.setChanged(false);
        document_.resetUndo();
        document_.takeDamage();
        // The text lives in the editor only; the window record need not keep a second copy.
        WNDPARAMS empty{WPM_TEXT, 0, nullptr, 0, nullptr, 0, nullptr};
        // Calls the default procedure directly: sent to this window, the message would end in
        // setWindowParams() and empty the document just filled.
        WinDefWindowProc(hwnd(), WM_SETWINDOWPARAMS, &empty, nullptr);
    }
    scrollBars_.create(hwnd(), create.flStyle);
    // Without a presentation space here the font stays unmeasured, and the first paint() measures
    // it.
    if (HPS hps = WinGetPS(hwnd())) {
        measureFont(hps);
        WinReleasePS(hps);
    }
}

// Runs while the window handle is still valid, which stopping the caret needs.
void MleWindow::destroy() {
    mouse_.cancel();
    caret_.stop(hwnd());
    scrollBars_.destroy();
}

void MleWindow::measureFont(HPS hps) {
    font_.select(hps);
    // Cached line widths belong to the old font, so they go whenever measure() reports a change.
    if (metrics_.measure(hps)) widths_.clear();
}

bool MleWindow::setFont(const FATTRS& attributes) {
    if (!font_.set(hwnd(), attributes)) return false;
    if (HPS hps = WinGetPS(hwnd())) {
        measureFont(hps);
        WinReleasePS(hps);
    }
    WinInvalidateRect(hwnd(), nullptr, FALSE);
    // New metrics change how many rows fit and how wide the lines are, so the scroll position has
    // to be brought back into range.
    settle(false);
    return true;
}

void MleWindow::layout() {
    RECTL inside = rect();
    // The border takes one pel on each side: a window of 100 by 50 leaves 1,1 to 99,49 for text
    // and scroll bars.
    if (style() & MLS_BORDER)
        inside = {inside.xLeft + 1, inside.yBottom + 1, inside.xRight - 1, inside.yTop - 1};
    view_.setArea(scrollBars_.place(inside, corner_));
    WinInvalidateRect(hwnd(), nullptr, FALSE);
    // A taller window allows less scrolling: with 100 lines, going from 10 to 20 full rows lowers
    // the last top line from 90 to 80, and a view at 85 is pulled back to 80.
    settle(false);
}

// ---- Painting --------------------------------------------------------------------------------

void MleWindow::paint() {
    RECTL update{0, 0, 0, 0};
    HPS hps = WinBeginPaint(hwnd(), 0, &update);
    if (!hps) return;
    // Covers a window whose font could not be measured at creation; the scroll bar ranges depend
    // on the metrics and are set right after. Otherwise the font still has to be selected, as this
    // presentation space does not carry it over from an earlier paint.
    if (!metrics_.measured()) {
        measureFont(hps);
        updateScrollBars();
    } else {
        font_.select(hps);
    }
    // The state refers to the store, metrics and view instead of copying them, so it must not
    // outlive this call.
    MlePaintState state{
        document_.store(), metrics_,  view_,  document_.selection(),       textColor_, backColor_,
        caret_.shown(),    overtype_, rect(), (style() & MLS_BORDER) != 0, corner_};
    MlePainter(hps, state).paint(update);
    WinEndPaint(hps);
}

// Answers whether the caller must skip its repaint, and remembers that one was asked for. The
// request is not kept in detail: enabling the refresh then repaints the whole window.
bool MleWindow::holdRepaint() {
    repaintOwed_ = repaintOwed_ || refreshDisabled_;
    return refreshDisabled_;
}

void MleWindow::invalidateArea() {
    if (holdRepaint()) return;
    WinInvalidateRect(hwnd(), &view_.area(), FALSE);
}

void MleWindow::invalidateRows(int64_t fromLine, int64_t toLine) {
    if (holdRepaint()) return;
    int64_t first = std::max(view_.topLine(), fromLine);
    int64_t last = std::min(view_.topLine() + view_.partialRows(metrics_) - 1, toLine);
    if (first > last) return;
    const RECTL& area = view_.area();
    // Window y grows upwards, so the last line gives the bottom edge, one line height below its
    // row's top.
    RECTL rows{area.xLeft, view_.rowTop(last, metrics_) - metrics_.lineHeight(), area.xRight,
               view_.rowTop(first, metrics_)};
    // The lowest row may hang out of the text area; the cut keeps the repaint off what lies below
    // it.
    if (WinIntersectRect(anchorBlock(), &rows, &rows, &area))
        WinInvalidateRect(hwnd(), &rows, FALSE);
}

void MleWindow::invalidateCursor() {
    // A blink while the refresh is off costs the cursor's box when it comes back on, no more.
    cursorRepaintOwed_ = refreshDisabled_;
    if (refreshDisabled_) return;
    RECTL box = MlePainter::cursorBox(document_.store(), metrics_, view_,
                                      document_.selection().cursor, overtype_);
    if (!WinIsRectEmpty(anchorBlock(), &box)) WinInvalidateRect(hwnd(), &box, FALSE);
}

// ---- Focus and timers ------------------------------------------------------------------------

void MleWindow::focusChanged(bool gained) {
    if (gained) {
        caret_.start(hwnd());
        invalidateCursor();
        notify(MLN_SETFOCUS);
    } else {
        // Ends a running mouse selection first. The owner is told last, when the caret is already
        // in its new state.
        mouse_.cancel();
        invalidateCursor();
        caret_.stop(hwnd());
        notify(MLN_KILLFOCUS);
    }
}

MRESULT MleWindow::timer(USHORT id) {
    if (id == MleCaret::kTimerId) {
        caret_.blink();
        invalidateCursor();
    } else if (id == MleMouse::kTimerId) {
        mouse_.autoscroll();
    } else {
        return defaultProcessing(WM_TIMER, MPFROMSHORT(id), nullptr);
    }
    return nullptr;
}

// ---- Selection and cursor --------------------------------------------------------------------

void MleWindow::setSelection(int64_t anchor, int64_t cursor) {
    // Any move but a vertical one forgets the column that moveToLine() keeps.
    columnX_ = -1;
    document_.select(anchor, cursor);
    settle(true);
}

void MleWindow::moveCursor(int64_t position, bool extend) {
    setSelection(extend ? document_.selection().anchor : position, position);
}

void MleWindow::moveToLine(int64_t line, bool extend) {
    const text::TextStore& store = document_.store();
    // The wanted x outlives short lines: from x 120, a line only 30 wide puts the cursor at its
    // end, yet the next move down aims at 120 again.
    int64_t column = columnX_ >= 0 ? columnX_ : metrics_.xOf(store, document_.selection().cursor);
    int64_t target =
        metrics_.positionAtX(store, std::clamp<int64_t>(line, 0, store.lineCount() - 1), column);
    // Selects directly because setSelection() would reset columnX_.
    document_.select(extend ? document_.selection().anchor : target, target);
    settle(true);
    columnX_ = column;
}

void MleWindow::toggleOvertype() {
    // The cursor's box depends on overtype_, so it is invalidated once in the old shape and once
    // in the new.
    invalidateCursor();
    overtype_ = !overtype_;
    invalidateCursor();
    caret_.restart(hwnd());
}

int64_t MleWindow::positionAt(POINTL point) const {
    const text::TextStore& store = document_.store();
    // Points above the first or below the last line count as on that line, and points left of the
    // text as at its start, so every point gives a valid position.
    int64_t line = std::clamp<int64_t>(view_.lineAtY(point.y, metrics_), 0, store.lineCount() - 1);
    return metrics_.positionAtX(store, line, std::max<int64_t>(0, view_.textX(point.x)));
}

// ---- Edits -----------------------------------------------------------------------------------

bool MleWindow::finishEdit(MleEditResult result, bool reveal) {
    // The owner hears of both kinds of failure. Unchanged ends here too, silently and without
    // touching the view.
    if (result == MleEditResult::TooLong) notify(MLN_OVERFLOW);
    if (result == MleEditResult::OutOfMemory) notify(MLN_MEMERROR);
    if (result != MleEditResult::Done) return false;
    columnX_ = -1;
    settle(reveal);
    // Changes made while the refresh is off add up to a single MLN_CHANGE, sent by
    // enableRefresh().
    if (refreshDisabled_) {
        changedWhileDisabled_ = true;
    } else {
        notify(MLN_CHANGE);
    }
    return true;
}

bool MleWindow::userEdit(MleEditResult result) {
    bool changed = finishEdit(result);
    // An edit that changes nothing is no error and stays silent. The owner may destroy the window
    // in answer to a failure notice, hence the alive() check.
    if (!changed && result != MleEditResult::Unchanged && alive())
        WinAlarm(HWND_DESKTOP, WA_WARNING);
    return changed;
}

MleWindow::ShownSelection MleWindow::locate(const MleSelection& selection) const {
    const text::TextStore& store = document_.store();
    int64_t cursorLine = store.lineOfPosition(selection.cursor);
    if (selection.empty()) return {selection, cursorLine, cursorLine, cursorLine};
    int64_t anchorLine = store.lineOfPosition(selection.anchor);
    return {selection, cursorLine, std::min(cursorLine, anchorLine),
            std::max(cursorLine, anchorLine)};
}

// Must run before shown_ is replaced, since the shortcut relies on the cursor line from before the
// edit. It spares typing at the cursor a line lookup.
int64_t MleWindow::damagedLine(const MleDamage& damage) const {
    // The text before an edit is as it was, so the shown cursor's line is still its line.
    if (damage.from == shown_.selection.cursor) return shown_.cursorLine;
    return document_.store().lineOfPosition(damage.from);
}

void MleWindow::settle(bool reveal) {
    if (refreshDisabled_) {
        // Enabling the refresh brings everything in line at once; here only what was asked for
        // is remembered, so that a long run of imports costs nothing beyond the edits.
        if (std::optional<MleDamage> damage = document_.takeDamage())
            noteEditWhileDisabled(*damage);
        revealWhenEnabled_ = revealWhenEnabled_ || reveal;
        return;
    }
    std::optional<MleDamage> damage = document_.takeDamage();
    if (damage) {
        // Measurements behind the edit are stale and go first, before widths_ or the cursor's x
        // draws on the metrics.
        metrics_.forget(damage->from);
        int64_t line = damagedLine(*damage);
        // When the damage reaches the end, all rows below may have moved and are painted again;
        // otherwise the edited line's row will do.
        invalidateRows(line, damage->toEnd ? kBelowEveryRow : line);
        widths_.edited(metrics_, document_.store(), line, *damage);
    }
    const MleSelection& now = document_.selection();
    bool moved = now != shown_.selection;
    // An edit can shift lines while the selection keeps its positions, so the lines are looked up
    // after any damage.
    if (moved || damage) {
        ShownSelection next = locate(now);
        // Needs the old shown_, while revealCursor() below needs the new one; the assignment has
        // to stay between them.
        if (moved) repaintSelectionChange(shown_, next);
        shown_ = next;
    }
    if (reveal) {
        revealCursor();
    } else {
        // Even without a reveal the position is clamped again, because the edit may have shortened
        // the text or its widest line.
        applyScroll(view_.topLine(), view_.scrollX());
    }
    updateScrollBars();
}

// The rows where the cursor was and is, and where either end of the selection moved; what
// stayed selected between them keeps its look.
void MleWindow::repaintSelectionChange(const ShownSelection& was, const ShownSelection& now) {
    invalidateRows(was.cursorLine, was.cursorLine);
    invalidateRows(now.cursorLine, now.cursorLine);
    if (!was.selection.empty() || !now.selection.empty()) {
        invalidateRows(std::min(was.minLine, now.minLine), std::max(was.minLine, now.minLine));
        invalidateRows(std::min(was.maxLine, now.maxLine), std::max(was.maxLine, now.maxLine));
    }
    caret_.restart(hwnd());
}

void MleWindow::enableRefresh() {
    if (!refreshDisabled_) return;
    // Cleared first, or the invalidations below would only be noted once more.
    refreshDisabled_ = false;
    // Picks up damage no settle() has taken yet; it has to be noted before the repaint, which
    // starts from editedFrom_.
    if (std::optional<MleDamage> damage = document_.takeDamage()) noteEditWhileDisabled(*damage);
    repaintChangesWhileDisabled();
    if (revealWhenEnabled_) {
        revealCursor();
    } else {
        applyScroll(view_.topLine(), view_.scrollX());
    }
    revealWhenEnabled_ = false;
    updateScrollBars();
    if (changedWhileDisabled_) {
        // Reset before the notice, so that an owner who switches the refresh off and on in its
        // handler does not get the same change twice.
        changedWhileDisabled_ = false;
        notify(MLN_CHANGE);
    }
}

void MleWindow::noteEditWhileDisabled(const MleDamage& damage) {
    metrics_.forget(damage.from);
    widths_.forgetFrom(document_.store().lineOfPosition(damage.from));
    // Keeps the smallest start: edits at 500 and then at 200 leave 200. No edit touched the text
    // before it, so the position still means the same place when the refresh returns.
    editedFrom_ = std::min(editedFrom_.value_or(damage.from), damage.from);
}

// Only rows that can differ from what is on the screen are painted again: a long load into a
// window whose first page is already full then costs no painting at all.
void MleWindow::repaintChangesWhileDisabled() {
    ShownSelection now = locate(document_.selection());
    // A repaint of the whole window covers the narrower ones, which are worked out only when none
    // was asked for.
    if (repaintOwed_) {
        WinInvalidateRect(hwnd(), nullptr, FALSE);
    } else {
        if (editedFrom_)
            invalidateRows(document_.store().lineOfPosition(*editedFrom_), kBelowEveryRow);
        if (now.selection != shown_.selection) repaintSelectionChange(shown_, now);
        if (cursorRepaintOwed_) invalidateCursor();
    }
    // The state on the screen is now the document's; revealCursor(), which follows in
    // enableRefresh(), reads it from here.
    shown_ = now;
    repaintOwed_ = false;
    cursorRepaintOwed_ = false;
    editedFrom_.reset();
}

// ---- Scrolling -------------------------------------------------------------------------------

int64_t MleWindow::maxTopLine() const {
    // Counts whole rows only, so the last line can be shown uncut: 100 lines in 8 rows give 92,
    // and 5 lines give 0.
    return std::max<int64_t>(0, document_.lineCount() - view_.fullRows(metrics_));
}

// The range reaches as far as the widest line of the view, so that it never ends in blank room.
int64_t MleWindow::widestVisibleLine() const {
    return widths_.widest(metrics_, document_.store(), view_.topLine(),
                          view_.partialRows(metrics_));
}

int64_t MleWindow::maxScrollX() const {
    // A widest line of 500 in a text width of 300 allows 202, the extra 2 being the cursor's room.
    return std::max<int64_t>(0, widestVisibleLine() + kCursorRoom - view_.textWidth());
}

void MleWindow::revealCursor() {
    const RECTL& area = view_.area();
    // Before the first layout, or in a window too small for text, there is nothing to scroll into
    // view.
    if (WinIsRectEmpty(anchorBlock(), &area)) return;
    const text::TextStore& store = document_.store();
    int64_t cursor = shown_.selection.cursor;
    int64_t line = shown_.cursorLine;
    int64_t top = view_.topLine();
    LONG rows = view_.fullRows(metrics_);
    if (line < top) top = line;
    if (line >= top + rows) top = line - rows + 1;
    int64_t x = metrics_.xOf(store, line, cursor);
    int64_t width = view_.textWidth();
    int64_t scrollX = view_.scrollX();
    // Jumps a quarter of the width further than needed, so that typing at the edge does not scroll
    // on every character. With width 400 and x 1000 the target is 1002 - 400 + 100 = 702;
    // applyScroll() may cut that to the widest line's limit, where the cursor still fits.
    if (x < scrollX) scrollX = std::max<int64_t>(0, x - width / 4);
    if (x + kCursorRoom > scrollX + width) scrollX = x + kCursorRoom - width + width / 4;
    applyScroll(top, scrollX);
}

bool MleWindow::applyScroll(int64_t topLine, int64_t x) {
    int64_t oldTop = view_.topLine();
    int64_t oldX = view_.scrollX();
    // The top line comes first, because maxScrollX() measures the lines on view at the new top. A
    // scroll up or down can therefore also pull the text back to the left when the new lines are
    // shorter.
    view_.setTopLine(std::clamp<int64_t>(topLine, 0, maxTopLine()));
    // At x 0 or less no line has to be measured.
    view_.setScrollX(x <= 0 ? 0 : std::min(x, maxScrollX()));
    bool vertical = view_.topLine() != oldTop;
    bool horizontal = view_.scrollX() != oldX;
    if (!vertical && !horizontal) return false;
    invalidateArea();
    if (vertical) notify(MLN_VSCROLL);
    if (horizontal) notify(MLN_HSCROLL);
    return true;
}

void MleWindow::scrollTo(int64_t topLine, int64_t x) {
    if (applyScroll(topLine, x)) updateScrollBars();
}

void MleWindow::updateScrollBars() {
    if (refreshDisabled_) return;
    scrollBars_.showVertical(
        {view_.topLine(), maxTopLine(), view_.fullRows(metrics_), document_.lineCount()});
    // Without a horizontal bar the lines on view need not be measured here.
    if (!scrollBars_.hasHorizontal()) return;
    int64_t width = view_.textWidth();
    // The total is at least the visible width: a widest line of 100 in a width of 300 gives a
    // total of 300 and a last position of 0.
    scrollBars_.showHorizontal(
        {view_.scrollX(), maxScrollX(), width, std::max(width, widestVisibleLine() + kCursorRoom)});
}

MRESULT MleWindow::scrollBar(bool vertical, USHORT command, SHORT position) {
    int64_t line = vertical ? 1 : metrics_.averageWidth();
    // A sideways page keeps one average character in sight: 400 wide with characters of 8 moves by
    // 392. In a very narrow window it still moves by one character.
    int64_t page = vertical ? pageRows() : std::max<int64_t>(line, view_.textWidth() - line);
    int64_t delta = 0;
    switch (command) {
        case SB_LINEUP:
            delta = -line;
            break;
        case SB_LINEDOWN:
            delta = line;
            break;
        case SB_PAGEUP:
            delta = -page;
            break;
        case SB_PAGEDOWN:
            delta = page;
            break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION:
            if (vertical) {
                // The slider reports on the bar's 16-bit scale; the position is turned back with
                // the same furthest position that updateScrollBars() gives the bar.
                scrollTo(MleScrollScale(maxTopLine()).fromBar(position), view_.scrollX());
            } else {
                scrollTo(view_.topLine(), MleScrollScale(maxScrollX()).fromBar(position));
            }
            return nullptr;
        default:
            return nullptr;
    }
    if (vertical) {
        scrollLines(delta);
    } else {
        scrollColumns(delta);
    }
    return nullptr;
}

// ---- Look ------------------------------------------------------------------------------------

LONG MleWindow::setBackColor(LONG color) {
    LONG previous = backColor_;
    backColor_ = color;
    // A colour alters no measurement, so a repaint is enough and settle() is not needed.
    WinInvalidateRect(hwnd(), nullptr, FALSE);
    return previous;
}

LONG MleWindow::setTextColor(LONG color) {
    LONG previous = textColor_;
    textColor_ = color;
    WinInvalidateRect(hwnd(), nullptr, FALSE);
    return previous;
}

// ---- Window text -----------------------------------------------------------------------------

MRESULT MleWindow::setWindowParams(const WNDPARAMS* params) {
    if (!params || !(params->fsStatus & WPM_TEXT)) return MRFROMLONG(FALSE);
    std::string_view text = params->pszText ? params->pszText : "";
    // The count can only shorten the text: "abcdef" with 4 gives "abcd", with 50 all six
    // characters. The string must end in a zero byte even when a count is given.
    if (params->fsStatus & WPM_CCHTEXT)
        text = text.substr(0, std::min<size_t>(text.size(), params->cchText));
    MleEditResult result = document_.setText(text);
    // finishEdit() would answer false here, but the window does hold the requested text, so this
    // is a success; the cursor still goes to the start.
    if (result == MleEditResult::Unchanged) {
        setSelection(0, 0);
        return MRFROMLONG(TRUE);
    }
    return MRFROMLONG(finishEdit(result) ? TRUE : FALSE);
}

// The window text shows each break as one LF, so that its length is the text's length in
// insertion points, as callers that size a buffer by the text length expect.
MRESULT MleWindow::queryWindowParams(WNDPARAMS* params) const {
    if (!params) return MRFROMLONG(FALSE);
    const text::TextStore& store = document_.store();
    // Without WPM_TEXT only the length is asked for, which a caller needs to size its buffer.
    if (!(params->fsStatus & WPM_TEXT)) {
        if (params->fsStatus & WPM_CCHTEXT) params->cchText = ULONG(store.length());
        return MRFROMLONG(TRUE);
    }
    if (!params->pszText || params->cchText == 0) return MRFROMLONG(TRUE);
    char* out = params->pszText;
    // One byte is set aside for the closing zero, so it fits however the text is cut: a buffer of
    // 5 takes "ab", a break and "c" from the lines "ab" and "cd".
    size_t room = params->cchText - 1;
    for (int64_t line = 0; room > 0 && line < store.lineCount(); ++line) {
        if (line > 0) {
            *out++ = '\n';
            --room;
        }
        // A line can arrive in several pieces; each is cut to the room left, and the result says
        // whether more would fit.
        store.visit(store.lineStart(line), store.lineEnd(line), [&](const char* data, size_t size) {
            size_t n = std::min(size, room);
            std::memcpy(out, data, n);
            out += n;
            room -= n;
            return room > 0;
        });
    }
    *out = 0;
    // A text cut to the buffer also answers TRUE; cchText is left as the caller set it.
    return MRFROMLONG(TRUE);
}

}  // namespace pm::controls
