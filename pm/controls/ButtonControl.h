// WC_BUTTON: push buttons, check boxes, radio buttons (automatic or not) and user buttons that
// their owner draws. A click, the space bar or BM_CLICK presses a button: a push button posts
// WM_COMMAND to its owner, the others send WM_CONTROL with BN_CLICKED after the automatic ones
// have changed their check state.
#pragma once

#include <optional>
#include <string>

#include "pm/controls/ButtonPainter.h"
#include "pm/controls/ControlWindow.h"

namespace pm::controls {

class ButtonControl : public ControlWindow {
  public:
    ButtonControl(HWND hwnd, const CREATESTRUCT& create);

  protected:
    MRESULT handle(ULONG msg, MPARAM mp1, MPARAM mp2) override;

  private:
    ULONG kind() const { return style() & BS_PRIMARYSTYLES; }
    bool isRadio() const;
    ULONG dialogCode() const;

    MRESULT mouseDown();
    MRESULT mouseMove(MPARAM mp1);
    MRESULT mouseUp();
    MRESULT key(MPARAM mp1, MPARAM mp2);
    void focusChanged(bool gained);
    void endPress();

    // What pressing the button does, once it is let go over the button.
    void click(bool byPointer);
    void changeAutomaticCheck();
    MRESULT setCheck(USHORT state);
    MRESULT setHilite(bool hilite);
    MRESULT setDefault(bool isDefault);
    MRESULT checkIndex() const;

    void paint();
    ULONG drawState() const;
    // The bitmap a BS_BITMAP button's text names, loaded once for each name it is given.
    HBITMAP picture(HPS hps, std::optional<ULONG> name);
    void dropPicture();

    USHORT check_ = 0;
    bool hilite_ = false;
    bool pointerPress_ = false;  // button 1 went down on the button and is still down
    bool keyPress_ = false;      // the space bar is down
    ULONG paintedState_ = 0;     // what the owner of a user button last drew
    HBITMAP picture_ = 0;
    ULONG pictureId_ = 0;
};

}  // namespace pm::controls
