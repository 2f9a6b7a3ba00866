/*
 * Ties a dialog's state to its window and finds the live dialogs again by walking the window tree.
 * attachTo numbers each state as it is made; liveDialogs walks both root windows, keeps the
 * windows that have a state and sorts them by that number.
 */
#include "pm/dialogs/DialogState.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "pm/core/WindowStates.h"

namespace pm::dialogs {

namespace {

// Dialogs sit anywhere in the window tree, under the desktop or the object window.
void collectDialogs(HWND parent, std::vector<std::pair<uint64_t, HWND>>& dialogs) {
    HENUM children = WinBeginEnumWindows(parent);
    while (HWND child = WinGetNextWindow(children)) {
        if (auto state = DialogState::of(child)) dialogs.emplace_back(state->age, child);
        collectDialogs(child, dialogs);
    }
    WinEndEnumWindows(children);
}

}  // namespace

std::shared_ptr<DialogState> DialogState::attachTo(HWND dialog, bool isMessageBox) {
    static std::atomic<uint64_t> made{0};
    auto state = std::make_shared<DialogState>();
    state->isMessageBox = isMessageBox;
    // The counter is atomic, so threads making dialogs at the same time still get different ages;
    // the first is 1.
    state->age = ++made;
    core::WindowStates::attach(dialog, state);
    return state;
}

std::shared_ptr<DialogState> DialogState::of(HWND dialog) {
    return core::WindowStates::find<DialogState>(dialog);
}

std::vector<HWND> DialogState::liveDialogs() {
    std::vector<std::pair<uint64_t, HWND>> dialogs;
    for (HWND root : {HWND_DESKTOP, HWND_OBJECT}) collectDialogs(root, dialogs);
    // Pairs compare by age first, so the walk's order has no say.
    std::sort(dialogs.begin(), dialogs.end());
    std::vector<HWND> oldestFirst;
    for (const auto& dialog : dialogs) oldestFirst.push_back(dialog.second);
    return oldestFirst;
}

}  // namespace pm::dialogs
