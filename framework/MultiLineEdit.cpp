/*
 * Wraps the platform's multi-line editor: public operations turn into window messages through send
 * or sendForTrue, and incoming messages and commands reach the handlers through the dispatch
 * table. A command such as cut takes both ways: cmCut sends MLM_CUT to the control's own window,
 * where mlmCut lets the default procedure do the work and then tells the parent. The text,
 * selection and undo state stay in the editor and are asked for each time, so these calls need the
 * window to exist. Importing and exporting also depend on a buffer registered beforehand with
 * setImportExport.
 */
#include "framework/MultiLineEdit.h"

#include "app/ThreadAnchor.h"
#include "framework/Commands.h"
#include "framework/TextTransfer.h"
#include "framework/WindowUtilities.h"
#include "pm/pmdlg.h"

// Window messages and framework commands share this one table; commandIndex turns a command
// identifier into its key. A handler without an entry here is not reached by dispatch.
constinit const DispatchTable::Entry MultiLineEdit::dispatchEntries[] = {
    handler<&MultiLineEdit::wmBeginSelect>(WM_BEGINSELECT),
    handler<&MultiLineEdit::wmEndSelect>(WM_ENDSELECT),
    handler<&MultiLineEdit::wmButton1Down>(WM_BUTTON1DOWN),
    handler<&MultiLineEdit::wmButton1DoubleClick>(WM_BUTTON1DBLCLK),
    handler<&MultiLineEdit::wmButton1Up>(WM_BUTTON1UP),
    handler<&MultiLineEdit::mlmCut>(MLM_CUT),
    handler<&MultiLineEdit::mlmCopy>(MLM_COPY),
    handler<&MultiLineEdit::mlmPaste>(MLM_PASTE),
    handler<&MultiLineEdit::wmChar>(WM_CHAR),
    handler<&MultiLineEdit::cmCut>(commandIndex(command::cut)),
    handler<&MultiLineEdit::cmCopy>(commandIndex(command::copy)),
    handler<&MultiLineEdit::cmPaste>(commandIndex(command::paste)),
    handler<&MultiLineEdit::cmDelete>(commandIndex(command::deleteSelection)),
    handler<&MultiLineEdit::cmClear>(commandIndex(command::clear)),
    handler<&MultiLineEdit::cmUndo>(commandIndex(command::undo)),
    handler<&MultiLineEdit::cmSelectAll>(commandIndex(command::selectAll)),
};
// Chained to the table of StaticText, where messages without an entry here are looked up next.
// constinit makes the compiler reject any initializer that would have to run at start-up, so the
// chain does not depend on the order in which source files are initialized.
constinit DispatchTable MultiLineEdit::classDispatchTable{&StaticText::classDispatchTable,
                                                          MultiLineEdit::dispatchEntries};

namespace {

bool isLineEnd(char character) {
    return character == '\r' || character == '\n';
}

}  // namespace

MultiLineEdit::MultiLineEdit(WindowObject* parent, ULONG identifier, PCSZ title, LONG x, LONG y,
                             LONG cx, LONG cy, LONG textLimit)
    : StaticText(parent, identifier, title, x, y, cx, cy, textLimit) {}

PCSZ MultiLineEdit::className() const {
    return WC_MLE;
}

// The limit is a message to the editor, so it can be sent only once the window exists. A limit of
// -1 becomes a ULONG with all bits set, which the editor takes as unlimited.
void MultiLineEdit::setupWindow() {
    StaticText::setupWindow();
    send(MLM_SETTEXTLIMIT, MPFROMLONG(ULONG(textLimit())));
}

// validator_ is still null when setValidator was not called, and it is handed on as it is.
ULONG MultiLineEdit::transfer(BYTE* position, ULONG direction) {
    return transferText(*this, validator_, position, direction);
}

LONG MultiLineEdit::textLength() {
    return LONGFROMMR(send(MLM_QUERYTEXTLENGTH));
}

// ---- Wrappers of the editor's messages -------------------------------------------------------

MRESULT MultiLineEdit::send(ULONG msg, MPARAM param1, MPARAM param2) {
    return WinSendMsg(handle_, msg, param1, param2);
}

// Compares with TRUE exactly, so a non-zero answer other than 1 counts as false. Use send for
// messages that answer a number.
bool MultiLineEdit::sendForTrue(ULONG msg, MPARAM param1, MPARAM param2) {
    return LONGFROMMR(send(msg, param1, param2)) == TRUE;
}

