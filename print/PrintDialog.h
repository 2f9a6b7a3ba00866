// The "Print" dialog: what to print (all pages, the selected text or a range of pages), how many
// copies, and the printer driver's job properties through Setup. It shows and fills the print
// job's options record; the job acts on it only when the dialog ends with OK.
#pragma once

#include <vector>

#include "framework/Dialog.h"
#include "print/PrintOptions.h"

class CheckBox;
class EntryField;
class PrintRangeButton;
class Printer;
class StaticText;

class PrintDialog : public Dialog {
  public:
    static constexpr ULONG templateId = 3850;
    static constexpr ULONG setupId = 101;
    static constexpr ULONG printerTextId = 102;
    static constexpr ULONG allId = 103;
    static constexpr ULONG selectionId = 104;
    static constexpr ULONG pagesId = 105;
    static constexpr ULONG fromLabelId = 106;
    static constexpr ULONG fromId = 107;
    static constexpr ULONG toLabelId = 108;
    static constexpr ULONG toId = 109;
    static constexpr ULONG copiesId = 111;
    static constexpr ULONG collateId = 112;

    static constexpr LONG maximumCopies = 999;
    static constexpr LONG copiesTextLimit = 4;

    // A page count of 0 stands for a count not known.
    PrintDialog(WindowObject* parent, ULONG templateIdentifier, LONG pageCount, Printer* printer,
                bool hasSelection, PrintOptions* options);

    // Overridden operations, in slot order.
    void setupWindow() override;
    // Fills the controls from the options record (transferToControls) or the record from the
    // controls (transferFromControls).
    void transferData(ULONG direction) override;

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void cmSetup(Message& message);

    EntryField* makePageField(ULONG identifier);
    void showPrinter();
    void fillControls();
    void readControls();

    Printer* printer_;
    PrintOptions* options_;
    LONG pageCount_;
    bool hasSelection_;
    // From, To, "From:" and "To:", in that order: what the range buttons enable and disable.
    std::vector<WindowObject*> rangeControls_;
    StaticText* printerText_;
    PrintRangeButton* all_;
    PrintRangeButton* selection_;
    PrintRangeButton* pages_;
    EntryField* from_;
    EntryField* to_;
    EntryField* copies_;
    CheckBox* collate_;
};
