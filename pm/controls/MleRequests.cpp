/*
 * Answers the editor's MLM_ messages by unpacking their parameters, calling the document, the
 * window or the transfer object, and packing the outcome into an MRESULT. Requests that change the
 * text hand their result to the window's finishEdit, and most of them take their answer from it.
 * Text positions are 64-bit inside but 32-bit in the messages, so values are narrowed on the way
 * out. Import and export rely on the format and buffer that earlier messages gave to transfer_.
 */
#include "pm/controls/MleRequests.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "pm/controls/MleClipboard.h"
#include "pm/controls/MleSearch.h"
#include "pm/controls/MleWindow.h"

namespace pm::controls {

namespace {

LONG longFrom(MPARAM mp) {
    return LONG(LONGFROMMP(mp));
}
// The casts to int64_t in handle choose the numeric overload below over this one, which would turn
// a colour or a limit into TRUE or FALSE.
MRESULT answer(bool value) {
    return MRFROMLONG(value ? TRUE : FALSE);
}
// The value passes through LONG first, so a negative one can be read back as the same negative
// LONG.
MRESULT answer(int64_t value) {
    return MRFROMLONG(ULONG(LONG(value)));
}

}  // namespace

// An empty optional means the message is not one of these. It must stay distinct from a null
// MRESULT, which is a valid answer of zero or FALSE.
std::optional<MRESULT> MleRequests::handle(ULONG msg, MPARAM mp1, MPARAM mp2) {
    MleDocument& document = window_.document();
    const text::TextStore& store = document.store();
    switch (msg) {
        case MLM_SETTEXTLIMIT:
            return setTextLimit(longFrom(mp1));
        case MLM_QUERYTEXTLIMIT:
            return answer(int64_t(document.textLimit()));
        case MLM_QUERYCHANGED:
            return answer(document.changed());
        case MLM_SETCHANGED:
            return replaceFlag(&MleDocument::changed, &MleDocument::setChanged,
                               LONGFROMMP(mp1) != 0);
        case MLM_SETREADONLY:
            return replaceFlag(&MleDocument::readOnly, &MleDocument::setReadOnly,
                               LONGFROMMP(mp1) != 0);
        case MLM_QUERYREADONLY:
            return answer(document.readOnly());
        case MLM_QUERYLINECOUNT:
            return answer(store.lineCount());
        case MLM_CHARFROMLINE:
            return charFromLine(longFrom(mp1));
        case MLM_LINEFROMCHAR:
            return answer(store.lineOfPosition(pointOrCursor(mp1)));
        case MLM_QUERYLINELENGTH:
            return answer(store.lineLength(store.lineOfPosition(pointOrCursor(mp1))));
        case MLM_QUERYTEXTLENGTH:
            return answer(store.length());
        case MLM_QUERYFORMATTEXTLENGTH:
            return formatTextLength(longFrom(mp1), longFrom(mp2));
        case MLM_FORMAT:
            // Format and buffer arrive in messages of their own, because MLM_IMPORT and MLM_EXPORT
            // carry only a point and a count.
            return answer(transfer_.setFormat(LONGFROMMP(mp1)));
        case MLM_SETIMPORTEXPORT:
            return answer(transfer_.setBuffer(PVOIDFROMMP(mp1), LONGFROMMP(mp2)));
        case MLM_QUERYIMPORTEXPORT:
            return answer(transfer_.queryBuffer(static_cast<PVOID*>(PVOIDFROMMP(mp1)),
                                                static_cast<PULONG>(PVOIDFROMMP(mp2))));
        case MLM_IMPORT:
            return importText(static_cast<PIPT>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2));
        case MLM_EXPORT:
            return MRFROMLONG(transfer_.exportText(document, static_cast<PIPT>(PVOIDFROMMP(mp1)),
                                                   static_cast<PULONG>(PVOIDFROMMP(mp2))));
        case MLM_DELETE:
            return deleteText(longFrom(mp1), longFrom(mp2));
        case MLM_INSERT:
            return insert(static_cast<PCSZ>(PVOIDFROMMP(mp1)));
        case MLM_SETSEL:
            return setSelection(mp1, mp2);
        case MLM_QUERYSEL:
            return querySelection(LONGFROMMP(mp1));
        case MLM_QUERYUNDO:
            // The answer is two 16-bit halves: the low one says that there is something to undo,
            // the high one is left at 0.
            return document.canUndo() ? MRFROM2SHORT(TRUE, 0) : nullptr;
        case MLM_UNDO:
            return undo();
        case MLM_RESETUNDO:
            document.resetUndo();
            return answer(true);
        case MLM_QUERYTEXTCOLOR:
            return answer(int64_t(window_.textColor()));
        case MLM_SETTEXTCOLOR:
            return answer(int64_t(window_.setTextColor(longFrom(mp1))));
        case MLM_QUERYBACKCOLOR:
            return answer(int64_t(window_.backColor()));
        case MLM_SETBACKCOLOR:
            return answer(int64_t(window_.setBackColor(longFrom(mp1))));
        case MLM_QUERYFONT:
            return queryFont(static_cast<PFATTRS>(PVOIDFROMMP(mp1)));
        case MLM_SETFONT:
            return setFont(static_cast<const FATTRS*>(PVOIDFROMMP(mp1)));
        case MLM_QUERYFIRSTCHAR:
            return answer(std::max<int64_t>(0, store.lineStart(window_.view().topLine())));
        case MLM_SETFIRSTCHAR:
            return setFirstChar(longFrom(mp1));
        case MLM_CUT:
            return cut();
        case MLM_COPY:
            return copy();
        case MLM_PASTE:
            return paste();
        case MLM_CLEAR:
            return clear();
        case MLM_DISABLEREFRESH:
            window_.disableRefresh();
            return answer(true);
        case MLM_ENABLEREFRESH:
            window_.enableRefresh();
            return answer(true);
        case MLM_SEARCH:
            return answer(MleSearch::run(window_, LONGFROMMP(mp1),
                                         static_cast<MLE_SEARCHDATA*>(PVOIDFROMMP(mp2))));
        default:
            return std::nullopt;
    }
}

