// A static text of a dialog whose template text is a format: at set-up it fills its own text in
// with one value, so that a dialog template can say "on the %s Printer" and the program name the
// printer.
#pragma once

#include "framework/HeapText.h"
#include "framework/StaticText.h"

class FormatStatic : public StaticText {
  public:
    // The longest format read from the template, and the longest text it gives.
    static constexpr LONG longestFormat = 80;
    static constexpr LONG longestText = 83;

    // The value is copied; it may be null, which fills in nothing.
    FormatStatic(WindowObject* parent, ULONG identifier, PCSZ value);

    // Overridden operations, in slot order.
    void setupWindow() override;

  private:
    HeapText value_;
};
