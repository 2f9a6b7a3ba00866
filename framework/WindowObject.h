// The root of every window, dialog and control object: the binding to a platform window, the
// tree of objects, the dispatch of messages through per-class tables, and the protocols for
// closing and destroying windows.
#pragma once

#include "framework/DispatchTable.h"
#include "framework/WindowFlags.h"
#include "pm/pmwin.h"

// The virtual operation that takes a message no table of the chain lists.
enum class DefaultSlot { windowProc = 1, command = 2, childNotify = 3, notification = 4 };

// Directions of transferData: from the controls into the record, and back.
constexpr ULONG transferFromControls = 1;
constexpr ULONG transferToControls = 2;

class WindowObject {
  public:
    // Objects live on the heap and free themselves when their window is destroyed; one that
    // never got a window is freed by whoever made it.
    //
    // A class that needs class flags passes them here: they are in place before the object
    // joins its parent, so the parent's addChild already sees them. (A virtual call from this
    // constructor could not reach the derived class, which does not exist yet.)
    explicit WindowObject(WindowObject* parent, ULONG classFlags = 0);
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    // The virtual operations, in slot order.
    virtual ~WindowObject();
    virtual void defaultWindowProc(Message& message);
    virtual void defaultCommand(Message& message);
    virtual void defaultChildNotify(Message& message);
    virtual void defaultNotification(Message& message);
    virtual void focus();
    virtual bool create() = 0;
    virtual void createChildren();
    virtual void closeChildren();
    virtual void closeWindow() = 0;
    virtual LONG windowId() const;
    virtual PCSZ className() const = 0;
    virtual void setupWindow();
    virtual bool canClose();
    // Copies the object's value to or from the record at `position`; answers the bytes used.
    virtual ULONG transfer(BYTE* position, ULONG direction);
    virtual void transferData(ULONG direction);
    virtual void addChild(WindowObject* child);
    virtual void removeChild(WindowObject* child);
    virtual HWND parentHandle() const;
    virtual HWND ownerHandle() const;
    virtual void saveApplication();
    virtual void childHover(bool entering, WindowObject* child);

    static DispatchTable classDispatchTable;
    virtual const DispatchTable& dispatchTable() const { return classDispatchTable; }

    void setFlag(ULONG bits, bool on);
    bool isFlagSet(ULONG bits) const { return (flags_ & bits) == bits; }

    // Calls the procedure for each child, first to last. The next child is fetched before each
    // call, so the procedure may remove and free the child it is given.
    template <typename Procedure>
    void forEachChild(Procedure&& procedure);
    template <typename Test>
    WindowObject* firstChildThat(Test&& test) const;
    WindowObject* childWithId(LONG identifier) const;

    bool enableWindow();
    bool disableWindow();

    WindowObject* parent() const { return parent_; }
    WindowObject* lastChild() const { return lastChild_; }
    WindowObject* firstChild() const { return lastChild_ ? lastChild_->nextSibling_ : nullptr; }
    WindowObject* nextSibling() const { return nextSibling_; }
    HWND handle() const { return handle_; }
    LONG childCount() const { return childCount_; }
    ULONG flags() const { return flags_; }
    PFNWP defaultProc() const { return defaultProc_; }
    PFNWP instanceProc() const { return instanceProc_; }
    BYTE* transferBuffer() const { return transferBuffer_; }

  protected:
    // The caller's record, which transferData fills from the controls and copies into them.
    void setTransferBuffer(BYTE* record) { transferBuffer_ = record; }

    HWND handle_ = 0;
    PFNWP defaultProc_ = nullptr;
    PFNWP instanceProc_ = nullptr;

  private:
    friend void adoptWindow(WindowObject& object, HWND handle);

    static const DispatchTable::Entry dispatchEntries[];
    void wmClose(Message& message);
    void wmDestroy(Message& message);
    void wmCommand(Message& message);
    void wmControl(Message& message);
    void wmSaveApplication(Message& message);
    void wmOwnerDraw(Message& message);
    void wmMouseEnter(Message& message);
    void wmMouseLeave(Message& message);
    void hmError(Message& message);
    void cmQuit(Message& message);

    void routeMenuCommand(Message& message);
    void routePushButton(Message& message);
    void tellParentAboutHover(bool entering);
    void detachChildren();

    WindowObject* parent_;
    WindowObject* lastChild_ = nullptr;
    WindowObject* nextSibling_;
    LONG childCount_ = 0;
    ULONG flags_;
    BYTE* transferBuffer_ = nullptr;
};

// The handler for the index in the object's class chain, or the object's default operation in
// the given slot. Defaults are never cached.
MessageHandler findHandler(const WindowObject& object, DispatchIndex index, DefaultSlot slot);
void dispatch(WindowObject& object, Message& message, DispatchIndex index, DefaultSlot slot);
// The base classes' handling of a message that a class handles itself and then passes on: the
// handler that the tables below the class's own list for the message, else the default window
// procedure.
void dispatchToBase(const DispatchTable& ownTable, WindowObject& object, Message& message);
// A scroll bar's message, whose first parameter names the scroll bar: to the scroll bar's own
// object by scroll command, or, when it has none, to the object by the scroll bar's identifier.
void routeScroll(WindowObject& object, Message& message);

template <typename Procedure>
void WindowObject::forEachChild(Procedure&& procedure) {
    if (lastChild_ == nullptr) return;
    WindowObject* last = lastChild_;
    WindowObject* current = last->nextSibling_;
    for (;;) {
        WindowObject* next = current->nextSibling_;
        bool wasLast = current == last;
        procedure(current);
        if (wasLast) return;
        current = next;
    }
}

template <typename Test>
WindowObject* WindowObject::firstChildThat(Test&& test) const {
    if (lastChild_ == nullptr) return nullptr;
    WindowObject* current = lastChild_->nextSibling_;
    for (LONG visited = 0; visited < childCount_; ++visited) {
        if (test(current)) return current;
        current = current->nextSibling_;
    }
    return nullptr;
}
