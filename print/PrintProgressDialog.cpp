#include "print/PrintProgressDialog.h"

#include "framework/WindowProcedure.h"
#include "pm/pmdlg.h"
#include "print/FormatStatic.h"
#include "print/PrintJob.h"

constinit const DispatchTable::Entry PrintProgressDialog::dispatchEntries[] = {
    handler<&PrintProgressDialog::cmCancel>(childIndex(DID_CANCEL)),
    handler<&PrintProgressDialog::wmJobEnded>(messageIndex(jobEndedMessage)),
};
constinit DispatchTable PrintProgressDialog::classDispatchTable{
    &Dialog::classDispatchTable, PrintProgressDialog::dispatchEntries};

namespace {

constexpr ULONG titleId = 101;
constexpr ULONG deviceId = 102;
constexpr ULONG portId = 103;

}  // namespace

PrintProgressDialog::PrintProgressDialog(WindowObject* parent, PCSZ title, PCSZ device, PCSZ port)
    : Dialog(parent, templateId) {
    makeControl<FormatStatic>(titleId, title);
    makeControl<FormatStatic>(deviceId, device);
    makeControl<FormatStatic>(portId, port);
}

// A job that finished before this window existed had no dialog to end: the dialog ends itself
// as soon as its loop runs, right after it has been shown.
void PrintProgressDialog::setupWindow() {
    Dialog::setupWindow();
    if (PrintJob::progressDialogShown(handle_)) WinPostMsg(handle_, jobEndedMessage, 0, 0);
}

void PrintProgressDialog::cmCancel(Message& /*message*/) {
    PrintJob::requestAbort();
}

void PrintProgressDialog::wmJobEnded(Message& message) {
    cmOk(message);
}
