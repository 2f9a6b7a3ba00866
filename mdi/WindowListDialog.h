// The dialog behind "More...": every MDI child by title, the active one selected; OK (or Enter
// in the list) brings the selected child forward.
#pragma once

#include "framework/Dialog.h"

class FrameWindow;
class ListBox;
class MdiClient;

class WindowListDialog : public Dialog {
  public:
    // The "MDI Windows" template and its list.
    static constexpr ULONG templateId = 3843;
    static constexpr ULONG listId = 100;

    WindowListDialog(WindowObject* parent, ULONG templateIdentifier, MdiClient* client,
                     FrameWindow* activeChild);

    // Overridden operations, in slot order.
    void setupWindow() override;

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void cmOk(Message& message);
    void listNotification(Message& message);

    void fillList();
    void showFrameTitle();

    ListBox* listBox_;
    MdiClient* client_;
    FrameWindow* activeChild_;
};
