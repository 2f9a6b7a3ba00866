/*
 * Runs the print dialog: it shows the printer and the job's options, and writes the user's choices
 * back into the caller's PrintOptions. The constructor makes the controls and sets limits on the
 * number fields, and setupWindow fills in the printer's text. After that transferData carries
 * values between options_ and the controls, one way or the other by its direction. Printer and
 * options are held as plain pointers, so both must stay valid while the dialog uses them.
 */
#include "print/PrintDialog.h"

#include <cstdlib>

#include "framework/CheckBox.h"
#include "framework/EntryField.h"
#include "framework/FormatText.h"
#include "framework/RangeValidator.h"
#include "framework/StaticText.h"
#include "framework/WindowProcedure.h"
#include "print/PrintRangeButton.h"
#include "print/Printer.h"

// Both tables are constant-initialised, so taking the address of Dialog's table does not depend on
// the order in which static objects are constructed.
constinit const DispatchTable::Entry PrintDialog::dispatchEntries[] = {
    handler<&PrintDialog::cmSetup>(childIndex(PrintDialog::setupId)),
};
constinit DispatchTable PrintDialog::classDispatchTable{&Dialog::classDispatchTable,
                                                        PrintDialog::dispatchEntries};

namespace {

constexpr PCSZ printerFormat = "%.40s (%.40s)";
// The format gives at most 40 + 2 + 40 + 1 = 83 characters, which fits with the terminator. The
// control's text limit is the same constant.
constexpr LONG printerTextCapacity = 104;
// A page count not known allows every page number there can be.
constexpr LONG largestPage = 2147483647;
// Room for "2147483647" and its terminator: the most of a number field that is read.
constexpr LONG numberCapacity = 11;
constexpr USHORT checked = 1;

LONG digitsOf(LONG number) {
    LONG digits = 1;
    for (; number >= 10; number /= 10) ++digits;
    return digits;
}

// Text without a leading number, an empty field included, reads as 0; digits followed by other
// characters count up to the first of those.
LONG numberIn(EntryField& field) {
    char text[numberCapacity] = {};
    field.getText(text, numberCapacity);
    return LONG(std::strtol(text, nullptr, 10));
}

// One more than numberCapacity, so that "-2147483648" fits with its terminator.
void showNumber(EntryField& field, LONG number) {
    char text[numberCapacity + 1];
    formatText(text, "%d", {number});
    field.setText(text);
}

}  // namespace

PrintDialog::PrintDialog(WindowObject* parent, ULONG templateIdentifier, LONG pageCount,
                         Printer* printer, bool hasSelection, PrintOptions* options)
    : Dialog(parent, templateIdentifier),
      printer_(printer),
      options_(options),
      pageCount_(pageCount),
      hasSelection_(hasSelection),
      printerText_(makeControl<StaticText>(printerTextId, printerTextCapacity)),
      all_(makeControl<PrintRangeButton>(allId, rangeControls_, false)),
      selection_(makeControl<PrintRangeButton>(selectionId, rangeControls_, false)),
      pages_(makeControl<PrintRangeButton>(pagesId, rangeControls_, true)),
      from_(makePageField(fromId)),
      to_(makePageField(toId)),
      copies_(makeControl<EntryField>(copiesId, copiesTextLimit)),
      collate_(makeControl<CheckBox>(collateId)) {
    // Filled in the body because from_ and to_ must exist first.
    rangeControls_ = {from_, to_, makeControl<StaticText>(fromLabelId, 0),
                      makeControl<StaticText>(toLabelId, 0)};
    if (copies_ != nullptr) copies_->setValidator(RangeValidator::create(0, 1, maximumCopies));
}

// The validators have no owner window: their messages belong to no dialog. The text limit
// leaves room for a sign before the largest page number.
EntryField* PrintDialog::makePageField(ULONG identifier) {
    // Runs during member initialisation, so pageCount_ must be initialised before from_ and to_.
    // With 250 pages the limit is 4 characters and the range 1 to 250; with a count of 0 the limit
    // is 11.
    const LONG lastPage = pageCount_ > 0 ? pageCount_ : largestPage;
    auto* field = makeControl<EntryField>(identifier, digitsOf(lastPage) + 1);
    if (field != nullptr) field->setValidator(RangeValidator::create(0, 1, lastPage));
    return field;
}

void PrintDialog::setupWindow() {
    Dialog::setupWindow();
    showPrinter();
}

void PrintDialog::showPrinter() {
    char text[printerTextCapacity];
    formatText(text, printerFormat, {printer_->device(), printer_->port()});
    printerText_->setText(text);
}

void PrintDialog::transferData(ULONG direction) {
    if (direction == transferToControls) fillControls();
    if (direction == transferFromControls) readControls();
}

// The printer driver collates, or not, as its job properties say: the box only shows it.
void PrintDialog::fillControls() {
    collate_->setCheck(USHORT(options_->collate));
    collate_->disableWindow();
    showNumber(*copies_, options_->copies);
    // "All" is the choice at every fill, whatever selectionOnly holds.
    all_->check();
    all_->applyToRange();
    if (!hasSelection_) selection_->disableWindow();
    // A single page leaves no range to choose. A count of 0 means unknown: the range stays
    // available, but its fields are not filled in.
    if (pageCount_ == 1) {
        pages_->disableWindow();
    } else if (pageCount_ != 0) {
        showNumber(*from_, options_->fromPage);
        showNumber(*to_, options_->toPage);
    }
}

// With "All" chosen the pages keep the job's defaults.
void PrintDialog::readControls() {
    options_->collate = collate_->getCheck();
    options_->copies = numberIn(*copies_);
    // A selection print returns early and leaves fromPage and toPage as they were.
    if (selection_->getCheck() == checked) {
        options_->selectionOnly = 1;
        return;
    }
    options_->selectionOnly = 0;
    if (pages_->getCheck() != checked) return;
    options_->fromPage = numberIn(*from_);
    options_->toPage = numberIn(*to_);
}

void PrintDialog::cmSetup(Message& /*message*/) {
    printer_->setupJob();
}
