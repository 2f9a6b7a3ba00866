// Places where tests watch the window system at work: every call of a window procedure, and
// every moment a message loop finds nothing to do.
#pragma once

#include <functional>

#include "pm/pmwin.h"

namespace pm::core {

enum class Delivery { Sent, Posted };

struct DeliveredMessage {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    Delivery how;
};

using MessageObserver = std::function<void(const DeliveredMessage&)>;
// Answers true when it did something, so that the loop looks again before it sleeps.
using IdleHook = std::function<bool()>;

// Set these while no other thread delivers messages (at the start and end of a test).
void setMessageObserver(MessageObserver observer);
void setIdleHook(IdleHook hook);

void observeDelivery(const DeliveredMessage& message);
bool runIdleHook();

}  // namespace pm::core
