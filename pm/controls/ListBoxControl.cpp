/*
 * Runs a list box window: handle passes messages to the painting, list, keyboard, mouse and
 * scrolling routines, which work on the items, the cursor row and the top row. The geometry is not
 * stored; view() builds it afresh from the window's rectangle and the item height. Changes of the
 * item count, the row height or the window's size end in setTop, which holds the top row in range
 * and refreshes the scroll bar. The owner learns of selection, scrolling, focus and Enter through
 * notifyOwner.
 */
#include "pm/controls/ListBoxControl.h"

#include <algorithm>
#include <cstring>

#include "pm/controls/TextMeasure.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"

namespace pm::controls {

namespace {

constexpr USHORT kScrollBarId = 1;
// Added to the measured line height only, so a line of 14 gives rows of 16; a height set by
// LM_SETITEMHEIGHT is used as it is.
constexpr LONG kRowPadding = 2;

bool isEnter(USHORT virtualKey) {
    return virtualKey == VK_NEWLINE || virtualKey == VK_ENTER;
}

}  // namespace

ListBoxControl::ListBoxControl(HWND hwnd, const CREATESTRUCT& create) : ControlWindow(hwnd) {
    // The rows never paint over the list's own scroll bar.
    WinSetWindowULong(hwnd, QWL_STYLE, create.flStyle | WS_CLIPCHILDREN);
    // Created without a size; WM_SIZE puts it in place through placeScrollBar.
    scrollBar_ = WinCreateWindow(hwnd, WC_SCROLLBAR, "", SBS_VERT | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                 HWND_TOP, kScrollBarId, nullptr, nullptr);
}

// Without a set height the font is measured on each call, so there is no cached value to keep up
// to date.
LONG ListBoxControl::itemHeight() const {
    if (itemHeight_ > 0) return itemHeight_;
    HPS hps = WinGetPS(hwnd());
    LONG height = TextMeasure(hps).lineHeight() + kRowPadding;
    WinReleasePS(hps);
    return height;
}

ListBoxView ListBoxControl::view() const {
    return ListBoxView(rect(), itemHeight());
}

MRESULT ListBoxControl::handle(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT:
            paint();
            return nullptr;
        case WM_SIZE:
            placeScrollBar();
            // Passing the present top again holds it to the new size: a taller window shows more
            // rows, which lowers the highest top allowed.
            setTop(top_);
            return nullptr;
        case WM_CHAR:
            return key(mp1, mp2);
        case WM_BUTTON1DOWN:
            return mouseDown(mp1);
        case WM_BUTTON1DBLCLK:
            return doubleClick(mp1);
        case WM_MOUSEMOVE:
            // Moves and releases concern the list only during a drag begun by mouseDown.
            return tracking_ ? mouseMove(mp1) : defaultProcessing(msg, mp1, mp2);
        case WM_BUTTON1UP:
            return tracking_ ? mouseUp() : defaultProcessing(msg, mp1, mp2);
        case WM_VSCROLL:
            return scroll(mp2);
        case WM_SETFOCUS:
            // A drag ends with the focus, so the capture is given up before the owner hears
            // LN_KILLFOCUS.
            if (!SHORT1FROMMP(mp2) && tracking_) mouseUp();
            redraw();
            notifyOwner(SHORT1FROMMP(mp2) ? LN_SETFOCUS : LN_KILLFOCUS);
            return nullptr;
        case WM_ENABLE:
            WinEnableWindow(scrollBar_, SHORT1FROMMP(mp1));
            updateScrollBar();
            return nullptr;
        case WM_DESTROY:
            // The mouse capture must not stay with a window that is going away.
            if (tracking_) mouseUp();
            return nullptr;
        case WM_QUERYDLGCODE:
            return MRFROMLONG(0);
        default:
            // Codes within this range that listMessage has no case for still reach the default
            // processing.
            if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL) return listMessage(msg, mp1, mp2);
            return defaultProcessing(msg, mp1, mp2);
    }
}

void ListBoxControl::paint() {
    HPS hps = WinBeginPaint(hwnd(), 0, nullptr);
    if (!hps) return;
    view().paint(hps, items_, {top_, cursor_, focused(), enabled()});
    WinEndPaint(hps);
}

void ListBoxControl::placeScrollBar() {
    RECTL bar = view().scrollBarRect();
    WinSetWindowPos(scrollBar_, 0, bar.xLeft, bar.yBottom, bar.xRight - bar.xLeft,
                    bar.yTop - bar.yBottom, SWP_MOVE | SWP_SIZE);
}

