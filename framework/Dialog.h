// A window built from a dialog template in the program's resources. It runs modeless (the
// caller carries on) or modal (the caller waits for the answer), and gives every dialog the same
// OK, Cancel and closing, the same data transfer and the same place over its parent.
//
// A dialog lives on the heap. Once its window exists the dialog belongs to the window and frees
// itself when the window goes, so a caller never touches it after a run that made a window. When
// no window could be made (create answers false, execute answers DID_ERROR with error 300
// reported) the dialog is still the caller's to free. DID_ERROR also comes from a run whose window
// was destroyed before the dialog was dismissed, by then with the dialog freed. A caller who has
// no more use for the dialog than its answer runs it with execDialogOrFree and is done with it.
#pragma once

#include <optional>

#include "framework/Making.h"
#include "framework/WindowObject.h"

class Dialog : public WindowObject {
  public:
    Dialog(WindowObject* parent, ULONG resourceId);
    // The controls a dialog makes in its constructor free themselves with their windows. When
    // the dialog's own window could not be made they never got one, and go with the dialog.
    ~Dialog() override;

    // Overridden operations, in slot order.
    bool create() override;
    void closeWindow() override;
    LONG windowId() const override;
    PCSZ className() const override;
    void setupWindow() override;

    // The operations Dialog adds, in slot order.
    // Runs the dialog modally and answers its result: DID_OK, DID_CANCEL, what a derived dialog
    // gave endDialog, or DID_ERROR: reported as error 300 when no window could be made, not
    // reported when the window was destroyed without the dialog being dismissed.
    virtual ULONG execute();
    // Ends the dialog and destroys its window, which frees the dialog; a modeless dialog has no
    // one to answer, so the result is dropped. Asked while the dialog checks whether it may close,
    // the end waits until the check has returned, and the first end asked for is the one made.
    virtual void endDialog(ULONG result);
    // A scroll bar's message goes to the scroll bar's own object by scroll command, or, when it
    // has none, to the dialog by the scroll bar's identifier.
    virtual void dispatchScroll(Message& message);

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

    HMODULE resourceModule() const { return resourceModule_; }
    ULONG resourceId() const { return resourceId_; }
    bool isModal() const { return isModal_; }
    // A dialog lacking one of the controls it made is freed again by makeObject and answered as
    // none: its set-up may rely on every one of them.
    bool partsMade() const { return !controlMissing_; }

  protected:
    // Makes one of the dialog's controls in the derived dialog's constructor.
    template <typename Control, typename... Arguments>
    Control* makeControl(Arguments&&... arguments);

    // A derived dialog with an OK of its own stores its results and then calls this one, so that
    // asking canClose, the transfer and the ending stay in one place.
    void cmOk(Message& message);

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void cmCancel(Message& message);
    void wmClose(Message& message);
    void wmInitDlg(Message& message);
    void wmScroll(Message& message);

    void placeCentred();
    bool closeCheckAgrees();

    HMODULE resourceModule_ = 0;
    ULONG resourceId_;
    PVOID creationParameter_;
    bool isModal_ = false;
    // The canClose checks in progress, and the end asked for while one of them runs.
    int closeChecksRunning_ = 0;
    std::optional<ULONG> putOffEnd_;
    bool controlMissing_ = false;
};

// Runs the dialog modally through the application and answers its result (DID_ERROR without an
// application). A dialog that got no window is freed, so the caller is done with it either way.
ULONG execDialogOrFree(Dialog* dialog);

template <typename Control, typename... Arguments>
Control* Dialog::makeControl(Arguments&&... arguments) {
    auto* control = makeObject<Control>(this, std::forward<Arguments>(arguments)...);
    if (control == nullptr) controlMissing_ = true;
    return control;
}
