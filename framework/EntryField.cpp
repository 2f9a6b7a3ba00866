/*
 * Wraps the platform's entry field and adds validation to it. Edit commands arrive through the
 * dispatch table and end in a message to the window, so the operations need the window to exist.
 * Keystrokes take a longer path: the platform applies the key first, and the validator then judges
 * the resulting text. The same validator is asked again when the dialog closes and is handed to
 * the transfer.
 */
#include "framework/EntryField.h"

#include <cstring>
#include <new>

#include "framework/Commands.h"
#include "framework/TextTransfer.h"
#include "pm/pmctls.h"

constinit const DispatchTable::Entry EntryField::dispatchEntries[] = {
    handler<&EntryField::wmChar>(WM_CHAR),
    handler<&EntryField::cmCut>(commandIndex(command::cut)),
    handler<&EntryField::cmCopy>(commandIndex(command::copy)),
    handler<&EntryField::cmPaste>(commandIndex(command::paste)),
    handler<&EntryField::cmDelete>(commandIndex(command::deleteSelection)),
    handler<&EntryField::cmClear>(commandIndex(command::clear)),
    handler<&EntryField::cmSelectAll>(commandIndex(command::selectAll)),
};
constinit DispatchTable EntryField::classDispatchTable{&StaticText::classDispatchTable,
                                                       EntryField::dispatchEntries};

EntryField::EntryField(WindowObject* parent, ULONG identifier, LONG textLimit)
    : StaticText(parent, identifier, textLimit) {}

EntryField::~EntryField() = default;

PCSZ EntryField::className() const {
    return WC_ENTRYFIELD;
}

void EntryField::setupWindow() {
    StaticText::setupWindow();
    // Sent after the base set-up because the limit is a property of the live window; without it
    // the platform's own default limit would apply.
    setTextLimit(USHORT(textLimit()));
}

bool EntryField::canClose() {
    if (!StaticText::canClose()) return false;
    // The enabled test comes first, so a disabled field never gets as far as showing a message the
    // user could not act on.
    if (!WinIsWindowEnabled(handle_) || isValid(true)) return true;
    WinSetFocus(HWND_DESKTOP, handle_);
    return false;
}

ULONG EntryField::transfer(BYTE* position, ULONG direction) {
    return transferText(*this, validator_.get(), position, direction);
}

// ---- Operations ------------------------------------------------------------------------------

bool EntryField::sendForTrue(ULONG msg, MPARAM param1, MPARAM param2) {
    // Success means exactly TRUE; any other answer, even a nonzero one, counts as failure.
    return LONGFROMMR(WinSendMsg(handle_, msg, param1, param2)) == TRUE;
}

bool EntryField::cutSelection() {
    return sendForTrue(EM_CUT);
}
bool EntryField::copySelection() {
    return sendForTrue(EM_COPY);
}
bool EntryField::pasteClipboard() {
    return sendForTrue(EM_PASTE);
}
bool EntryField::deleteSelection() {
    return sendForTrue(EM_CLEAR);
}
bool EntryField::setSelection(USHORT first, USHORT last) {
    return sendForTrue(EM_SETSEL, MPFROM2SHORT(first, last));
}
bool EntryField::setTextLimit(USHORT limit) {
    return sendForTrue(EM_SETTEXTLIMIT, MPFROMSHORT(limit));
}
bool EntryField::selectAll() {
    // The end offset is one past the last character: "hello" is selected from 0 to 5.
    return setSelection(0, USHORT(textLength()));
}

void EntryField::setValidator(std::unique_ptr<Validator> validator) {
    validator_ = std::move(validator);
}

// A text that cannot be read for want of memory is not known to be valid.
bool EntryField::isValid(bool reportError) {
    if (!validator_) return true;
    std::unique_ptr<char[]> text = currentText();
    if (!text) return false;
    return reportError ? validator_->valid(text.get()) : validator_->isValid(text.get());
}

std::unique_ptr<char[]> EntryField::currentText() {
    const LONG size = textLength() + 1;
    // Zero-filled, with one byte beyond the length for the terminator, so "abc" takes four bytes.
    // When memory is short the result is null instead of an exception, and callers test for it.
    std::unique_ptr<char[]> text(new (std::nothrow) char[size_t(size)]());
    if (text) getText(text.get(), size);
    return text;
}

// ---- Handlers --------------------------------------------------------------------------------

// Only keys that change the text reach the validator, and Backspace never does: the user may
// always take a character back, even when what is left would be rejected.
void EntryField::wmChar(Message& message) {
    if (!validator_ || SHORT2FROMMP(message.param2) == VK_BACKSPACE) {
        defaultWindowProc(message);
        return;
    }
    // The old text must be read before the platform handles the key, as it is what a rejected key
    // is undone to.
    std::unique_ptr<char[]> before = currentText();
    defaultWindowProc(message);
    std::unique_ptr<char[]> after = currentText();
    // Cursor keys and key releases end here with the text unchanged. Without both copies there is
    // nothing to compare or restore, so the key stands.
    if (!before || !after || std::strcmp(before.get(), after.get()) == 0) return;
    if (validator_->isValid(after.get())) return;
    // If the validator refuses letters, typing "a" after "12" gives "12a", which is put back to
    // "12" with a beep.
    setText(before.get());
    WinAlarm(HWND_DESKTOP, WA_ERROR);
}

void EntryField::cmCut(Message& /*message*/) {
    cutSelection();
}
void EntryField::cmCopy(Message& /*message*/) {
    copySelection();
}
void EntryField::cmPaste(Message& /*message*/) {
    pasteClipboard();
}
void EntryField::cmDelete(Message& /*message*/) {
    deleteSelection();
}
void EntryField::cmClear(Message& /*message*/) {
    clearText();
}
void EntryField::cmSelectAll(Message& /*message*/) {
    selectAll();
}