void ListBoxControl::updateScrollBar() {
    SHORT visible = view().rowsVisible();
    // The last position is the highest top that still fills the window: 10 items with 4 rows
    // visible give 0 to 6. When everything fits, the range is 0 to 0.
    SHORT last = SHORT(std::max(0, items_.count() - visible));
    WinSendMsg(scrollBar_, SBM_SETSCROLLBAR, MPFROMSHORT(USHORT(top_)),
               MPFROM2SHORT(0, USHORT(last)));
    WinSendMsg(scrollBar_, SBM_SETTHUMBSIZE, MPFROM2SHORT(USHORT(visible), USHORT(items_.count())),
               nullptr);
}

// ---- List messages -----------------------------------------------------------------------------

MRESULT ListBoxControl::listMessage(ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The cast to a signed type matters, because special values such as LIT_END and LIT_NONE are
    // negative but arrive in an unsigned half. Some messages carry something else here, such as
    // search flags or a height.
    SHORT index = SHORT(SHORT1FROMMP(mp1));
    switch (msg) {
        case LM_QUERYITEMCOUNT:
            return MRFROMSHORT(USHORT(items_.count()));
        case LM_INSERTITEM:
            return insertItem(index, static_cast<PCSZ>(PVOIDFROMMP(mp2)));
        case LM_SETTOPINDEX:
            if (!items_.valid(index)) return MRFROMLONG(FALSE);
            setTop(index);
            return MRFROMLONG(TRUE);
        case LM_DELETEITEM:
            return deleteItem(index);
        case LM_SELECTITEM:
            return selectItem(index, SHORT1FROMMP(mp2) != FALSE);
        case LM_QUERYSELECTION:
            // The search starts after the given index, so a caller walks a multiple selection by
            // passing back each result until LIT_NONE.
            return MRFROMSHORT(USHORT(items_.nextSelected(index)));
        case LM_SETITEMTEXT: {
            auto text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
            if (!items_.valid(index) || !text) return MRFROMLONG(FALSE);
            items_.setText(index, text);
            redraw();
            return MRFROMLONG(TRUE);
        }
        case LM_QUERYITEMTEXTLENGTH:
            return MRFROMSHORT(
                USHORT(items_.valid(index) ? SHORT(items_.text(index).size()) : LIT_ERROR));
        case LM_QUERYITEMTEXT:
            return queryItemText(mp1, mp2);
        case LM_SETITEMHANDLE:
            if (!items_.valid(index)) return MRFROMLONG(FALSE);
            items_.setHandle(index, LONGFROMMP(mp2));
            return MRFROMLONG(TRUE);
        case LM_QUERYITEMHANDLE:
            return MRFROMLONG(items_.valid(index) ? items_.handle(index) : 0);
        case LM_SEARCHSTRING: {
            auto text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
            if (!text) return MRFROMSHORT(USHORT(LIT_ERROR));
            return MRFROMSHORT(
                USHORT(items_.search(SHORT1FROMMP(mp1), SHORT(SHORT2FROMMP(mp1)), text)));
        }
        case LM_SETITEMHEIGHT:
            // The index is the new height here, held to at least 1. Another height changes how
            // many rows fit, so the top is checked again.
            itemHeight_ = std::max<LONG>(1, SHORT(index));
            setTop(top_);
            return MRFROMLONG(TRUE);
        case LM_QUERYTOPINDEX:
            // An empty list also has a top of 0; LIT_NONE tells it apart from a list scrolled to
            // its first item.
            return MRFROMSHORT(USHORT(items_.count() ? top_ : LIT_NONE));
        case LM_DELETEALL:
            items_.clear();
            // With the top already 0, setTop refreshes the scroll bar and the rows without sending
            // LN_SCROLL.
            top_ = cursor_ = 0;
            setTop(0);
            return MRFROMLONG(TRUE);
        default:
            return defaultProcessing(msg, mp1, mp2);
    }
}

MRESULT ListBoxControl::insertItem(SHORT where, PCSZ text) {
    if (!text) return MRFROMSHORT(USHORT(LIT_ERROR));
    SHORT at = items_.insert(where, text);
    if (at < 0) return MRFROMSHORT(USHORT(at));
    // An item inserted at or before the cursor's row pushes that row down, and the cursor follows
    // its item. The first item of an empty list is the exception: the cursor stays at 0, since 1
    // would lie past the end.
    if (at <= cursor_ && items_.count() > 1) ++cursor_;
    setTop(top_);
    return MRFROMSHORT(USHORT(at));
}

