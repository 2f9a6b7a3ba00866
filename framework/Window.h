// A window the program creates itself through a registered window class (or binds from a
// dialog template): its creation attributes, class registration, creation and binding, set-up
// and placement, painting and the tracking of its position and size.
#pragma once

#include "framework/HeapText.h"
#include "framework/WindowObject.h"

struct WindowAttributes {
    ULONG classStyle = CS_MOVENOTIFY | CS_SIZEREDRAW;
    ULONG style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS;
    ULONG id = ULONG(-1);
    HeapText text;
    // -1 means "not set" until the window exists; then they follow its real position and size.
    LONG x = -1;
    LONG y = -1;
    LONG cx = -1;
    LONG cy = -1;
    PVOID controlData = nullptr;
    PVOID presParams = nullptr;
    HMODULE resourceModule = 0;
};

class Window : public WindowObject {
  public:
    // Marks the constructor that binds to a window that already exists as a child of the
    // parent's window, such as an item of a dialog template.
    struct FromResource {};

    Window(WindowObject* parent, PCSZ title, ULONG classFlags = 0);
    Window(WindowObject* parent, ULONG identifier, FromResource);

    // Overridden operations, in slot order.
    ~Window() override;
    bool create() override;
    void closeWindow() override;
    LONG windowId() const override;
    PCSZ className() const override;
    void setupWindow() override;

    // The operations Window adds, in slot order.
    virtual bool registerClass();
    virtual void setCaption(PCSZ text);
    virtual void updatePosition();
    virtual void dispatchScroll(Message& message);
    virtual void paint(HPS hps, const RECTL& rectangle);

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

    // Sends the parent's window a WM_CONTROL with this window's identifier and the code, and
    // answers the result; without a parent object, sends nothing and answers 0.
    MRESULT notifyParent(USHORT code, MPARAM parameter);

    // Binds the object to a window someone else made (a frame makes its client) and subclasses
    // it, so that the window's own procedure becomes the default one. False, with nothing
    // changed, when the window keeps no words to hold the binding.
    bool bindAndSubclass(HWND handle);

    // The creation attributes that the window's maker may choose before the window is made:
    // the identifier (a frame gives its client FID_CLIENT), style bits added to the class's
    // own, and the place (an MDI frame places each new child).
    void setId(ULONG identifier) { attributes_.id = identifier; }
    void addStyle(ULONG bits) { attributes_.style |= bits; }
    void setPlacement(LONG x, LONG y, LONG cx, LONG cy) {
        attributes_.x = x;
        attributes_.y = y;
        attributes_.cx = cx;
        attributes_.cy = cy;
    }

    const WindowAttributes& attributes() const { return attributes_; }

  protected:
    WindowAttributes attributes_;

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void wmCreate(Message& message);
    void wmPaint(Message& message);
    void wmScroll(Message& message);
    void wmSize(Message& message);
    void wmButton1Down(Message& message);
    void wmAdjustWindowPos(Message& message);

    bool createWindow();
    bool bindExisting();
    bool subclassAndSetUp(HWND handle);
    void placeFromAttributes();
    bool hasPlacement() const;
};
