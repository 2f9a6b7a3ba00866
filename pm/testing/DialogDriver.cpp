/*
 * Answers dialogs through window handles that callers pass back in, asking the window system
 * afresh on each call instead of caching. A test usually takes a handle from activeDialog, reads
 * its texts, then presses a button; both press overloads find the button their own way and end in
 * pressButton. The one state kept is shown_, filled by the observer that lives as long as the
 * driver.
 */
#include "pm/testing/DialogDriver.h"

#include <algorithm>

#include "pm/controls/MnemonicText.h"
#include "pm/dialogs/DialogItems.h"
#include "pm/dialogs/DialogState.h"
#include "pm/dialogs/WindowText.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"
#include "pm/pmframe.h"

namespace pm::testing {

namespace {

std::string shownText(const std::string& marked) {
    return controls::MnemonicText(marked).shown();
}

}  // namespace

DialogDriver::DialogDriver() {
    // The callback holds this, so the destructor has to take it out before shown_ goes away.
    dialogs::MessageBox::setObserver(
        [this](const dialogs::ShownMessageBox& box) { shown_.push_back(box); });
}

DialogDriver::~DialogDriver() {
    dialogs::MessageBox::setObserver(nullptr);
}

HWND DialogDriver::activeDialog() const {
    std::vector<HWND> all = dialogs::DialogState::liveDialogs();
    HWND active = WinQueryActiveWindow(HWND_DESKTOP);
    // The active window may be an ordinary frame, so it counts just when it is also a live dialog
    // and visible.
    if (std::find(all.begin(), all.end(), active) != all.end() && WinIsWindowVisible(active))
        return active;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (WinIsWindowVisible(*it)) return *it;
    }
    return 0;
}

bool DialogDriver::isMessageBox(HWND dialog) const {
    return dialogs::MessageBox::of(dialog) != nullptr;
}

// The title bar shows the caption; a dialog without one keeps it as its window text.
std::string DialogDriver::caption(HWND dialog) const {
    HWND title = WinWindowFromID(dialog, FID_TITLEBAR);
    return dialogs::windowText(title ? title : dialog);
}

std::string DialogDriver::messageText(HWND dialog) const {
    const dialogs::MessageBox* box = dialogs::MessageBox::of(dialog);
    return box ? box->text() : std::string();
}

std::vector<std::string> DialogDriver::buttonTexts(HWND dialog) const {
    std::vector<std::string> texts;
    if (!WinIsWindow(0, dialog)) return texts;
    dialogs::DialogItems items(dialog);
    for (const dialogs::DialogItem& item : items.all()) {
        if (item.isPushButton()) texts.push_back(shownText(item.text()));
    }
    return texts;
}

HWND DialogDriver::control(HWND dialog, USHORT id) const {
    return WinIsWindow(0, dialog) ? WinWindowFromID(dialog, id) : 0;
}

std::string DialogDriver::controlText(HWND dialog, USHORT id) const {
    HWND hwnd = control(dialog, id);
    return hwnd ? dialogs::windowText(hwnd) : std::string();
}

bool DialogDriver::setControlText(HWND dialog, USHORT id, std::string_view text) const {
    // A string_view need not end in a null character, which c_str() supplies.
    std::string copy(text);
    return WinIsWindow(0, dialog) && WinSetDlgItemText(dialog, id, copy.c_str());
}

bool DialogDriver::press(HWND dialog, USHORT id) const {
    return pressButton(control(dialog, id));
}

bool DialogDriver::press(HWND dialog, std::string_view text) const {
    if (!WinIsWindow(0, dialog)) return false;
    dialogs::DialogItems items(dialog);
    for (const dialogs::DialogItem& item : items.all()) {
        // The first button with this text decides: if it is hidden or disabled, the result is
        // false and later buttons with the same text are not tried.
        if (item.isButton() && shownText(item.text()) == text) return pressButton(item.hwnd());
    }
    return false;
}

bool DialogDriver::pressButton(HWND button) const {
    if (!button || !dialogs::DialogItem(button).isButton() || !WinIsWindowVisible(button) ||
        !WinIsWindowEnabled(button)) {
        return false;
    }
    // Sent, not posted, so the button's procedure has handled the click before this returns.
    WinSendMsg(button, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
    return true;
}

}  // namespace pm::testing
