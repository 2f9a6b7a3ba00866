#include "framework/TextTransfer.h"

#include <memory>
#include <new>

#include "framework/StaticText.h"
#include "framework/Validator.h"

// The validator sees the window text in a buffer of the field's size and, writing, fills that
// buffer from the record; the buffer then becomes the window text. Without memory for the buffer
// nothing moves: the record's layout is the validator's, which a text must not be written over.
ULONG transferText(StaticText& control, Validator* validator, BYTE* field, ULONG direction) {
    const LONG limit = control.textLimit();
    if (validator == nullptr || limit <= 0) return control.StaticText::transfer(field, direction);
    std::unique_ptr<char[]> scratch(new (std::nothrow) char[size_t(limit)]());
    if (!scratch) return 0;
    control.getText(scratch.get(), limit);
    const ULONG used = validator->transfer({scratch.get(), size_t(limit)}, field, direction);
    if (used == 0) return control.StaticText::transfer(field, direction);
    if (direction == transferToControls) control.setText(scratch.get());
    return used;
}
