#include "framework/StaticText.h"

#include <cstring>
#include <string>

#include "pm/pmctls.h"

StaticText::StaticText(WindowObject* parent, ULONG identifier, LONG textLimit)
    : Control(parent, identifier), textLimit_(textLimit) {}

StaticText::StaticText(WindowObject* parent, ULONG identifier, PCSZ title, LONG x, LONG y, LONG cx,
                       LONG cy, LONG textLimit)
    : Control(parent, identifier, title, x, y, cx, cy), textLimit_(textLimit) {}

PCSZ StaticText::className() const {
    return WC_STATIC;
}

// A field that cannot hold even the terminating zero takes nothing and gives nothing.
ULONG StaticText::transfer(BYTE* position, ULONG direction) {
    if (textLimit_ <= 0) return 0;
    PSZ field = reinterpret_cast<PSZ>(position);
    if (direction == transferFromControls) {
        getText(field, textLimit_);
    } else if (direction == transferToControls) {
        // A field filled to its end has no terminating zero: the text ends with the field, not
        // somewhere in the fields after it.
        std::string text(field, strnlen(field, std::size_t(textLimit_)));
        setText(text.c_str());
    }
    return ULONG(textLimit_);
}

LONG StaticText::textLength() {
    return WinQueryWindowTextLength(handle_);
}

LONG StaticText::getText(PSZ buffer, LONG maximum) {
    return WinQueryWindowText(handle_, maximum, buffer);
}

void StaticText::setText(PCSZ text) {
    WinSetWindowText(handle_, text);
}

void StaticText::clearText() {
    WinSetWindowText(handle_, "");
}
