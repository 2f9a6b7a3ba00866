// A check box of a dialog template: its check state goes to and from the dialog's record as an
// unsigned 16-bit word, and its click reaches the dialog under the box's identifier.
#pragma once

#include "framework/Control.h"

class CheckBox : public Control {
  public:
    CheckBox(WindowObject* parent, ULONG identifier);

    // Overridden operations, in slot order.
    PCSZ className() const override;
    ULONG transfer(BYTE* position, ULONG direction) override;

    // The operation CheckBox adds, after the slots of Control: checks an unchecked box and
    // unchecks any other, an indeterminate one included.
    virtual void toggle();

    // 0 unchecked, 1 checked, 2 indeterminate; setCheck and check answer the previous state.
    USHORT getCheck();
    USHORT setCheck(USHORT state);
    USHORT check();

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  protected:
    // The button's own processing of a click, for a derived button that adds to it.
    void bnClicked(Message& message);

  private:
    static const DispatchTable::Entry dispatchEntries[];
};
