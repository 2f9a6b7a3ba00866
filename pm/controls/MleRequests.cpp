#include "pm/controls/MleRequests.h"

#include <algorithm>
#include <cstring>

#include "pm/controls/MleClipboard.h"
#include "pm/controls/MleSearch.h"
#include "pm/controls/MleWindow.h"

namespace pm::controls {

namespace {

LONG longFrom(MPARAM mp) { return LONG(LONGFROMMP(mp)); }
MRESULT answer(bool value) { return MRFROMLONG(value ? TRUE : FALSE); }
MRESULT answer(int64_t value) { return MRFROMLONG(ULONG(LONG(value))); }

}  // namespace

bool MleRequests::handle(ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT& result) {
    MleDocument& document = window_.document();
    const text::TextStore& store = document.store();
    switch (msg) {
        case MLM_SETTEXTLIMIT: result = setTextLimit(longFrom(mp1)); break;
        case MLM_QUERYTEXTLIMIT: result = answer(int64_t(document.textLimit())); break;
        case MLM_QUERYCHANGED: result = answer(document.changed()); break;
        case MLM_SETCHANGED: result = setChanged(LONGFROMMP(mp1) != 0); break;
        case MLM_SETREADONLY: {
            result = answer(document.readOnly());
            document.setReadOnly(LONGFROMMP(mp1) != 0);
            break;
        }
        case MLM_QUERYREADONLY: result = answer(document.readOnly()); break;
        case MLM_QUERYLINECOUNT: result = answer(store.lineCount()); break;
        case MLM_CHARFROMLINE: result = charFromLine(longFrom(mp1)); break;
        case MLM_LINEFROMCHAR: result = answer(store.lineOfPosition(pointOrCursor(mp1))); break;
        case MLM_QUERYLINELENGTH:
            result = answer(store.lineLength(store.lineOfPosition(pointOrCursor(mp1))));
            break;
        case MLM_QUERYTEXTLENGTH: result = answer(store.length()); break;
        case MLM_QUERYFORMATTEXTLENGTH: result = formatTextLength(longFrom(mp1), longFrom(mp2)); break;
        case MLM_FORMAT: result = answer(transfer_.setFormat(LONGFROMMP(mp1))); break;
        case MLM_SETIMPORTEXPORT: result = answer(transfer_.setBuffer(PVOIDFROMMP(mp1), LONGFROMMP(mp2))); break;
        case MLM_QUERYIMPORTEXPORT:
            result = answer(transfer_.queryBuffer(static_cast<PVOID*>(PVOIDFROMMP(mp1)),
                                                  static_cast<PULONG>(PVOIDFROMMP(mp2))));
            break;
        case MLM_IMPORT: result = importText(static_cast<PIPT>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2)); break;
        case MLM_EXPORT:
            result = MRFROMLONG(transfer_.exportText(document, static_cast<PIPT>(PVOIDFROMMP(mp1)),
                                                     static_cast<PULONG>(PVOIDFROMMP(mp2))));
            break;
        case MLM_DELETE: result = deleteText(longFrom(mp1), longFrom(mp2)); break;
        case MLM_INSERT: result = insert(static_cast<PCSZ>(PVOIDFROMMP(mp1))); break;
        case MLM_SETSEL: result = setSelection(mp1, mp2); break;
        case MLM_QUERYSEL: result = querySelection(LONGFROMMP(mp1)); break;
        case MLM_QUERYUNDO: result = document.canUndo() ? MRFROM2SHORT(TRUE, 0) : nullptr; break;
        case MLM_UNDO: result = undo(); break;
        case MLM_RESETUNDO: document.resetUndo(); result = answer(true); break;
        case MLM_QUERYTEXTCOLOR: result = answer(int64_t(window_.textColor())); break;
        case MLM_SETTEXTCOLOR: result = answer(int64_t(window_.setTextColor(longFrom(mp1)))); break;
        case MLM_QUERYBACKCOLOR: result = answer(int64_t(window_.backColor())); break;
        case MLM_SETBACKCOLOR: result = answer(int64_t(window_.setBackColor(longFrom(mp1)))); break;
        case MLM_QUERYFONT: {
            auto* attributes = static_cast<PFATTRS>(PVOIDFROMMP(mp1));
            result = answer(attributes && window_.queryFont(*attributes));
            break;
        }
        case MLM_SETFONT: {
            auto* attributes = static_cast<const FATTRS*>(PVOIDFROMMP(mp1));
            result = answer(attributes && window_.setFont(*attributes));
            break;
        }
        case MLM_QUERYFIRSTCHAR:
            result = answer(std::max<int64_t>(0, store.lineStart(window_.view().topLine())));
            break;
        case MLM_SETFIRSTCHAR: result = setFirstChar(longFrom(mp1)); break;
        case MLM_CUT: result = cut(); break;
        case MLM_COPY: result = copy(); break;
        case MLM_PASTE: result = paste(); break;
        case MLM_CLEAR: result = clear(); break;
        case MLM_DISABLEREFRESH: window_.disableRefresh(); result = answer(true); break;
        case MLM_ENABLEREFRESH: window_.enableRefresh(); result = answer(true); break;
        case MLM_SEARCH:
            result = answer(MleSearch::run(window_, LONGFROMMP(mp1),
                                           static_cast<MLE_SEARCHDATA*>(PVOIDFROMMP(mp2))));
            break;
        default: return false;
    }
    return true;
}

