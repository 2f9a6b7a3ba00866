// The platform's single-line entry field as a framework control, with what the platform lacks:
// an optional validator, asked on every keystroke that changes the text, when the dialog closes
// and when data is transferred. The entry field owns its validator.
#pragma once

#include <memory>

#include "framework/StaticText.h"
#include "framework/Validator.h"

class EntryField : public StaticText {
  public:
    // Bound to the dialog item; the text limit is both the characters the field accepts and the
    // size of its field in the dialog's transfer record.
    EntryField(WindowObject* parent, ULONG identifier, LONG textLimit);

    // Overridden operations, in slot order.
    ~EntryField() override;
    PCSZ className() const override;
    void setupWindow() override;
    // A disabled field is never validated; an enabled one with a rejected text shows the
    // validator's message, takes the focus and refuses.
    bool canClose() override;
    ULONG transfer(BYTE* position, ULONG direction) override;

    bool cutSelection();
    bool copySelection();
    bool pasteClipboard();
    bool deleteSelection();
    bool setSelection(USHORT first, USHORT last);
    bool setTextLimit(USHORT limit);
    bool selectAll();

    // Replaces the validator (none: no validation); the previous one is disposed of.
    void setValidator(std::unique_ptr<Validator> validator);
    Validator* validator() const { return validator_.get(); }
    // True without a validator; with one, its verdict on the current text, which with a report
    // shows the validator's message when the text is rejected.
    bool isValid(bool reportError);

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void wmChar(Message& message);
    void cmCut(Message& message);
    void cmCopy(Message& message);
    void cmPaste(Message& message);
    void cmDelete(Message& message);
    void cmClear(Message& message);
    void cmSelectAll(Message& message);

    bool sendForTrue(ULONG msg, MPARAM param1 = nullptr, MPARAM param2 = nullptr);
    // The window text in a buffer of its own; none when memory is short.
    std::unique_ptr<char[]> currentText();

    std::unique_ptr<Validator> validator_;
};
