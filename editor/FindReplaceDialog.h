// The dialog that asks what to search for: the Find dialog, or in replace mode the Replace
// dialog with a replacement text and "Change all". It works on its edit window's search record
// and options in place: it shows the remembered texts and options and stores the user's choice
// only when OK is pressed, so that Cancel leaves the search state as it was.
#pragma once

#include "framework/CheckBox.h"
#include "framework/Dialog.h"
#include "framework/EntryField.h"
#include "framework/RadioButton.h"
#include "pm/pmctls.h"

class FindReplaceDialog : public Dialog {
  public:
    static constexpr ULONG findTemplate = 3845;
    static constexpr ULONG replaceTemplate = 3846;
    // The characters the find and replace texts may have; the record's buffers hold one more
    // for the terminator.
    static constexpr LONG textLimit = 100;

    FindReplaceDialog(WindowObject* parent, ULONG templateId, bool replaceMode,
                      MLE_SEARCHDATA* search, ULONG* options);

    // Overridden operations, in slot order.
    void setupWindow() override;

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void cmOk(Message& message);

    void storeOptions();
    void setOption(ULONG bit, bool on);

    bool replaceMode_;
    MLE_SEARCHDATA* search_;
    ULONG* options_;
    EntryField* findField_;
    EntryField* replaceField_ = nullptr;
    CheckBox* caseSensitive_;
    CheckBox* changeAll_ = nullptr;
    RadioButton* fromBeginning_;
};
