// The dialog a print job shows while its print thread prints: it names the job, the printer and
// its port, and offers Cancel. Cancel only asks the job to stop before its next page; the dialog
// stays up until the print thread has finished and ends it.
#pragma once

#include "framework/Dialog.h"

class PrintProgressDialog : public Dialog {
  public:
    static constexpr ULONG templateId = 3851;
    // Sent by the print thread when the job is over; the dialog then ends as OK ends a dialog.
    static constexpr ULONG jobEndedMessage = WM_USER + 0x200;

    PrintProgressDialog(WindowObject* parent, PCSZ title, PCSZ device, PCSZ port);

    // Overridden operations, in slot order.
    void setupWindow() override;

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void cmCancel(Message& message);
    void wmJobEnded(Message& message);
};
