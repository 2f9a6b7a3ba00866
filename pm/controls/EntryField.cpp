/*
 * Turns window messages into edits of text_, and repaints through a view built afresh from the
 * current rectangle and style. Keys, mouse and EM_ messages change text_ first and then mostly go
 * through changed(), which scrolls, repaints and, for a change of text, notifies the owner.
 * Notifications are sent synchronously, so the owner may change or destroy the field before they
 * return; code that goes on afterwards has to allow for that. The drag state, the mouse capture
 * and the blink timer are released on loss of focus and on destruction alike.
 */
#include "pm/controls/EntryField.h"

#include <algorithm>
#include <cstring>

#include "pm/controls/Clipboard.h"
#include "pm/pmdlg.h"

namespace pm::controls {

namespace {

// The platform keeps its own timers above the ones programs number.
constexpr ULONG kBlinkTimer = TID_USERMAX + 1;

// The halves are read as signed, since a drag with the mouse captured can report positions left of
// or below the window as negative numbers.
POINTL pointOf(MPARAM mp1) {
    return {SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
}

// What pasting puts into a single line: the clipboard text up to its first line end.
std::string_view firstLine(std::string_view text) {
    // Without a line end the search gives npos, and substr then returns the whole text.
    return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

// A field with a margin draws its border around the rectangle its creator gave, so that the
// text line fits the height asked for, as dialog templates expect.
EntryField::EntryField(HWND hwnd, const CREATESTRUCT& create) : ControlWindow(hwnd) {
    text_.setText(create.pszText ? create.pszText : "");
    if (create.flStyle & ES_MARGIN) {
        const LONG m = EntryFieldView::kMargin;
        // The constructor runs before the object is attached to the window, so messages this move
        // sends to the window find no control and get default processing.
        WinSetWindowPos(hwnd, 0, create.x - m, create.y - m, create.cx + 2 * m, create.cy + 2 * m,
                        SWP_MOVE | SWP_SIZE);
    }
}

MRESULT EntryField::handle(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd(), 0, nullptr);
            if (hps) view().paint(hps, text_, firstChar_, {enabled(), focused(), cursorShown_});
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_CHAR:
            return key(mp1, mp2);
        case WM_BUTTON1DOWN:
            return mouseDown(mp1, mp2);
        case WM_BUTTON1DBLCLK:
            selectWord(mp1);
            return MRFROMLONG(TRUE);
        case WM_MOUSEMOVE:
            showPointer(SPTR_TEXT);
            // Without a drag in progress a move only sets the pointer here; the rest is left to
            // the default procedure.
            return selecting_ ? mouseMove(mp1) : defaultProcessing(msg, mp1, mp2);
        case WM_BUTTON1UP:
            return selecting_ ? mouseUp() : defaultProcessing(msg, mp1, mp2);
        case WM_SETFOCUS:
            focusChanged(SHORT1FROMMP(mp2) != FALSE);
            return nullptr;
        case WM_TIMER:
            // Timers with other numbers may belong to the program and are passed on.
            if (SHORT1FROMMP(mp1) != kBlinkTimer) return defaultProcessing(msg, mp1, mp2);
            blink();
            return nullptr;
        case WM_SIZE:
            // A new width changes how much text fits, so the scroll position is worked out again;
            // the text itself is unchanged and no EN_CHANGE is sent.
            changed(false);
            return nullptr;
        case WM_DESTROY:
            // Uses the path for losing the focus to stop the blink timer and end a drag. The owner
            // gets EN_KILLFOCUS from it too.
            focusChanged(false);
            return nullptr;
        case WM_SETWINDOWPARAMS:
            return setWindowParams(static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1)));
        case WM_QUERYWINDOWPARAMS:
            return queryWindowParams(static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1)));
        case WM_QUERYDLGCODE:
            return MRFROMLONG(DLGC_ENTRYFIELD);
        case EM_QUERYCHANGED: {
            // Asking clears the flag, so each answer covers the time since the previous query.
            bool was = changedSinceQuery_;
            changedSinceQuery_ = false;
            return MRFROMLONG(was ? TRUE : FALSE);
        }
        case EM_QUERYSEL:
            return MRFROM2SHORT(USHORT(text_.selectionStart()), USHORT(text_.selectionEnd()));
        case EM_SETSEL:
            return setSelection(mp1);
        case EM_SETTEXTLIMIT:
            text_.setLimit(SHORT1FROMMP(mp1));
            return MRFROMLONG(TRUE);
        case EM_CUT:
            return MRFROMLONG(cut() ? TRUE : FALSE);
        case EM_COPY:
            return MRFROMLONG(copy() ? TRUE : FALSE);
        case EM_CLEAR:
            return MRFROMLONG(clear() ? TRUE : FALSE);
        case EM_PASTE:
            return MRFROMLONG(paste() ? TRUE : FALSE);
        case EM_QUERYFIRSTCHAR:
            return MRFROMSHORT(USHORT(firstChar_));
        case EM_SETFIRSTCHAR:
            // Clamped to the text length, because the view takes substrings from this position.
            // changed() is not used: it would scroll straight back to the cursor.
            firstChar_ = std::min<size_t>(SHORT1FROMMP(mp1), text_.text().size());
            redraw();
            return MRFROMLONG(TRUE);
        case EM_QUERYREADONLY:
            return MRFROMLONG(readOnly() ? TRUE : FALSE);
        case EM_SETREADONLY: {
            bool was = readOnly();
            ULONG s = style();
            // The style bit is the only record of the read-only state, and readOnly() reads it
            // afresh on each call.
            WinSetWindowULong(hwnd(), QWL_STYLE,
                              SHORT1FROMMP(mp1) ? (s | ES_READONLY) : (s & ~ES_READONLY));
            return MRFROMLONG(was ? TRUE : FALSE);
        }
        case EM_SETINSERTMODE: {
            bool was = text_.insertMode();
            text_.setInsertMode(SHORT1FROMMP(mp1) != FALSE);
            // The cursor has another shape in overtype mode, so the field is repainted though its
            // text is the same.
            redraw();
            return MRFROMLONG(was ? TRUE : FALSE);
        }
        default:
            return defaultProcessing(msg, mp1, mp2);
    }
}

