#include "framework/CheckBox.h"

#include <cstring>

#include "pm/pmctls.h"

constinit const DispatchTable::Entry CheckBox::dispatchEntries[] = {
    handler<&CheckBox::bnClicked>(notificationIndex(BN_CLICKED)),
};
constinit DispatchTable CheckBox::classDispatchTable{&Control::classDispatchTable,
                                                     CheckBox::dispatchEntries};

CheckBox::CheckBox(WindowObject* parent, ULONG identifier) : Control(parent, identifier) {}

PCSZ CheckBox::className() const {
    return WC_BUTTON;
}

// The record's field may sit at any byte, so it is copied rather than addressed.
ULONG CheckBox::transfer(BYTE* position, ULONG direction) {
    USHORT state = 0;
    if (direction == transferFromControls) {
        state = getCheck();
        std::memcpy(position, &state, sizeof state);
    } else if (direction == transferToControls) {
        std::memcpy(&state, position, sizeof state);
        setCheck(state);
    }
    return sizeof state;
}

void CheckBox::toggle() {
    setCheck(getCheck() == 0 ? 1 : 0);
}

USHORT CheckBox::getCheck() {
    return SHORT1FROMMR(WinSendMsg(handle_, BM_QUERYCHECK, nullptr, nullptr));
}

USHORT CheckBox::setCheck(USHORT state) {
    return SHORT1FROMMR(WinSendMsg(handle_, BM_SETCHECK, MPFROMSHORT(state), nullptr));
}

USHORT CheckBox::check() {
    return setCheck(1);
}

// The dialog decides what a click means; the button's own processing comes first.
void CheckBox::bnClicked(Message& message) {
    defaultWindowProc(message);
    defaultNotification(message);
}
