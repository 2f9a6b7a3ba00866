#include "print/EditPrintout.h"

#include <algorithm>
#include <cstring>

#include "framework/WindowUtilities.h"

namespace {

// Past any insertion point: the whole text's last line is printed to its end.
constexpr IPT endOfText = 2147483647;

}  // namespace

EditPrintout::EditPrintout(PCSZ title, MultiLineEdit* editor) : Printout(title), editor_(editor) {}

// A selection print keeps the lines getSelection found.
void EditPrintout::beginDocument(LONG /*fromPage*/, LONG /*toPage*/, ULONG flags) {
    if (flags & printSelection) return;
    firstLine_ = 0;
    lastLine_ = lineCount_ - 1;
    selectionStart_ = 0;
    selectionEnd_ = endOfText;
}

bool EditPrintout::getDialogInfo(LONG& pageCount) {
    pageCount = (lineCount_ - 1) / linesPerPage_ + 1;
    return true;
}

bool EditPrintout::getSelection(LONG& firstPage, LONG& lastPage) {
    IPT start = editor_->querySelection(MLFQS_MINSEL);
    IPT end = editor_->querySelection(MLFQS_MAXSEL);
    if (start == end) return false;
    selectionStart_ = start;
    selectionEnd_ = end;
    firstLine_ = editor_->lineFromChar(start);
    lastLine_ = lastSelectedLine(end);
    firstPage = 1;
    lastPage = (lastLine_ - firstLine_) / linesPerPage_ + 1;
    return true;
}

// Whole lines selected end at the start of the line after them, of which nothing is selected.
LONG EditPrintout::lastSelectedLine(IPT selectionEnd) {
    const LONG line = editor_->lineFromChar(selectionEnd);
    return editor_->charFromLine(line) == selectionEnd ? line - 1 : line;
}

void EditPrintout::printPage(LONG page, ULONG /*flags*/) {
    const LONG pageFirstLine = (page - 1) * linesPerPage_ + firstLine_;
    for (LONG i = 0; i < linesPerPage_; ++i) {
        const LONG line = pageFirstLine + i;
        if (line > lastLine_) return;
        printLine(line, pageSize().cy - (i + 1) * lineHeight_);
    }
}

void EditPrintout::setPrintParams(HDC deviceContext, HPS presentationSpace, const SIZEL& pageSize) {
    Printout::setPrintParams(deviceContext, presentationSpace, pageSize);
    lineCount_ = editor_->queryLineCount();
    selectEditorFont();
    measureLines();
}

// A printout printed again finds its font of the last time in a space that may be the same.
void EditPrintout::selectEditorFont() {
    const HPS space = presentationSpace();
    if (GpiSetCharSet(space, editorFontId)) {
        GpiSetCharSet(space, LCID_DEFAULT);
        GpiDeleteSetId(space, editorFontId);
    }
    GpiSetCharSet(space, LCID_DEFAULT);
    FATTRS attributes{};
    attributes.usRecordLength = sizeof attributes;
    editor_->queryFont(attributes);
    GpiCreateLogFont(space, nullptr, editorFontId, &attributes);
    GpiSetCharSet(space, editorFontId);
}

// A space whose font cannot be measured still gives every line a place of its own instead of
// dividing by nothing.
void EditPrintout::measureLines() {
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(presentationSpace(), sizeof metrics, &metrics);
    lineHeight_ = std::max<LONG>(1, metrics.lMaxBaselineExt + metrics.lExternalLeading);
    linesPerPage_ = std::max<LONG>(1, pageSize().cy / lineHeight_);
}

// The first line of a selection starts where it stands in the text, so its selected part keeps
// its place on paper; a selection that starts beyond the printed part of a long line leaves
// nothing of that line to print.
void EditPrintout::printLine(LONG line, LONG baseline) {
    char text[longestLine + 1] = {};
    editor_->getLine(text, sizeof text, line);
    LONG length = LONG(strnlen(text, longestLine));
    const IPT lineStart = editor_->charFromLine(line);
    if (line == lastLine_ && selectionEnd_ - lineStart < length)
        length = std::max<LONG>(0, selectionEnd_ - lineStart);
    LONG skipped = 0;
    POINTL at{0, baseline};
    if (line == firstLine_ && selectionStart_ - lineStart > 0) {
        skipped = std::min<LONG>(selectionStart_ - lineStart, length);
        at.x = textWidth(presentationSpace(), text, skipped);
    }
    GpiCharStringAt(presentationSpace(), &at, length - skipped, text + skipped);
}
