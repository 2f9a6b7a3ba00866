// WC_ENTRYFIELD: one line of editable text. The keyboard edits it (arrows, Home and End with
// Shift to select and Ctrl to go by word, Backspace, Delete, Insert for overtype), the platform's
// clipboard keys and the common ones cut, copy and paste, the mouse places the cursor and drags
// out a selection, and the owner hears EN_CHANGE, EN_SETFOCUS and EN_KILLFOCUS.
#pragma once

#include <string_view>

#include "pm/controls/ControlWindow.h"
#include "pm/controls/EntryFieldView.h"
#include "pm/controls/EntryText.h"

namespace pm::controls {

class EntryField : public ControlWindow {
  public:
    EntryField(HWND hwnd, const CREATESTRUCT& create);

  protected:
    MRESULT handle(ULONG msg, MPARAM mp1, MPARAM mp2) override;

  private:
    bool readOnly() const { return (style() & ES_READONLY) != 0; }
    EntryFieldView view() const { return EntryFieldView(rect(), style()); }

    MRESULT key(MPARAM mp1, MPARAM mp2);
    bool editKey(USHORT virtualKey, USHORT flags);
    bool clipboardChord(unsigned char character);
    void typeCharacter(char character);

    MRESULT mouseDown(MPARAM mp1, MPARAM mp2);
    MRESULT mouseMove(MPARAM mp1);
    MRESULT mouseUp();
    void selectWord(MPARAM mp1);
    size_t positionAt(MPARAM mp1) const;

    void focusChanged(bool gained);
    void blink();

    MRESULT setWindowParams(const WNDPARAMS* params);
    MRESULT queryWindowParams(WNDPARAMS* params) const;

    bool cut();
    bool copy() const;
    bool paste();
    bool clear();
    MRESULT setSelection(MPARAM mp1);

    // After every change: the text scrolled to show the cursor, the cursor shown, a repaint.
    void changed(bool textChanged);
    // Tells the owner the text could not all go in; it may raise the limit and answer TRUE to
    // have the change tried again.
    bool overflowAllowsRetry();

    EntryText text_;
    size_t firstChar_ = 0;
    bool cursorShown_ = true;
    bool selecting_ = false;
    bool changedSinceQuery_ = false;
};

}  // namespace pm::controls
