/*
 * Runs the text searches of an editing window over one search record and one set of option flags,
 * which the dialogs, the editor and later searches share. The Find and Replace commands pass
 * through a dialog that gets pointers to both; once it is confirmed, the editor searches with
 * them. A repeated search skips the dialog and moves the record's start forward first. A search
 * that fails, from either path, ends in the same report, which also turns off the flag for
 * searching again.
 */
#include "editor/EditWindow.h"

#include "app/Application.h"
#include "framework/Commands.h"
#include "framework/Making.h"
#include "framework/StringTableMessage.h"
#include "framework/WindowProcedure.h"
#include "framework/WindowUtilities.h"
#include "pm/pmdlg.h"

constinit const DispatchTable::Entry EditWindow::dispatchEntries[] = {
    handler<&EditWindow::cmFind>(commandIndex(command::find)),
    handler<&EditWindow::cmReplace>(commandIndex(command::replace)),
    handler<&EditWindow::cmSearchAgain>(commandIndex(command::searchAgain)),
};
constinit DispatchTable EditWindow::classDispatchTable{&FrameWindow::classDispatchTable,
                                                       EditWindow::dispatchEntries};

namespace {

constexpr ULONG searchErrorCaption = 1030;
constexpr ULONG searchStringNotFound = 1031;
constexpr LONG stringCapacity = 51;
// The longest message: the format and a find text of the full length.
constexpr LONG notFoundCapacity = 152;

}  // namespace

EditWindow::EditWindow(WindowObject* parent, PCSZ title)
    : FrameWindow(parent, title, &EditWindow::createClient) {
    setId(frameResourceId);
    // The record holds bare pointers into this object's own arrays, so both texts must stay at
    // their addresses for as long as the record is used. The stop of -1 means the end of the text.
    search_.cb = sizeof(MLE_SEARCHDATA);
    search_.pchFind = findText_.data();
    search_.pchReplace = replaceText_.data();
    search_.iptStart = 0;
    search_.iptStop = -1;
}

Window* EditWindow::createClient(FrameWindow& frame) {
    constexpr LONG noTextLimit = -1;
    auto* editor = makeObject<MultiLineEdit>(&frame, FID_CLIENT, nullptr, 0, 0, 0, 0, noTextLimit);
    if (editor != nullptr) editor->addStyle(MLS_HSCROLL | MLS_VSCROLL);
    return editor;
}

MultiLineEdit* EditWindow::editor() const {
    // The unchecked cast holds only while the client comes from createClient; a null client stays
    // null, so callers test for it.
    return static_cast<MultiLineEdit*>(getClient());
}

void EditWindow::setupWindow() {
    FrameWindow::setupWindow();
    if (MultiLineEdit* text = editor()) text->focus();
}

// ---- Searching -------------------------------------------------------------------------------

void EditWindow::find() {
    searchFromDialog(FindReplaceDialog::findTemplate, false);
}

void EditWindow::replace() {
    searchFromDialog(FindReplaceDialog::replaceTemplate, true);
}

void EditWindow::searchFromDialog(ULONG templateId, bool replaceMode) {
    // A cancelled dialog returns before the flag is touched, so an earlier match can still be
    // continued.
    if (!runDialog(templateId, replaceMode)) return;
    MultiLineEdit* text = editor();
    if (text != nullptr && text->search(options_, &search_)) {
        searchAgainEnabled_ = true;
        return;
    }
    reportNotFound();
}

bool EditWindow::runDialog(ULONG templateId, bool replaceMode) {
    auto* dialog =
        makeObject<FindReplaceDialog>(this, templateId, replaceMode, &search_, &options_);
    return execDialogOrFree(dialog) == DID_OK;
}

// The platform left the last match's start and length in the record: going on just behind it
// finds neither the same match again nor one overlapping it. Past the end of the text there is
// nothing to ask the editor.
void EditWindow::searchAgain() {
    search_.iptStart += search_.cchFound;
    MultiLineEdit* text = editor();
    // A match of 3 characters at 10 moves the start to 13; in a text of length 13 that is already
    // the end, so the search is reported as failed.
    if (text == nullptr || WinQueryWindowTextLength(text->handle()) <= search_.iptStart) {
        reportNotFound();
        return;
    }
    if (!text->search(options_, &search_)) reportNotFound();
}

void EditWindow::reportNotFound() {
    // Cleared before the application test, so the state is right even when no message can be
    // shown.
    searchAgainEnabled_ = false;
    if (theApplication == nullptr) return;
    const StringTableMessage message({.textId = searchStringNotFound,
                                      .formatCapacity = stringCapacity,
                                      .textCapacity = notFoundCapacity,
                                      .captionId = searchErrorCaption,
                                      .captionCapacity = stringCapacity},
                                     {FormatArg(findText_.data())});
    messageBox(handle_, message.text(), message.caption());
}

// ---- Commands --------------------------------------------------------------------------------

void EditWindow::cmFind(Message& /*message*/) {
    find();
}
void EditWindow::cmReplace(Message& /*message*/) {
    replace();
}
void EditWindow::cmSearchAgain(Message& /*message*/) {
    searchAgain();
}
