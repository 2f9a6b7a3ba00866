/*
 * Carries the user's choices between the dialog's controls and a search record and option word
 * that the caller owns. The constructor wraps the template's controls, setupWindow fills them from
 * the record, and cmOk writes them back before the base class handles OK. Both pointers are kept,
 * so what they point to must outlive the dialog's use of them.
 */
#include "editor/FindReplaceDialog.h"

#include "framework/WindowProcedure.h"
#include "pm/pmdlg.h"

constinit const DispatchTable::Entry FindReplaceDialog::dispatchEntries[] = {
    handler<&FindReplaceDialog::cmOk>(childIndex(DID_OK)),
};
constinit DispatchTable FindReplaceDialog::classDispatchTable{&Dialog::classDispatchTable,
                                                              FindReplaceDialog::dispatchEntries};

namespace {

constexpr ULONG findFieldId = 100;
constexpr ULONG replaceFieldId = 101;
constexpr ULONG caseSensitiveId = 200;
constexpr ULONG changeAllId = 201;
constexpr ULONG fromBeginningId = 300;
constexpr ULONG fromCursorId = 301;

constexpr USHORT checked = 1;

}  // namespace

FindReplaceDialog::FindReplaceDialog(WindowObject* parent, ULONG templateId, bool replaceMode,
                                     MLE_SEARCHDATA* search, ULONG* options)
    : Dialog(parent, templateId),
      replaceMode_(replaceMode),
      search_(search),
      options_(options),
      findField_(makeControl<EntryField>(findFieldId, textLimit)),
      caseSensitive_(makeControl<CheckBox>(caseSensitiveId)),
      fromBeginning_(makeControl<RadioButton>(fromBeginningId)) {
    // No pointer is kept: cmOk takes an unchecked fromBeginning_ to mean the cursor.
    makeControl<RadioButton>(fromCursorId);
    // In find mode replaceField_ and changeAll_ stay null, so each use of them tests replaceMode_
    // first.
    if (!replaceMode_) return;
    replaceField_ = makeControl<EntryField>(replaceFieldId, textLimit);
    changeAll_ = makeControl<CheckBox>(changeAllId);
}

// The origin is never remembered: each search from the dialog starts at the beginning unless
// the user says otherwise this time.
void FindReplaceDialog::setupWindow() {
    Dialog::setupWindow();
    findField_->focus();
    findField_->setText(search_->pchFind);
    findField_->selectAll();
    if (replaceMode_) replaceField_->setText(search_->pchReplace);
    if (*options_ & MLFSEARCH_CASESENSITIVE) caseSensitive_->check();
    if (replaceMode_ && (*options_ & MLFSEARCH_CHANGEALL)) changeAll_->check();
    fromBeginning_->check();
}

// A start of -1 lets the editor start at its cursor.
void FindReplaceDialog::cmOk(Message& message) {
    search_->cchFind = SHORT(findField_->getText(search_->pchFind, textLimit + 1));
    // Find mode sets only the length to 0; the text at pchReplace stays and can be shown by a
    // later Replace dialog.
    search_->cchReplace =
        replaceMode_ ? SHORT(replaceField_->getText(search_->pchReplace, textLimit + 1)) : 0;
    storeOptions();
    search_->iptStart = fromBeginning_->getCheck() == checked ? 0 : -1;
    Dialog::cmOk(message);
}

// A search started from the Find dialog never replaces, whatever the last Replace chose.
void FindReplaceDialog::storeOptions() {
    setOption(MLFSEARCH_CHANGEALL, replaceMode_ && changeAll_->getCheck() == checked);
    setOption(MLFSEARCH_CASESENSITIVE, caseSensitive_->getCheck() == checked);
}

// Changes the given bit and keeps the others: options 6 with bit 2 turned off become 4.
void FindReplaceDialog::setOption(ULONG bit, bool on) {
    *options_ = on ? (*options_ | bit) : (*options_ & ~bit);
}
