// A frame bar that holds a row of child windows, normally bitmap push buttons, along one side of
// its frame's client area. It lines its items up with margins, gaps and optional grooves, grows
// to fit the largest item, sits on any side and can be dragged to another with mouse button 2,
// hands the buttons' commands to the frame (so a button and the menu item of the same command
// reach one handler), and tells the frame about mouse and menu events and about the pointer
// entering and leaving its items.
#pragma once

#include "bars/FrameBar.h"
#include "framework/ObjectList.h"

// One item of a tool bar: where it lies along the bar and across it, and its size as added.
struct ToolBarItem {
    HWND window = 0;
    Window* control = nullptr;
    // Distance from the bar's start edge (the left edge of a horizontal bar, the top edge of a
    // vertical one).
    LONG offset = 0;
    // The margin when the item was added: its distance from the low edge across the bar.
    LONG crossOffset = 0;
    LONG width = 0;
    LONG height = 0;
    // Follows the previous item without gap or groove; always so for the first item.
    bool joined = true;
};

class ToolBar : public FrameBar {
  public:
    // The side of the client area the bar sits on.
    enum Side : LONG { top = 1, right = 2, bottom = 4, left = 8 };
    // Where the items lie across the bar: at the bottom (or left), centred, or at the top (or
    // right).
    enum Alignment : LONG { alignLow = 1, alignCentre = 2, alignHigh = 3 };

    // The codes of the notifications the bar sends its frame (WM_CONTROL from identifier 10).
    enum Notification : USHORT {
        button1Pressed = 1,
        button2Pressed = 2,
        button3Pressed = 3,
        pointerMoved = 4,
        contextMenuRequested = 5,
        movedToTop = 10,
        movedToBottom = 11,
        movedToLeft = 12,
        movedToRight = 13,
        closing = 14,
        menuInitialized = 20,
        menuItemSelected = 21,
        menuEnded = 22,
        itemEntered = 23,
        itemLeft = 24,
    };

    // The commands a menu owned by the bar sends it: move to a side, or close the bar.
    enum BarCommand : USHORT {
        moveToTop = 100,
        moveToBottom = 101,
        moveToLeft = 102,
        moveToRight = 103,
        closeBar = 104,
    };

    static constexpr ULONG toolBarId = 10;
    // A button's identifier is its command's plus this, so that its click, which the frame
    // looks up under 0x8000 + identifier, finds the command's handler at 0xA000 + command.
    static constexpr ULONG buttonIdOffset = 0x2000;

    ToolBar(WindowObject* parent, LONG side);

    // Overridden operations, in slot order.
    ~ToolBar() override;
    PCSZ className() const override;
    void removeChild(WindowObject* child) override;
    void childHover(bool entering, WindowObject* child) override;
    void paint(HPS hps, const RECTL& rectangle) override;
    bool placeInFrame(SWP& entry, SWP& client, ULONG count, SWP* entries) override;
    bool adjustFrameRect(RECTL& rectangle, bool growing) override;
    LONG heightTaken() override;
    LONG widthTaken() override;

    // A bitmap push button whose title names its picture ("#" and the resource number).
    bool addButton(ULONG identifier, PCSZ title, LONG width, LONG height, bool ownerDrawn,
                   bool joined);
    // Adds a child object of the bar whose window does not exist yet; its size is its creation
    // attributes' size. False, with no item recorded, when its window cannot be made.
    bool addControl(bool joined, Window* control);
    bool enableButton(ULONG identifier);
    bool disableButton(ULONG identifier);
    // False for anything but the four sides.
    bool setSide(LONG side);
    void setMargin(LONG margin);
    // False for anything but the three alignments.
    bool setItemAlignment(LONG alignment);
    // Only a line on the side facing the client instead of a raised frame around the bar.
    void hideFrame();
    // A groove in each gap between items.
    void showSeparators();
    // The 1-based position of the item whose control has the identifier; 0 when none has.
    LONG itemIndex(LONG identifier) const;

    LONG side() const { return side_; }
    LONG margin() const { return margin_; }
    LONG gap() const { return gap_; }
    LONG itemAlignment() const { return itemAlignment_; }
    bool isFramed() const { return framed_; }
    bool showsSeparators() const { return separators_; }
    bool isDragging() const { return dragging_; }
    // The candidate strip under the pointer during a drag: 0 none, 1 to 3.
    LONG dropTarget() const { return dropTarget_; }
    LONG itemCount() const { return items_.count(); }
    // Items by 1-based position, as itemIndex counts them; none outside 1..itemCount.
    const ToolBarItem* item(LONG position) const { return items_.at(position - 1); }

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void wmCommand(Message& message);
    void wmControl(Message& message);
    void wmSize(Message& message);
    void wmButton2MotionStart(Message& message);
    void wmMouseMove(Message& message);
    void wmButton2MotionEnd(Message& message);
    void wmButtonDown(Message& message);
    void wmContextMenu(Message& message);
    void wmMenu(Message& message);
    void cmMoveToTop(Message& message);
    void cmMoveToBottom(Message& message);
    void cmMoveToLeft(Message& message);
    void cmMoveToRight(Message& message);
    void cmClose(Message& message);

    bool isVertical() const { return side_ == left || side_ == right; }
    LONG thickness() const;
    void setThickness(LONG thickness);
    POINTL insertionPlace(LONG offset, LONG width, LONG height, bool& grew);
    void layOutAgain();
    void moveAllItems();
    POINTL itemPlace(const ToolBarItem& item) const;
    void drawFrame(HPS hps) const;
    void drawSeparators(HPS hps) const;
    void moveTo(LONG side, USHORT notification, Message& message);

    HWND clientWindow() const;
    void prepareDropStrips(HWND client);
    void trackDrag(POINTL pointer);
    void showDropTarget(LONG target);

    LONG side_;
    LONG margin_ = 6;
    LONG gap_ = 10;
    LONG layoutCursor_ = 0;
    ObjectList<ToolBarItem> items_{10, 10};
    LONG itemAlignment_ = alignLow;
    bool dragging_ = false;
    LONG dropTarget_ = 0;
    RECTL dropRects_[3] = {};
    LONG dropSides_[3] = {};
    bool framed_ = true;
    bool hintShown_ = false;
    bool separators_ = false;
};
