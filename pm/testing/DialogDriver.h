// The person who answers dialogs in tests: finds the dialog or message box on the screen, reads
// its caption, text, buttons and controls, fills entry fields and presses buttons, from a
// ScriptedUser::whenIdle step while the dialog's modal loop waits. It also keeps what every
// message box showed and what it was answered, for tests that look back.
//
// Each step should hand the dialog's loop its input and return: keys go to the window that has
// the focus when they arrive, and a step that runs the loop itself (ScriptedUser::runUntilIdle)
// after ending the dialog takes the message that would have told the dialog's loop to stop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pm/dialogs/MessageBox.h"
#include "pm/pmwin.h"

namespace pm::testing {

class DialogDriver {
  public:
    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // The dialog or message box the user faces: the active window when it is one, else the
    // newest visible one; 0 when none shows.
    HWND activeDialog() const;
    bool isMessageBox(HWND dialog) const;

    std::string caption(HWND dialog) const;
    // The message of a message box; empty for anything else.
    std::string messageText(HWND dialog) const;
    // The texts of the dialog's push buttons as they show (without the mnemonic marks), in
    // dialog order.
    std::vector<std::string> buttonTexts(HWND dialog) const;

    HWND control(HWND dialog, USHORT id) const;
    std::string controlText(HWND dialog, USHORT id) const;
    bool setControlText(HWND dialog, USHORT id, std::string_view text) const;

    // Presses a button as a click would; false when there is no such button or it is hidden
    // or disabled.
    bool press(HWND dialog, USHORT id) const;
    bool press(HWND dialog, std::string_view shownText) const;
    // The same on the active dialog.
    bool press(std::string_view shownText) const { return press(activeDialog(), shownText); }

    // Every message box answered since the driver was made, oldest first.
    const std::vector<dialogs::ShownMessageBox>& messageBoxes() const { return shown_; }

  private:
    bool pressButton(HWND button) const;

    std::vector<dialogs::ShownMessageBox> shown_;
};

}  // namespace pm::testing
