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

// A push button's command also reaches the control that has the focus as a click, so only the
// button's own notification chooses the range. That comes before the button's processing, which
// passes the message on to the dialog: a command that ends the dialog frees this button with it.
void PrintRangeButton::bnClicked(Message& message) {
    if (isOwnClick(message)) applyToRange();
    RadioButton::bnClicked(message);
}

bool PrintRangeButton::isOwnClick(const Message& message) const {
    return message.msg == WM_CONTROL && SHORT1FROMMP(message.param1) == USHORT(windowId());
}
