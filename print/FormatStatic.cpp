#include "print/FormatStatic.h"

#include "framework/FormatText.h"

// With no text limit the control takes no part in the dialog's data transfer: its text is the
// program's, not the user's.
FormatStatic::FormatStatic(WindowObject* parent, ULONG identifier, PCSZ value)
    : StaticText(parent, identifier, 0), value_(value) {}

void FormatStatic::setupWindow() {
    StaticText::setupWindow();
    char format[longestFormat + 1] = {};
    getText(format, sizeof format);
    char text[longestText + 1] = {};
    formatText(text, format, {value_.get()});
    setText(text);
}
