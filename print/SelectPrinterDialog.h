// The "Select Printer" dialog: every printer of the system profile by device and port, the
// printer in use selected. OK takes the selected printer, Setup takes it and shows its driver's
// job properties, and Cancel (or closing the dialog) puts back the printer and the job
// properties that were in force when the dialog opened.
#pragma once

#include <vector>

#include "framework/Dialog.h"
#include "framework/HeapText.h"
#include "framework/StringList.h"

class ListBox;
class Printer;

class SelectPrinterDialog : public Dialog {
  public:
    static constexpr ULONG templateId = 3849;
    static constexpr ULONG listId = 100;
    static constexpr ULONG setupId = 101;

    SelectPrinterDialog(WindowObject* parent, ULONG templateIdentifier, Printer* printer);

    // Overridden operations, in slot order.
    void closeWindow() override;
    void setupWindow() override;

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void cmOk(Message& message);
    void cmCancel(Message& message);
    void cmSetup(Message& message);
    void listNotification(Message& message);

    void fillList();
    void addPrinter(PCSZ name);
    void applyChoice();
    void setupChosenPrinter();
    void restorePrinter();

    Printer* printer_;
    ListBox* listBox_;
    // The printers' names in the order of the list's entries.
    StringList printerNames_;
    HeapText rememberedName_;
    std::vector<BYTE> rememberedJobData_;
};