// ---- Keyboard ----------------------------------------------------------------------------------

MRESULT EntryField::key(MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    USHORT virtualKey = SHORT2FROMMP(mp2);
    auto character = static_cast<unsigned char>(SHORT1FROMMP(mp2));
    // Key releases and Alt combinations are left to the default procedure before anything is
    // edited.
    if ((flags & KC_KEYUP) || (flags & KC_ALT)) return defaultProcessing(WM_CHAR, mp1, mp2);
    // Editing keys are tried before characters. A virtual key that editKey does not know falls
    // through to the tests below.
    if ((flags & KC_VIRTUALKEY) && editKey(virtualKey, flags)) return MRFROMLONG(TRUE);
    if ((flags & KC_CTRL) && (flags & KC_CHAR) && clipboardChord(character))
        return MRFROMLONG(TRUE);
    // character is unsigned, so the upper half of the code page, 0x80 and above, passes this test
    // and can be typed.
    if ((flags & KC_CHAR) && !(flags & KC_CTRL) && character >= 0x20) {
        typeCharacter(static_cast<char>(character));
        return MRFROMLONG(TRUE);
    }
    return defaultProcessing(WM_CHAR, mp1, mp2);
}

// Returns true for each key it knows, even when a read-only field or an empty selection leaves
// nothing to do, so the key is not processed further. Cursor movements share the changed(false) at
// the end; the other keys do their own updating and return early.
bool EntryField::editKey(USHORT virtualKey, USHORT flags) {
    bool shift = flags & KC_SHIFT, ctrl = flags & KC_CTRL;
    switch (virtualKey) {
        case VK_LEFT:
            text_.moveLeft(ctrl, shift);
            break;
        case VK_RIGHT:
            text_.moveRight(ctrl, shift);
            break;
        case VK_HOME:
            text_.moveTo(0, shift);
            break;
        case VK_END:
            text_.moveTo(text_.text().size(), shift);
            break;
        case VK_BACKSPACE:
            if (!readOnly() && text_.deleteBackward()) changed(true);
            return true;
        case VK_DELETE:
            if (shift) {
                cut();
            } else if (!readOnly() && text_.deleteForward()) {
                changed(true);
            }
            return true;
        case VK_INSERT:
            if (ctrl) {
                copy();
            } else if (shift) {
                paste();
            } else {
                text_.setInsertMode(!text_.insertMode());
                changed(false);
                notifyOwner(EN_INSERTMODETOGGLE);
            }
            return true;
        default:
            return false;
    }
    changed(false);
    return true;
}