MRESULT ListBoxControl::deleteItem(SHORT index) {
    if (!items_.erase(index)) return MRFROMSHORT(USHORT(LIT_ERROR));
    // The cursor follows its item when an earlier one goes, and steps back when the end of the
    // list went from under it: with cursor 4 of 5 items, deleting item 4 leaves cursor 3. An
    // emptied list gets 0.
    if (index < cursor_ || cursor_ >= items_.count()) cursor_ = SHORT(std::max(0, cursor_ - 1));
    setTop(top_);
    return MRFROMSHORT(USHORT(items_.count()));
}

MRESULT ListBoxControl::selectItem(SHORT index, bool select) {
    if (index == LIT_NONE) {
        if (items_.selectOnly(LIT_NONE)) selectionChanged();
        return MRFROMLONG(TRUE);
    }
    if (!items_.valid(index)) return MRFROMLONG(FALSE);
    // Selecting in a single-selection list clears the others; deselecting, or any change in a
    // multiple list, touches this item alone.
    bool changed =
        (select && !multiple()) ? items_.selectOnly(index) : items_.setSelected(index, select);
    if (select) {
        cursor_ = index;
        scrollIntoView(index);
    }
    redraw();
    // Told last, so an owner that queries the list in response finds the new selection and cursor.
    if (changed) selectionChanged();
    return MRFROMLONG(TRUE);
}

