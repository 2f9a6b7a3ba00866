// How buttons look: a push button is a raised grey face with a black outline (two for the
// default button) that sinks when pressed; check boxes and radio buttons are a small white box
// or circle beside their text. The text shows its mnemonic and is halftoned when disabled; the
// focus is a dotted frame around the text.
#pragma once

#include <string>

#include "pm/pmctls.h"

namespace pm::controls {

struct ButtonLook {
    ULONG style = 0;
    USHORT check = 0;
    bool hilited = false;
    bool focused = false;
    bool enabled = true;
    std::string text;
};

class ButtonPainter {
  public:
    ButtonPainter(HPS hps, const RECTL& rect, const ButtonLook& look);
    void paint() const;

  private:
    ULONG kind() const { return look_.style & BS_PRIMARYSTYLES; }
    void pushButton() const;
    void checkBox() const;
    void radioButton() const;
    // The square the check box or radio button mark sits in, at the left, centred vertically.
    RECTL markBox() const;
    void label(const RECTL& area, ULONG alignment) const;
    void checkMark(const RECTL& box) const;

    HPS hps_;
    RECTL rect_;
    ButtonLook look_;
};

}  // namespace pm::controls