int64_t MleRequests::pointOrCursor(MPARAM mp) const {
    LONG point = longFrom(mp);
    return point < 0 ? window_.document().selection().cursor : point;
}

MRESULT MleRequests::setTextLimit(LONG limit) {
    MleDocument& document = window_.document();
    document.setTextLimit(limit);
    return answer(limit < 0 || document.length() <= limit);
}

MRESULT MleRequests::setChanged(bool changed) {
    MleDocument& document = window_.document();
    bool previous = document.changed();
    document.setChanged(changed);
    return answer(previous);
}

MRESULT MleRequests::charFromLine(LONG line) const {
    const text::TextStore& store = window_.document().store();
    if (line < 0) line = LONG(store.lineOfPosition(window_.document().selection().cursor));
    return answer(std::max<int64_t>(0, store.lineStart(line)));
}

MRESULT MleRequests::formatTextLength(LONG start, LONG count) const {
    const text::TextStore& store = window_.document().store();
    int64_t from = std::clamp<int64_t>(start, 0, store.length());
    int64_t to = count < 0 ? store.length() : std::min<int64_t>(store.length(), from + count);
    return answer(store.byteOfPosition(to) - store.byteOfPosition(from));
}

MRESULT MleRequests::setSelection(MPARAM anchor, MPARAM cursor) {
    window_.setSelection(longFrom(anchor), longFrom(cursor));
    return answer(true);
}

MRESULT MleRequests::querySelection(ULONG which) const {
    const MleSelection& selection = window_.document().selection();
    switch (which) {
        case MLFQS_MINSEL: return answer(selection.min());
        case MLFQS_MAXSEL: return answer(selection.max());
        case MLFQS_ANCHORSEL: return answer(selection.anchor);
        case MLFQS_CURSORSEL: return answer(selection.cursor);
        case MLFQS_MINMAXSEL: {
            auto word = [](int64_t at) { return USHORT(std::min<int64_t>(at, 0xFFFF)); };
            return MRFROM2SHORT(word(selection.min()), word(selection.max()));
        }
        default: return nullptr;
    }
}

MRESULT MleRequests::importText(PIPT point, ULONG count) {
    MleImport outcome = transfer_.import(window_.document(), point, count);
    window_.finishEdit(outcome.result, false);
    if (outcome.truncated) window_.notify(MLN_OVERFLOW);
    return MRFROMLONG(ULONG(outcome.bytes));
}

MRESULT MleRequests::deleteText(LONG start, LONG count) {
    MleDocument& document = window_.document();
    if (start < 0 || count <= 0 || start > document.length()) return nullptr;
    int64_t end = std::min<int64_t>(document.length(), int64_t(start) + count);
    if (!window_.finishEdit(document.removeRange(start, end, MleEditKind::Other))) return nullptr;
    return answer(end - start);
}

MRESULT MleRequests::insert(PCSZ text) {
    if (!text) return answer(false);
    MleDocument& document = window_.document();
    return answer(window_.finishEdit(document.typeText(text, MleEditKind::Other)));
}

MRESULT MleRequests::setFirstChar(LONG position) {
    const text::TextStore& store = window_.document().store();
    if (position < 0 || position > store.length()) return answer(false);
    window_.scrollTo(store.lineOfPosition(position), window_.view().scrollX());
    return answer(true);
}

MRESULT MleRequests::copy() {
    const MleSelection& selection = window_.document().selection();
    if (selection.empty()) return answer(false);
    HAB hab = WinQueryAnchorBlock(window_.hwnd());
    if (!MleClipboard::put(hab, window_.document().store(), selection.min(), selection.max())) {
        window_.notify(MLN_CLPBDFAIL);
        return answer(false);
    }
    return answer(true);
}

MRESULT MleRequests::cut() {
    if (window_.document().readOnly()) return answer(false);
    if (!LONGFROMMR(copy())) return answer(false);
    return clear();
}

MRESULT MleRequests::clear() {
    return answer(window_.finishEdit(window_.document().removeSelection()));
}

MRESULT MleRequests::paste() {
    MleDocument& document = window_.document();
    if (document.readOnly()) return answer(false);
    std::optional<std::string> text = MleClipboard::take(WinQueryAnchorBlock(window_.hwnd()));
    if (!text) return answer(false);
    return answer(window_.finishEdit(document.typeText(*text, MleEditKind::Other)));
}

MRESULT MleRequests::undo() {
    MleDocument& document = window_.document();
    if (document.readOnly() || !document.undo()) return answer(false);
    return answer(window_.finishEdit(MleEditResult::Done));
}

}  // namespace pm::controls
