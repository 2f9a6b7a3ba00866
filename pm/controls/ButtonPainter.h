// How buttons look: a push button is a raised grey face with a black outline (two for the
// default button) that sinks when pressed; check boxes and radio buttons are a small white box
// or circle beside their text. The text shows its mnemonic and is halftoned when disabled; the
// focus is a dotted frame around the text, or around the picture of a bitmap button.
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
    // A BS_BITMAP button whose text names a bitmap shows the picture instead of the text; 0
    // when the bitmap could not be loaded, and then the face stays plain.
    bool namesPicture = false;
    HBITMAP picture = 0;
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
    void picture(const RECTL& face) const;
    void checkMark(const RECTL& box) const;

    HPS hps_;
    RECTL rect_;
    ButtonLook look_;
};

}  // namespace pm::controls
