// A choice of the print dialog's print range: "All" and "Selection" disable the page range's
// fields and labels, "Pages" enables them and puts the focus on the first page's field.
#pragma once

#include <vector>

#include "framework/RadioButton.h"

class PrintRangeButton : public RadioButton {
  public:
    // The range controls are the dialog's list, From field first; the dialog outlives the button.
    PrintRangeButton(WindowObject* parent, ULONG identifier,
                     const std::vector<WindowObject*>& rangeControls, bool enablesRange);

    // What a click on the button does to the range controls, for a choice made without a click.
    void applyToRange();

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void bnClicked(Message& message);
    bool isOwnClick(const Message& message) const;

    const std::vector<WindowObject*>& rangeControls_;
    bool enablesRange_;
};