// Ctrl with a letter may arrive as the letter or as its control code, which is the capital minus
// 0x40: 'X' is 0x58, giving 0x18.
bool EntryField::clipboardChord(unsigned char character) {
    switch (character) {
        case 'x':
        case 'X':
        case 0x18:
            cut();
            return true;
        case 'c':
        case 'C':
        case 0x03:
            copy();
            return true;
        case 'v':
        case 'V':
        case 0x16:
            paste();
            return true;
        default:
            return false;
    }
}

void EntryField::typeCharacter(char character) {
    if (readOnly()) return;
    bool typed = text_.type(character);
    // Tried again once at most: if the owner allowed the retry but the character still does not
    // fit, it is dropped without a second notification.
    if (!typed && overflowAllowsRetry()) typed = text_.type(character);
    if (typed) changed(true);
}

bool EntryField::overflowAllowsRetry() {
    // The owner may have destroyed the field while handling the notification, so its consent
    // counts only while the window lives.
    if (LONGFROMMR(notifyOwner(EN_OVERFLOW))) return alive();
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    return false;
}

// ---- Mouse -------------------------------------------------------------------------------------

size_t EntryField::positionAt(MPARAM mp1) const {
    // Text can only be measured with a presentation space; it is fetched for this one question and
    // released before returning.
    HPS hps = WinGetPS(hwnd());
    TextMeasure measure(hps);
    size_t position = view().positionAt(measure, text_, firstChar_, pointOf(mp1).x);
    WinReleasePS(hps);
    return position;
}

MRESULT EntryField::mouseDown(MPARAM mp1, MPARAM mp2) {
    if (!focused()) WinSetFocus(HWND_DESKTOP, hwnd());
    // Taking the focus notifies the owner, which may destroy the window; nothing below may then
    // touch it.
    if (!alive()) return MRFROMLONG(TRUE);
    bool extend = SHORT2FROMMP(mp2) & KC_SHIFT;
    text_.moveTo(positionAt(mp1), extend);
    selecting_ = true;
    // With the capture, moves and the button release reach the field even outside its window, so
    // the drag can go on there and is sure to end.
    WinSetCapture(HWND_DESKTOP, hwnd());
    changed(false);
    return MRFROMLONG(TRUE);
}

MRESULT EntryField::mouseMove(MPARAM mp1) {
    size_t position = positionAt(mp1);
    // Moves within the same character cause no repaint. Left of the text, positionAt answers one
    // character before the first visible one, so with firstChar_ at 5 the cursor goes to 4, the
    // view follows, and the next move reaches 3.
    if (position != text_.cursor()) {
        text_.moveTo(position, true);
        changed(false);
    }
    return MRFROMLONG(TRUE);
}

MRESULT EntryField::mouseUp() {
    // Cleared before the capture is given up, so that messages sent by its release no longer count
    // as part of the drag.
    selecting_ = false;
    // Someone else may hold the capture by now; it is released only if it is still this window's.
    if (WinQueryCapture(HWND_DESKTOP) == hwnd()) WinSetCapture(HWND_DESKTOP, 0);
    return MRFROMLONG(TRUE);
}

void EntryField::selectWord(MPARAM mp1) {
    size_t at = positionAt(mp1);
    text_.select(text_.wordStart(at), text_.wordEnd(at));
    changed(false);
}

// ---- Focus and cursor --------------------------------------------------------------------------

