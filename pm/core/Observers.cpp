#include "pm/core/Observers.h"

namespace pm::core {

namespace {

MessageObserver& observer() {
    static MessageObserver instance;
    return instance;
}

IdleHook& idleHook() {
    static IdleHook instance;
    return instance;
}

}  // namespace

void setMessageObserver(MessageObserver o) { observer() = std::move(o); }

void setIdleHook(IdleHook hook) { idleHook() = std::move(hook); }

void observeDelivery(const DeliveredMessage& message) {
    if (observer()) observer()(message);
}

bool runIdleHook() { return idleHook() && idleHook()(); }

}  // namespace pm::core
