// A frame bar along the bottom of a frame's client area that shows a row of text fields of fixed
// widths and a text in the space after them or, in hint mode, one hint text across the whole
// bar. It draws 3-D borders and an outline font sized to its height, and tells its frame about
// clicks and menu messages on it with the field under the pointer.
#pragma once

#include <memory>

#include "bars/FrameBar.h"
#include "framework/HeapText.h"
#include "framework/Message.h"
#include "framework/ObjectList.h"
#include "pm/pmgpi.h"

// One text field of a status bar. Copies of a field share its text, which lives as long as any
// of them does.
struct StatusField {
    std::shared_ptr<const HeapText> text;  // none when the field shows no text
    LONG width = 0;                        // pixels
    LONG alignment = TA_LEFT;              // TA_LEFT, TA_CENTER or TA_RIGHT
    LONG color = CLR_BLACK;

    PCSZ textOf() const { return text ? text->get() : nullptr; }
};
using StatusFieldList = ObjectList<StatusField>;

// The record transfer reads and writes. The field list and the texts (allocated with new[]) are
// the caller's. Reading into the record frees the hint text it held but only overwrites the
// right text, so a caller whose record owns a right text frees it before reading.
struct StatusBarData {
    StatusFieldList* fields;
    PSZ hintText;
    ULONG hintMode;
    LONG hintAlignment;
    LONG hintColor;
    FATTRS font;
    PSZ rightText;
    LONG rightAlignment;
    LONG rightColor;
    LONG border;
    LONG padding;
    ULONG sunken;
};

// What the second parameter of a status bar's notification points to while it is sent.
struct StatusBarEvent {
    Message* message;
    LONG x;  // the low and high halves of the message's first parameter: the pointer's position
    LONG y;  // for mouse messages
    ULONG hintMode;
    LONG field;  // hitTest at (x, y)
};

class StatusBar : public FrameBar {
  public:
    static constexpr ULONG identifier = 11;
    // The notification codes, by the message that caused them.
    enum Notification : USHORT {
        button1Down = 1,
        button2Down = 2,
        button3Down = 3,
        button1Click = 4,
        button2Click = 5,
        button3Click = 6,
        button1DoubleClick = 7,
        button2DoubleClick = 8,
        button3DoubleClick = 9,
        mouseMove = 10,
        contextMenu = 11,
        initMenu = 20,
        menuSelect = 21,
        menuEnd = 22,
    };

    StatusBar(WindowObject* parent, LONG height, LONG border);

    // Overridden operations, in slot order.
    ~StatusBar() override;
    PCSZ className() const override;
    ULONG transfer(BYTE* position, ULONG direction) override;
    void paint(HPS hps, const RECTL& rectangle) override;
    bool placeInFrame(SWP& entry, SWP& client, ULONG count, SWP* entries) override;
    bool adjustFrameRect(RECTL& rectangle, bool growing) override;
    LONG heightTaken() override;
    LONG widthTaken() override;

    // Appends a field with a copy of the text, left-aligned in CLR_BLACK; answers the number of
    // fields, which is the new field's number. It does not redraw: add fields before the bar is
    // painted, or invalidate it afterwards.
    LONG addField(LONG width, PCSZ text);
    // In hint mode the old hint is drawn over at once in the background colour and the new one
    // drawn, without repainting the bar.
    void setHintText(PCSZ text);
    // Answers the previous mode; the bar is repainted only when the mode changes.
    bool setHintMode(bool on);
    // The text after the last field; the bar is repainted.
    void setRightText(PCSZ text);
    // The field at a point of the bar: its number (from 1), -1 for the area after the last field,
    // 0 for none (a border, a separator, or any point in hint mode).
    LONG hitTest(LONG x, LONG y) const;

    LONG fieldCount() const { return fields_.count(); }
    const StatusField* field(LONG number) const { return fields_.at(number - 1); }
    bool inHintMode() const { return hintMode_; }

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void notifyFrame(Message& message);

    LONG borderWidth() const;
    LONG separatorWidth() const;
    LONG textHeight() const;
    LONG lightColor() const;
    LONG darkColor() const;
    void setUpFont(HPS hps);
    void drawText(HPS hps, PCSZ text, LONG& alignment, LONG color, LONG start, LONG end,
                  const RECTL& clip);
    void drawBorder(HPS hps, LONG cx, LONG cy);
    void drawRightBorder(HPS hps, LONG cx, LONG cy);
    void drawSeparator(HPS hps, LONG x, LONG cy);
    void drawHint(HPS hps, PCSZ text, LONG color, LONG clipRight);
    void eraseHint(HPS hps, LONG clipRight);
    void drawFields(HPS hps, LONG cx, LONG cy);

    StatusFieldList fields_;
    HeapText hintText_;
    bool hintMode_ = false;
    LONG hintAlignment_ = TA_LEFT;
    LONG hintColor_ = CLR_BLACK;
    FATTRS font_;
    HeapText rightText_;
    LONG rightAlignment_ = TA_RIGHT;
    LONG rightColor_ = CLR_RED;
    LONG border_;
    LONG padding_ = 2;
    bool sunken_ = false;
};
