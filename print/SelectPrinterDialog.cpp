#include "print/SelectPrinterDialog.h"

#include <cstring>

#include "framework/FormatText.h"
#include "framework/ListBox.h"
#include "framework/WindowProcedure.h"
#include "pm/pmdlg.h"
#include "pm/pmprf.h"
#include "print/Printer.h"

constinit const DispatchTable::Entry SelectPrinterDialog::dispatchEntries[] = {
    handler<&SelectPrinterDialog::cmOk>(childIndex(DID_OK)),
    handler<&SelectPrinterDialog::cmCancel>(childIndex(DID_CANCEL)),
    handler<&SelectPrinterDialog::cmSetup>(childIndex(SelectPrinterDialog::setupId)),
    handler<&SelectPrinterDialog::listNotification>(childIndex(SelectPrinterDialog::listId)),
};
constinit DispatchTable SelectPrinterDialog::classDispatchTable{
    &Dialog::classDispatchTable, SelectPrinterDialog::dispatchEntries};

namespace {

constexpr PCSZ printersApp = "PM_SPOOLER_PRINTER";
// "device (port)" with at most 40 characters of each.
constexpr PCSZ entryFormat = "%.40s (%.40s)";
constexpr LONG entryCapacity = 104;

// The names of every printer in the profile, each zero-terminated, the list ended by an empty
// name; an empty list when the profile has none.
std::vector<char> printerNameList() {
    ULONG size = 0;
    if (!PrfQueryProfileSize(HINI_PROFILE, printersApp, nullptr, &size) || size == 0) return {};
    std::vector<char> names(size + 1, '\0');
    PrfQueryProfileString(HINI_PROFILE, printersApp, nullptr, nullptr, names.data(), size);
    return names;
}

}  // namespace

SelectPrinterDialog::SelectPrinterDialog(WindowObject* parent, ULONG templateIdentifier,
                                         Printer* printer)
    : Dialog(parent, templateIdentifier),
      printer_(printer),
      listBox_(makeControl<ListBox>(listId)),
      rememberedName_(printer->name()),
      rememberedJobData_(printer->jobData()) {}

void SelectPrinterDialog::setupWindow() {
    Dialog::setupWindow();
    if (listBox_ == nullptr) return;
    listBox_->focus();
    fillList();
}

void SelectPrinterDialog::fillList() {
    const std::vector<char> names = printerNameList();
    for (std::size_t at = 0; at < names.size() && names[at] != '\0';
         at += std::strlen(&names[at]) + 1)
        addPrinter(&names[at]);
}

// A printer whose description cannot be read is not offered.
void SelectPrinterDialog::addPrinter(PCSZ name) {
    const std::unique_ptr<Printer::Description> description = Printer::readDescription(name);
    if (!description || printerNames_.add(name) < 0) return;
    char entry[entryCapacity];
    formatText(entry, entryFormat, {description->device.c_str(), description->port.c_str()});
    const SHORT index = listBox_->addString(entry);
    if (rememberedName_.equals(name)) listBox_->selectIndex(index);
}

// Choosing the printer in use again keeps its job properties; another printer starts without.
void SelectPrinterDialog::applyChoice() {
    const SHORT selected = listBox_ != nullptr ? listBox_->selectedIndex() : LIT_NONE;
    PCSZ chosen = selected >= 0 ? printerNames_.at(selected) : nullptr;
    if (chosen == nullptr) return;
    PCSZ current = printer_->name();
    if (current == nullptr || std::strcmp(chosen, current) != 0) printer_->setPrinter(chosen);
}

void SelectPrinterDialog::setupChosenPrinter() {
    applyChoice();
    printer_->setupJob();
}

void SelectPrinterDialog::restorePrinter() {
    printer_->setPrinter(rememberedName_.get());
    printer_->restoreJobData(rememberedJobData_);
}

// Closing the dialog answers Cancel, and so it undoes what Setup changed just as Cancel does.
void SelectPrinterDialog::closeWindow() {
    restorePrinter();
    Dialog::closeWindow();
}

// ---- Handlers --------------------------------------------------------------------------------

void SelectPrinterDialog::cmOk(Message& message) {
    applyChoice();
    Dialog::cmOk(message);
}

void SelectPrinterDialog::cmCancel(Message& /*message*/) {
    restorePrinter();
    endDialog(DID_CANCEL);
}

void SelectPrinterDialog::cmSetup(Message& /*message*/) {
    setupChosenPrinter();
}

void SelectPrinterDialog::listNotification(Message& message) {
    if (SHORT2FROMMP(message.param1) == LN_ENTER) setupChosenPrinter();
}
