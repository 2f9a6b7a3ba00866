// Decides whether the text of an entry field is acceptable. The entry field asks after each
// keystroke that changes its text (silently) and when its dialog wants to close (with a message),
// and may route its data transfer through the validator. This base accepts every text.
#pragma once

#include <span>

#include "pm/pmwin.h"

class Validator {
  public:
    // The option by which a validator converts the field's data in transfer itself.
    static constexpr ULONG transferOption = 2;

    // The owner is the window that owns the validator's message boxes.
    explicit Validator(HWND owner);
    Validator(const Validator&) = delete;
    Validator& operator=(const Validator&) = delete;

    // The virtual operations, in slot order.
    virtual ~Validator();
    // Tells the user that a text was rejected.
    virtual void error();
    virtual bool isValidInput(PCSZ text, bool suppressFill);
    virtual bool isValid(PCSZ text);
    // Moves the field's value between its text and the caller's record: direction 1 reads the
    // text into the record, 2 writes the text from the record. Answers the bytes of the record
    // used, or 0 when the field is to move its text itself. The text is the field's own buffer,
    // so that writing it cannot run past its end.
    virtual ULONG transfer(std::span<char> text, BYTE* record, ULONG direction);

    // isValid, and the error report when the text is rejected.
    bool valid(PCSZ text);

    void setOptions(ULONG options) { options_ = options; }
    ULONG options() const { return options_; }
    LONG status() const { return status_; }
    HWND owner() const { return owner_; }

  private:
    LONG status_ = 0;
    ULONG options_ = 0;
    HWND owner_;
};