// A negative point stands for the cursor, so a program can ask about the current line without
// querying the selection first.
int64_t MleRequests::pointOrCursor(MPARAM mp) const {
    LONG point = longFrom(mp);
    return point < 0 ? window_.document().selection().cursor : point;
}

MRESULT MleRequests::setTextLimit(LONG limit) {
    MleDocument& document = window_.document();
    document.setTextLimit(limit);
    // The limit is handed to the document in either case; the answer only tells whether the
    // present text fits. With 120 characters, a limit of 100 answers FALSE, while a negative limit
    // answers TRUE for a text of any length.
    return answer(limit < 0 || document.length() <= limit);
}

MRESULT MleRequests::queryFont(PFATTRS attributes) const {
    // A null pointer answers FALSE before it can be dereferenced.
    return answer(attributes && window_.queryFont(*attributes));
}

MRESULT MleRequests::setFont(const FATTRS* attributes) {
    return answer(attributes && window_.setFont(*attributes));
}

// The getter and setter come in as member pointers, so the changed and read-only flags share one
// rule: the old value is read before the new one is set, and it is the old one that is answered.
MRESULT MleRequests::replaceFlag(bool (MleDocument::*query)() const, void (MleDocument::*set)(bool),
                                 bool value) {
    MleDocument& document = window_.document();
    bool previous = (document.*query)();
    (document.*set)(value);
    return answer(previous);
}

MRESULT MleRequests::charFromLine(LONG line) const {
    const text::TextStore& store = window_.document().store();
    // A negative line means the one with the cursor. A line for which the store gives a negative
    // start is answered as 0.
    if (line < 0) line = LONG(store.lineOfPosition(window_.document().selection().cursor));
    return answer(std::max<int64_t>(0, store.lineStart(line)));
}

MRESULT MleRequests::formatTextLength(LONG start, LONG count) const {
    const text::TextStore& store = window_.document().store();
    // Both ends are kept within the text, and a negative count means up to its end. In a text of
    // 50, start 45 with count 20 covers 45 to 50, while start 60 becomes 50 and gives length 0.
    int64_t from = std::clamp<int64_t>(start, 0, store.length());
    int64_t to = count < 0 ? store.length() : std::min<int64_t>(store.length(), from + count);
    // The answer is a difference of byte offsets, not of positions, because the two need not
    // advance together.
    return answer(store.byteOfPosition(to) - store.byteOfPosition(from));
}

MRESULT MleRequests::setSelection(MPARAM anchor, MPARAM cursor) {
    window_.setSelection(longFrom(anchor), longFrom(cursor));
    return answer(true);
}