void MultiLineEdit::cutSelection() {
    send(MLM_CUT);
}
void MultiLineEdit::copySelection() {
    send(MLM_COPY);
}
void MultiLineEdit::pasteClipboard() {
    send(MLM_PASTE);
}
// MLM_CLEAR removes only the selected text and leaves the clipboard alone. It has no entry in the
// dispatch table, so unlike a cut it brings the parent no notification from this class.
void MultiLineEdit::deleteSelection() {
    send(MLM_CLEAR);
}
bool MultiLineEdit::undo() {
    return sendForTrue(MLM_UNDO);
}
ULONG MultiLineEdit::queryUndo() {
    return LONGFROMMR(send(MLM_QUERYUNDO));
}
USHORT MultiLineEdit::resetUndo() {
    return SHORT1FROMMR(send(MLM_RESETUNDO));
}
// Lines count from 0, and the answer is the insertion point at which the line begins.
IPT MultiLineEdit::charFromLine(LONG line) {
    return IPT(LONGFROMMR(send(MLM_CHARFROMLINE, MPFROMLONG(ULONG(line)))));
}
LONG MultiLineEdit::lineFromChar(IPT point) {
    return LONGFROMMR(send(MLM_LINEFROMCHAR, MPFROMLONG(ULONG(point))));
}
LONG MultiLineEdit::queryLineLength(IPT point) {
    return LONGFROMMR(send(MLM_QUERYLINELENGTH, MPFROMLONG(ULONG(point))));
}
LONG MultiLineEdit::queryLineCount() {
    return LONGFROMMR(send(MLM_QUERYLINECOUNT));
}
IPT MultiLineEdit::querySelection(ULONG which) {
    return IPT(LONGFROMMR(send(MLM_QUERYSEL, MPFROMLONG(which))));
}
bool MultiLineEdit::setSelection(IPT anchor, IPT cursor) {
    return sendForTrue(MLM_SETSEL, MPFROMLONG(ULONG(anchor)), MPFROMLONG(ULONG(cursor)));
}
// Anchors at the start and puts the cursor at the end of the text. With no text both are 0, which
// hasSelection reports as no selection.
bool MultiLineEdit::selectAll() {
    return setSelection(0, textLength());
}
bool MultiLineEdit::queryChanged() {
    return sendForTrue(MLM_QUERYCHANGED);
}
bool MultiLineEdit::setChanged(bool changed) {
    return sendForTrue(MLM_SETCHANGED, MPFROMSHORT(changed ? TRUE : FALSE));
}
bool MultiLineEdit::markUnchanged() {
    return setChanged(false);
}
USHORT MultiLineEdit::setFormat(ULONG format) {
    return SHORT1FROMMR(send(MLM_FORMAT, MPFROMLONG(format)));
}
// The editor keeps the address, not a copy, and later imports and exports use it. The buffer must
// therefore outlive them, and each user should register its own buffer first.
bool MultiLineEdit::setImportExport(PVOID buffer, ULONG size) {
    return sendForTrue(MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(size));
}
LONG MultiLineEdit::importText(IPT* point, ULONG count) {
    return LONGFROMMR(send(MLM_IMPORT, MPFROMP(point), MPFROMLONG(count)));
}
LONG MultiLineEdit::exportText(IPT* point, ULONG* count) {
    return LONGFROMMR(send(MLM_EXPORT, MPFROMP(point), MPFROMP(count)));
}
// Pair each call with enableRefresh, since the editor does not repaint in between.
bool MultiLineEdit::disableRefresh() {
    return sendForTrue(MLM_DISABLEREFRESH);
}
bool MultiLineEdit::enableRefresh() {
    return sendForTrue(MLM_ENABLEREFRESH);
}
LONG MultiLineEdit::queryBackColor() {
    return LONGFROMMR(send(MLM_QUERYBACKCOLOR));
}
LONG MultiLineEdit::setBackColor(LONG color) {
    return LONGFROMMR(send(MLM_SETBACKCOLOR, MPFROMLONG(ULONG(color))));
}
bool MultiLineEdit::queryFont(FATTRS& attributes) {
    return sendForTrue(MLM_QUERYFONT, MPFROMP(&attributes));
}
// The editor gets the address of the by-value parameter. That is enough because WinSendMsg returns
// only after the message has been handled.
bool MultiLineEdit::setFont(FATTRS attributes) {
    return sendForTrue(MLM_SETFONT, MPFROMP(&attributes));
}
bool MultiLineEdit::search(ULONG options, MLE_SEARCHDATA* data) {
    return sendForTrue(MLM_SEARCH, MPFROMLONG(options), MPFROMP(data));
}

// ---- What the framework adds -----------------------------------------------------------------

// An editor whose font cannot be read gives the dialog nothing to start from.
bool MultiLineEdit::chooseFont() {
    FATTRS attributes{};
    if (!queryFont(attributes)) return false;
    if (!fontDialog(handle_, attributes)) return false;
    return setFont(attributes);
}