MRESULT ListBoxControl::queryItemText(MPARAM mp1, MPARAM mp2) const {
    SHORT index = SHORT(SHORT1FROMMP(mp1));
    SHORT maximum = SHORT(SHORT2FROMMP(mp1));
    auto* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
    if (!items_.valid(index) || !buffer || maximum <= 0) return MRFROMSHORT(0);
    const std::string& text = items_.text(index);
    // One byte is kept for the closing zero: with a maximum of 5, "Orange" is copied as "Oran" and
    // 4 is returned.
    size_t n = std::min<size_t>(text.size(), size_t(maximum - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return MRFROMSHORT(USHORT(n));
}

// ---- Keyboard ----------------------------------------------------------------------------------

MRESULT ListBoxControl::key(MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    USHORT virtualKey = SHORT2FROMMP(mp2);
    auto character = static_cast<unsigned char>(SHORT1FROMMP(mp2));
    if ((flags & KC_KEYUP) || (flags & (KC_ALT | KC_CTRL)))
        return defaultProcessing(WM_CHAR, mp1, mp2);
    if ((flags & KC_VIRTUALKEY) && isEnter(virtualKey)) {
        notifyOwner(LN_ENTER);
        return MRFROMLONG(TRUE);
    }
    // In a single-selection list Space falls through to the default processing, as the letter test
    // below accepts only characters above 0x20.
    if ((flags & KC_VIRTUALKEY) && virtualKey == VK_SPACE && multiple()) {
        toggle(cursor_);
        return MRFROMLONG(TRUE);
    }
    if ((flags & KC_VIRTUALKEY) && moveKey(virtualKey)) return MRFROMLONG(TRUE);
    if ((flags & KC_CHAR) && character > 0x20) {
        jumpToLetter(character);
        return MRFROMLONG(TRUE);
    }
    return defaultProcessing(WM_CHAR, mp1, mp2);
}

bool ListBoxControl::moveKey(USHORT virtualKey) {
    if (items_.count() == 0) return false;
    // A page is one row less than fits, so one row stays in sight as a landmark, but at least 1 so
    // that a one-row list still moves.
    SHORT page = SHORT(std::max(1, view().rowsVisible() - 1));
    SHORT target;
    switch (virtualKey) {
        case VK_UP:
            target = SHORT(cursor_ - 1);
            break;
        case VK_DOWN:
            target = SHORT(cursor_ + 1);
            break;
        case VK_PAGEUP:
            target = SHORT(cursor_ - page);
            break;
        case VK_PAGEDOWN:
            target = SHORT(cursor_ + page);
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = SHORT(items_.count() - 1);
            break;
        default:
            return false;
    }
    // Targets can be out of range, as Up from row 0 gives -1. The test for an empty list above
    // keeps the upper bound from falling below 0.
    moveCursor(std::clamp<SHORT>(target, 0, SHORT(items_.count() - 1)));
    return true;
}

void ListBoxControl::jumpToLetter(unsigned char letter) {
    char text[2] = {static_cast<char>(letter), 0};
    // The search begins after the cursor and wraps round, so pressing the same letter again steps
    // through the items that start with it.
    SHORT found = items_.search(LSS_PREFIX, cursor_, text);
    if (found >= 0) moveCursor(found);
}

// ---- Mouse -------------------------------------------------------------------------------------

MRESULT ListBoxControl::mouseDown(MPARAM mp1) {
    if (!focused()) WinSetFocus(HWND_DESKTOP, hwnd());
    // Setting the focus sends messages, and their handling may destroy this window; its state must
    // not be used after that.
    if (!alive()) return MRFROMLONG(TRUE);
    SHORT row = view().rowAt(top_, SHORT(SHORT2FROMMP(mp1)));
    if (!items_.valid(row)) return MRFROMLONG(TRUE);
    // A multiple list toggles at the press and starts no drag.
    if (multiple()) {
        cursor_ = row;
        toggle(row);
        return MRFROMLONG(TRUE);
    }
    tracking_ = true;
    // The capture brings the moves and the release here even when the pointer has left the window,
    // which is what lets a drag scroll.
    WinSetCapture(HWND_DESKTOP, hwnd());
    moveCursor(row);
    return MRFROMLONG(TRUE);
}

// Dragging in a single-selection list carries the selection along, scrolling at the ends.
MRESULT ListBoxControl::mouseMove(MPARAM mp1) {
    // A pointer above or below the rows gives a row out of view, which moveCursor then scrolls to.
    // The clamp stops at the first and last item; for an empty list it gives 0, which valid()
    // rejects.
    SHORT row = view().rowAt(top_, SHORT(SHORT2FROMMP(mp1)));
    row = std::clamp<SHORT>(row, 0, SHORT(std::max(0, items_.count() - 1)));
    if (items_.valid(row) && row != cursor_) moveCursor(row);
    return MRFROMLONG(TRUE);
}

MRESULT ListBoxControl::mouseUp() {
    tracking_ = false;
    // Also reached when the focus is lost or the window destroyed, so the capture is released only
    // if this window still holds it.
    if (WinQueryCapture(HWND_DESKTOP) == hwnd()) WinSetCapture(HWND_DESKTOP, 0);
    return MRFROMLONG(TRUE);
}

MRESULT ListBoxControl::doubleClick(MPARAM mp1) {
    SHORT row = view().rowAt(top_, SHORT(SHORT2FROMMP(mp1)));
    if (!items_.valid(row)) return MRFROMLONG(TRUE);
    cursor_ = row;
    // Set rather than toggled in a multiple list, so the item ends selected whatever the first
    // click did to it.
    if (multiple() ? items_.setSelected(row, true) : items_.selectOnly(row)) selectionChanged();
    redraw();
    if (alive()) notifyOwner(LN_ENTER);
    return MRFROMLONG(TRUE);
}

MRESULT ListBoxControl::scroll(MPARAM mp2) {
    SHORT page = SHORT(std::max(1, view().rowsVisible() - 1));
    SHORT position = SHORT(SHORT1FROMMP(mp2));
    // Only the slider codes use the position; the others step from the present top. None checks
    // the range, since setTop does.
    switch (SHORT2FROMMP(mp2)) {
        case SB_LINEUP:
            setTop(SHORT(top_ - 1));
            break;
        case SB_LINEDOWN:
            setTop(SHORT(top_ + 1));
            break;
        case SB_PAGEUP:
            setTop(SHORT(top_ - page));
            break;
        case SB_PAGEDOWN:
            setTop(SHORT(top_ + page));
            break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION:
            setTop(position);
            break;
        default:
            break;
    }
    return nullptr;
}

// ---- Selection and scrolling -------------------------------------------------------------------

void ListBoxControl::moveCursor(SHORT index) {
    cursor_ = index;
    scrollIntoView(index);
    redraw();
    // In a multiple list only the cursor moves. Selecting the item already selected changes
    // nothing and sends no LN_SELECT.
    if (!multiple() && items_.selectOnly(index)) selectionChanged();
}

void ListBoxControl::toggle(SHORT index) {
    if (!items_.valid(index)) return;
    items_.setSelected(index, !items_.selected(index));
    redraw();
    selectionChanged();
}

void ListBoxControl::setTop(SHORT top) {
    SHORT lowest = SHORT(std::max(0, items_.count() - view().rowsVisible()));
    SHORT clamped = std::clamp<SHORT>(top, 0, lowest);
    bool moved = clamped != top_;
    top_ = clamped;
    updateScrollBar();
    redraw();
    // Sent only when the clamped top differs, while the bar and rows are refreshed regardless,
    // because callers also use setTop after changing the items.
    if (moved) notifyOwner(LN_SCROLL);
}

void ListBoxControl::scrollIntoView(SHORT index) {
    SHORT visible = view().rowsVisible();
    if (index < top_) {
        setTop(index);
    } else if (index >= top_ + visible) {
        // Scrolls just far enough to make the item the last visible row: index 7 with 4 rows gives
        // top 4, showing 4 to 7.
        setTop(SHORT(index - visible + 1));
    }
}

void ListBoxControl::selectionChanged() {
    notifyOwner(LN_SELECT);
}

}  // namespace pm::controls