MRESULT MleRequests::querySelection(ULONG which) const {
    const MleSelection& selection = window_.document().selection();
    switch (which) {
        case MLFQS_MINSEL:
            return answer(selection.min());
        case MLFQS_MAXSEL:
            return answer(selection.max());
        case MLFQS_ANCHORSEL:
            return answer(selection.anchor);
        case MLFQS_CURSORSEL:
            return answer(selection.cursor);
        case MLFQS_MINMAXSEL: {
            // Both ends have to share one MRESULT as 16-bit halves, so a position above 65535 is
            // capped: 70000 is answered as 65535 instead of wrapping round to 4464. The other
            // queries answer the wider value.
            auto word = [](int64_t at) { return USHORT(std::min<int64_t>(at, 0xFFFF)); };
            return MRFROM2SHORT(word(selection.min()), word(selection.max()));
        }
        default:
            return nullptr;
    }
}

MRESULT MleRequests::importText(PIPT point, ULONG count) {
    MleImport outcome = transfer_.import(window_.document(), point, count);
    // The edit is finished before the owner hears of an overflow, so the notification arrives
    // after the window has dealt with the text. The byte count is answered whatever finishEdit
    // returns.
    window_.finishEdit(outcome.result, false);
    if (outcome.truncated) window_.notify(MLN_OVERFLOW);
    return MRFROMLONG(ULONG(outcome.bytes));
}

MRESULT MleRequests::deleteText(LONG start, LONG count) {
    MleDocument& document = window_.document();
    // A null result reads as 0 characters deleted, which is also the answer when the edit does not
    // go through.
    if (start < 0 || count <= 0 || start > document.length()) return nullptr;
    // The sum is made in 64 bits, so a huge count can't overflow. In a text of 10, start 8 with
    // count 5 ends at 10 and answers 2.
    int64_t end = std::min<int64_t>(document.length(), int64_t(start) + count);
    if (!window_.finishEdit(document.removeRange(start, end, MleEditKind::Other))) return nullptr;
    return answer(end - start);
}

MRESULT MleRequests::insert(PCSZ text) {
    if (!text) return answer(false);
    MleDocument& document = window_.document();
    // Inserted text takes the same route as a paste, typeText with the kind Other, and the answer
    // is whether finishEdit accepted the result.
    return answer(window_.finishEdit(document.typeText(text, MleEditKind::Other)));
}

MRESULT MleRequests::setFirstChar(LONG position) {
    const text::TextStore& store = window_.document().store();
    if (position < 0 || position > store.length()) return answer(false);
    // The position may lie anywhere in its line: that line goes to the top, and the horizontal
    // scroll stays as it is. A position equal to the text's length is accepted.
    window_.scrollTo(store.lineOfPosition(position), window_.view().scrollX());
    return answer(true);
}

MRESULT MleRequests::copy() {
    const MleSelection& selection = window_.document().selection();
    // Having nothing selected answers FALSE without a notification; MLN_CLPBDFAIL is kept for a
    // clipboard that failed.
    if (selection.empty()) return answer(false);
    HAB hab = WinQueryAnchorBlock(window_.hwnd());
    if (!MleClipboard::put(hab, window_.document().store(), selection.min(), selection.max())) {
        window_.notify(MLN_CLPBDFAIL);
        return answer(false);
    }
    return answer(true);
}

MRESULT MleRequests::cut() {
    // Tested before copying, so a refused cut leaves the clipboard as it was.
    if (window_.document().readOnly()) return answer(false);
    // The selection is removed only after the copy succeeded, otherwise a clipboard failure would
    // lose the text.
    if (!LONGFROMMR(copy())) return answer(false);
    return clear();
}

MRESULT MleRequests::clear() {
    return answer(window_.finishEdit(window_.document().removeSelection()));
}

MRESULT MleRequests::paste() {
    MleDocument& document = window_.document();
    if (document.readOnly()) return answer(false);
    bool failed = false;
    std::optional<std::string> text =
        MleClipboard::take(WinQueryAnchorBlock(window_.hwnd()), failed);
    // Missing text and a failed clipboard are separate outcomes: both answer FALSE, but only the
    // failure is reported to the owner.
    if (failed) window_.notify(MLN_CLPBDFAIL);
    if (!text) return answer(false);
    return answer(window_.finishEdit(document.typeText(*text, MleEditKind::Other)));
}

MRESULT MleRequests::undo() {
    MleDocument& document = window_.document();
    // The order matters: a read-only document is refused before undo() gets the chance to change
    // it.
    if (document.readOnly() || !document.undo()) return answer(false);
    // undo() gives only a bool, so its success is passed on as Done to take the same closing path
    // as other edits.
    return answer(window_.finishEdit(MleEditResult::Done));
}

}  // namespace pm::controls
