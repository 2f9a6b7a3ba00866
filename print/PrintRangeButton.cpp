#include "print/PrintRangeButton.h"

#include "pm/pmctls.h"

constinit const DispatchTable::Entry PrintRangeButton::dispatchEntries[] = {
    handler<&PrintRangeButton::bnClicked>(notificationIndex(BN_CLICKED)),
};
constinit DispatchTable PrintRangeButton::classDispatchTable{&RadioButton::classDispatchTable,
                                                             PrintRangeButton::dispatchEntries};

PrintRangeButton::PrintRangeButton(WindowObject* parent, ULONG identifier,
                                   const std::vector<WindowObject*>& rangeControls,
                                   bool enablesRange)
    : RadioButton(parent, identifier), rangeControls_(rangeControls), enablesRange_(enablesRange) {}

void PrintRangeButton::applyToRange() {
    for (WindowObject* control : rangeControls_) {
        if (enablesRange_) {
            control->enableWindow();
        } else {
            control->disableWindow();
        }
    }
    if (enablesRange_ && !rangeControls_.empty()) rangeControls_.front()->focus();
}

void PrintRangeButton::bnClicked(Message& message) {
    RadioButton::bnClicked(message);
    applyToRange();
}