// The line is exported into the caller's buffer, registered for size - 1 bytes so that the
// terminator always fits; at most two line-end characters are cut from its end. A buffer of one
// byte holds only the terminator, and the editor takes no export buffer of no bytes: the line
// is cut to nothing without asking it, since an export into whatever buffer was registered
// before would write where this caller never meant.
bool MultiLineEdit::getLine(PSZ buffer, LONG size, LONG line) {
    // Lines count from 0, so an editor with three lines accepts 0 to 2 here.
    if (buffer == nullptr || size < 1 || line >= queryLineCount()) return false;
    buffer[0] = '\0';
    if (size == 1) return true;
    IPT start = charFromLine(line);
    ULONG length = ULONG(queryLineLength(start));
    // Set before the export because the format decides how line ends are written; in this one a
    // line break comes out as carriage return and line feed.
    setFormat(MLFIE_CFTEXT);
    if (!setImportExport(buffer, ULONG(size - 1))) return false;
    const LONG copied = exportText(&start, &length);
    // Checked before copied is used as an index: at most size - 1 keeps the terminator inside the
    // buffer, and a negative count would write in front of it.
    if (copied < 0 || copied > size - 1) return false;
    buffer[copied] = '\0';
    // Tests the last byte, then the one before it. "ab\r\n" gives copied 4 and loses indexes 3 and
    // 2, leaving "ab"; with a size of 4 only "ab\r" fits and one cut is enough. An empty line
    // "\r\n" ends as an empty string.
    if (copied > 0 && isLineEnd(buffer[copied - 1])) {
        buffer[copied - 1] = '\0';
        if (copied > 1 && isLineEnd(buffer[copied - 2])) buffer[copied - 2] = '\0';
    }
    return true;
}

// With a bare cursor both ends are the same point, for example 5 and 5; ends of 5 and 9 mean that
// something is selected.
bool MultiLineEdit::hasSelection() {
    return querySelection(MLFQS_MINSEL) != querySelection(MLFQS_MAXSEL);
}
bool MultiLineEdit::canCut() {
    return hasSelection();
}
bool MultiLineEdit::canCopy() {
    return hasSelection();
}
// Only the presence of plain text on the clipboard counts; formatInfo is required by the call and
// its value is not used.
bool MultiLineEdit::canPaste() {
    ULONG formatInfo = 0;
    return WinQueryClipbrdFmtInfo(ThreadAnchor::anchorBlock(), CF_TEXT, &formatInfo);
}
bool MultiLineEdit::hasText() {
    return textLength() > 0;
}
bool MultiLineEdit::canUndo() {
    return queryUndo() != 0;
}

// ---- Notifications ---------------------------------------------------------------------------

// The parent hears of the activity once the editor has acted on it, so that what it asks the
// editor then (the selection, the clipboard) is already the new state.
void MultiLineEdit::processThenNotify(Message& message, USHORT code) {
    defaultWindowProc(message);
    notifyParent(code, nullptr);
}

void MultiLineEdit::wmBeginSelect(Message& message) {
    processThenNotify(message, mleNotification::beginSelect);
}
void MultiLineEdit::wmEndSelect(Message& message) {
    processThenNotify(message, mleNotification::endSelect);
}
// The press goes through the button handling every framework window has, which ends in the
// default processing.
void MultiLineEdit::wmButton1Down(Message& message) {
    dispatchToBase(classDispatchTable, *this, message);
    notifyParent(mleNotification::buttonDown, nullptr);
}
void MultiLineEdit::wmButton1DoubleClick(Message& message) {
    processThenNotify(message, mleNotification::doubleClick);
}
void MultiLineEdit::wmButton1Up(Message& message) {
    processThenNotify(message, mleNotification::buttonUp);
}
void MultiLineEdit::mlmCut(Message& message) {
    processThenNotify(message, mleNotification::cut);
}
void MultiLineEdit::mlmCopy(Message& message) {
    processThenNotify(message, mleNotification::copy);
}
void MultiLineEdit::mlmPaste(Message& message) {
    processThenNotify(message, mleNotification::paste);
}
// The platform sends WM_CHAR for key releases as well as presses, so one keystroke can notify the
// parent more than once.
void MultiLineEdit::wmChar(Message& message) {
    processThenNotify(message, mleNotification::character);
}

// ---- Commands --------------------------------------------------------------------------------

void MultiLineEdit::cmCut(Message& /*message*/) {
    cutSelection();
}
void MultiLineEdit::cmCopy(Message& /*message*/) {
    copySelection();
}
void MultiLineEdit::cmPaste(Message& /*message*/) {
    pasteClipboard();
}
void MultiLineEdit::cmDelete(Message& /*message*/) {
    deleteSelection();
}
// Calls the inherited clearText, not MLM_CLEAR, which would remove just the selection.
void MultiLineEdit::cmClear(Message& /*message*/) {
    clearText();
}
void MultiLineEdit::cmUndo(Message& /*message*/) {
    undo();
}
void MultiLineEdit::cmSelectAll(Message& /*message*/) {
    selectAll();
}
