// The keys under which handlers are listed in dispatch tables. The sums are formed on 32 bits
// and never masked: the frame client's identifier 0x8008 gives 0x10008. The ranges overlap for
// large identifiers, and the tool bar relies on that: a button whose identifier is its command
// plus 0x2000 has the same child index as the command's index.
#pragma once

#include "pm/pmdef.h"

using DispatchIndex = ULONG;

// A window message, offered to the object of the window that received it.
constexpr DispatchIndex messageIndex(ULONG msg) {
    return msg;
}
// A notification or push-button command from the child with this identifier, offered to its
// owner.
constexpr DispatchIndex childIndex(ULONG identifier) {
    return 0x8000 + identifier;
}
// A notification with this code, offered to the control's own object.
constexpr DispatchIndex notificationIndex(ULONG code) {
    return 0x9000 + code;
}
// A menu or accelerator command, offered to the focus object and then its parents.
constexpr DispatchIndex commandIndex(ULONG command) {
    return 0xA000 + command;
}
