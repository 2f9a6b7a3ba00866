// A radio button of a dialog template. It behaves as a check box; its class lets a dialog tell
// the two apart.
#pragma once

#include "framework/CheckBox.h"

class RadioButton : public CheckBox {
  public:
    RadioButton(WindowObject* parent, ULONG identifier);
};
