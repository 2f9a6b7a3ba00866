// A static text control, and the base of the controls that carry a text: its text limit is both
// the size of its field in a dialog's transfer record and the buffer used to read its text.
#pragma once

#include "framework/Control.h"

class StaticText : public Control {
  public:
    StaticText(WindowObject* parent, ULONG identifier, LONG textLimit);

    // Overridden operations, in slot order.
    PCSZ className() const override;
    ULONG transfer(BYTE* position, ULONG direction) override;

    // The operation StaticText adds, after the slots of Control.
    virtual LONG textLength();

    // Copies at most maximum − 1 characters and a terminating zero; answers the characters
    // copied.
    LONG getText(PSZ buffer, LONG maximum);
    void setText(PCSZ text);
    void clearText();

    LONG textLimit() const { return textLimit_; }

  protected:
    // For a derived control made with a position.
    StaticText(WindowObject* parent, ULONG identifier, PCSZ title, LONG x, LONG y, LONG cx, LONG cy,
               LONG textLimit);

  private:
    LONG textLimit_;
};
