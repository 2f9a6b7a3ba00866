// WC_LISTBOX: a scrolled list of texts from which the user picks one item, or several with
// LS_MULTIPLESEL. The mouse and the arrow keys select, the first letter of an item jumps to it,
// Enter and a double click send LN_ENTER, and every change of the selection LN_SELECT; the
// list scrolls by its own scroll bar, the keys and the wheel.
#pragma once

#include "pm/controls/ControlWindow.h"
#include "pm/controls/ListBoxView.h"
#include "pm/controls/ListItems.h"
#include "pm/pmctls.h"

namespace pm::controls {

class ListBoxControl : public ControlWindow {
  public:
    ListBoxControl(HWND hwnd, const CREATESTRUCT& create);

  protected:
    MRESULT handle(ULONG msg, MPARAM mp1, MPARAM mp2) override;

  private:
    bool multiple() const { return (style() & LS_MULTIPLESEL) != 0; }
    ListBoxView view() const;
    LONG itemHeight() const;
    void paint();
    void placeScrollBar();
    void updateScrollBar();

    MRESULT listMessage(ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT insertItem(SHORT where, PCSZ text);
    MRESULT deleteItem(SHORT index);
    MRESULT selectItem(SHORT index, bool select);
    MRESULT queryItemText(MPARAM mp1, MPARAM mp2) const;

    MRESULT key(MPARAM mp1, MPARAM mp2);
    bool moveKey(USHORT virtualKey);
    void jumpToLetter(unsigned char letter);
    MRESULT mouseDown(MPARAM mp1);
    MRESULT mouseMove(MPARAM mp1);
    MRESULT mouseUp();
    MRESULT doubleClick(MPARAM mp1);
    MRESULT scroll(MPARAM mp2);

    // Moves the keyboard's item and, in a single-selection list, the selection with it.
    void moveCursor(SHORT index);
    void toggle(SHORT index);
    void setTop(SHORT top);
    void scrollIntoView(SHORT index);
    void selectionChanged();

    ListItems items_;
    HWND scrollBar_ = 0;
    SHORT top_ = 0;
    SHORT cursor_ = 0;
    LONG itemHeight_ = 0;  // 0: the font's line height
    bool tracking_ = false;
};

}  // namespace pm::controls