void EntryField::focusChanged(bool gained) {
    HAB hab = anchorBlock();
    if (gained) {
        // Starts a full blink period with the cursor visible, rather than in whatever phase the
        // last focus ended.
        cursorShown_ = true;
        WinStartTimer(hab, hwnd(), kBlinkTimer,
                      ULONG(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE)));
    } else {
        WinStopTimer(hab, hwnd(), kBlinkTimer);
        // A drag must not outlive the focus, or later moves would go on selecting.
        if (selecting_) mouseUp();
    }
    // The whole field is repainted, since the selection is highlighted only while the field has
    // the focus.
    redraw();
    notifyOwner(gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

void EntryField::blink() {
    cursorShown_ = !cursorShown_;
    HPS hps = WinGetPS(hwnd());
    // Only the cursor's rectangle is invalidated; painting then draws the text there and inverts
    // it or not by cursorShown_.
    RECTL cursor = view().cursorRect(TextMeasure(hps), text_, firstChar_);
    WinReleasePS(hps);
    redraw(cursor);
}

// ---- Text --------------------------------------------------------------------------------------

MRESULT EntryField::setWindowParams(const WNDPARAMS* params) {
    if (!params || !(params->fsStatus & WPM_TEXT)) return MRFROMLONG(FALSE);
    size_t length = params->pszText ? std::strlen(params->pszText) : 0;
    // A count can shorten the text but not lengthen it. The length is measured first, so the
    // string needs its NUL even when a count is given.
    if (params->fsStatus & WPM_CCHTEXT) length = std::min<size_t>(length, params->cchText);
    text_.setText(std::string_view(params->pszText ? params->pszText : "", length));
    // The old scroll position may lie beyond the new text, so it is reset before changed()
    // measures from it.
    firstChar_ = 0;
    changed(true);
    return MRFROMLONG(TRUE);
}

MRESULT EntryField::queryWindowParams(WNDPARAMS* params) const {
    if (!params) return MRFROMLONG(FALSE);
    const std::string& text = text_.text();
    if (params->fsStatus & WPM_TEXT) {
        if (params->pszText && params->cchText > 0) {
            // One byte is kept for the NUL: "hello" into a buffer of 4 gives "hel".
            size_t n = std::min<size_t>(text.size(), params->cchText - 1);
            std::memcpy(params->pszText, text.data(), n);
            params->pszText[n] = 0;
        }
    } else if (params->fsStatus & WPM_CCHTEXT) {
        // The length is reported only when the text is not asked for; in that case cchText is the
        // size of the caller's buffer.
        params->cchText = ULONG(text.size());
    }
    return MRFROMLONG(TRUE);
}

MRESULT EntryField::setSelection(MPARAM mp1) {
    text_.select(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    changed(false);
    return MRFROMLONG(TRUE);
}

bool EntryField::copy() const {
    // An unreadable field keeps its text to itself.
    if (!text_.hasSelection() || (style() & ES_UNREADABLE)) return false;
    return Clipboard::copy(anchorBlock(), text_.selected());
}

bool EntryField::cut() {
    // Text is removed only after the copy succeeded, so a busy or failing clipboard loses nothing.
    // An unreadable field refuses the copy and therefore the cut as well.
    if (readOnly() || !copy()) return false;
    return clear();
}

bool EntryField::clear() {
    if (readOnly() || !text_.hasSelection()) return false;
    text_.replaceSelection({});
    changed(true);
    return true;
}

bool EntryField::paste() {
    if (readOnly()) return false;
    std::optional<std::string> clip = Clipboard::paste(anchorBlock());
    if (!clip) return false;
    std::string_view line = firstLine(*clip);
    EntryText before = text_;
    bool whole = text_.replaceSelection(line);
    if (!whole && overflowAllowsRetry()) {
        text_ = before;
        whole = text_.replaceSelection(line);
    }
    // Goes by the text, not by whether the whole line fitted: a partial paste is announced
    // although FALSE is returned, and one that altered nothing is not.
    if (text_.text() != before.text()) changed(true);
    return whole;
}

void EntryField::changed(bool textChanged) {
    HPS hps = WinGetPS(hwnd());
    firstChar_ = view().scrolledFor(TextMeasure(hps), text_, firstChar_);
    WinReleasePS(hps);
    // Shows the cursor at once after a move or an edit, even if it was in the dark half of its
    // blink.
    cursorShown_ = true;
    redraw();
    if (!textChanged) return;
    // Set before notifying, so an owner that sends EM_QUERYCHANGED while handling EN_CHANGE gets
    // TRUE.
    changedSinceQuery_ = true;
    notifyOwner(EN_CHANGE);
}

}  // namespace pm::controls
