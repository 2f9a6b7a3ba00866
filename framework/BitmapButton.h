// A push button that shows a bitmap, as the tool bar uses them. Its text names the bitmap: "#"
// followed by the resource number. The platform draws a plain one; an owner-drawn one draws
// itself: a flat face with the picture centred, moved 2 pixels right and down while pressed,
// greyed while disabled, and a raised frame while the pointer is over it.
#pragma once

#include "framework/Control.h"

class BitmapButton : public Control {
  public:
    BitmapButton(WindowObject* parent, ULONG identifier, PCSZ title, LONG x, LONG y, LONG cx,
                 LONG cy, bool ownerDrawn);

    // Overridden operations, in slot order.
    ~BitmapButton() override;
    PCSZ className() const override;
    void setupWindow() override;

    bool isOwnerDrawn() const { return ownerDrawn_; }
    // Loaded on the first paint of an owner-drawn button; 0 until then or when it cannot be.
    HBITMAP bitmap() const { return bitmap_; }
    bool isHovered() const { return hover_; }

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void wmMouseEnter(Message& message);
    void wmMouseLeave(Message& message);
    void bnPaint(Message& message);

    void hoverChanged(bool entering, Message& message);
    void showHover(bool entering);
    void loadBitmap();
    void paintFace(HPS hps, ULONG state);
    void drawHalftoned(HPS hps, POINTL at);
    POINTL pictureOrigin() const;
    SIZEL bitmapSize() const;
    void drawFrame(HPS hps, LONG lightColor, LONG darkColor) const;

    bool ownerDrawn_;
    HBITMAP bitmap_ = 0;
    bool hover_ = false;
};
