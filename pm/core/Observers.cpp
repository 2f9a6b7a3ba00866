#include "pm/core/Observers.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "pm/core/MessageTrace.h"

namespace pm::core {

namespace {

// A trace asked for in the environment listens from the first report on, for the whole run.
std::vector<Observer*> observersFromEnvironment() {
    static MessageTrace trace(
        MessageTrace::categoriesFrom(std::getenv("QUORVANE_TRACE"), std::cerr), std::cerr);
    if (trace.categories() == 0) return {};
    return {&trace};
}

std::vector<Observer*>& list() {
    static std::vector<Observer*> instance = observersFromEnvironment();
    return instance;
}

IdleHook& idleHook() {
    static IdleHook instance;
    return instance;
}

}  // namespace

void addObserver(Observer* observer) {
    list().push_back(observer);
}

void removeObserver(Observer* observer) {
    std::erase(list(), observer);
}

const std::vector<Observer*>& observers() {
    return list();
}

void setIdleHook(IdleHook hook) {
    idleHook() = std::move(hook);
}

bool runIdleHook() {
    return idleHook() && idleHook()();
}

}  // namespace pm::core
