/*
 * Maps dialog windows to their states under one mutex, with a second list that keeps the order in
 * which they were added. Both must change together. Records of dead windows are dropped as calls
 * come across them.
 */
#include "pm/dialogs/DialogRegistry.h"

#include <algorithm>

namespace pm::dialogs {

DialogRegistry& DialogRegistry::instance() {
    static DialogRegistry registry;
    return registry;
}

void DialogRegistry::add(HWND dialog, std::shared_ptr<DialogState> state) {
    std::lock_guard lock(mutex_);
    // A dialog procedure need not pass WM_DESTROY on, so records of windows that died without
    // saying so are dropped here.
    forgetDeadWindows();
    states_[dialog] = std::move(state);
    order_.push_back(dialog);
}

std::shared_ptr<DialogState> DialogRegistry::find(HWND dialog) {
    std::lock_guard lock(mutex_);
    auto it = states_.find(dialog);
    if (it == states_.end()) return nullptr;
    if (!WinIsWindow(0, dialog)) {
        states_.erase(it);
        std::erase(order_, dialog);
        return nullptr;
    }
    return it->second;
}

void DialogRegistry::remove(HWND dialog) {
    std::lock_guard lock(mutex_);
    states_.erase(dialog);
    std::erase(order_, dialog);
}

// Returns a copy, so the caller can walk it without the lock.
std::vector<HWND> DialogRegistry::dialogs() {
    std::lock_guard lock(mutex_);
    forgetDeadWindows();
    return order_;
}

// The caller must hold the mutex. Erasing the state inside the predicate clears both containers in
// one pass.
void DialogRegistry::forgetDeadWindows() {
    std::erase_if(order_, [this](HWND hwnd) {
        if (WinIsWindow(0, hwnd)) return false;
        states_.erase(hwnd);
        return true;
    });
}

}  // namespace pm::dialogs
