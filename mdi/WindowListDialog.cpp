/*
 * Lists the client's MDI children in the order the client enumerates them, so that a row's index
 * also serves as the child's index in the client. Setup fills the list and sets the title; OK, or
 * Enter in the list, turns the selected index back into a child and focuses it.
 */
#include "mdi/WindowListDialog.h"

#include <string>

#include "app/Application.h"
#include "framework/ListBox.h"
#include "mdi/MdiClient.h"
#include "pm/pmdlg.h"

constinit const DispatchTable::Entry WindowListDialog::dispatchEntries[] = {
    handler<&WindowListDialog::cmOk>(childIndex(DID_OK)),
    handler<&WindowListDialog::listNotification>(childIndex(WindowListDialog::listId)),
};
constinit DispatchTable WindowListDialog::classDispatchTable{&Dialog::classDispatchTable,
                                                             WindowListDialog::dispatchEntries};

namespace {

constexpr ULONG windowsString = 1001;
constexpr LONG windowsCapacity = 51;

}  // namespace

WindowListDialog::WindowListDialog(WindowObject* parent, ULONG templateIdentifier,
                                   MdiClient* client, FrameWindow* activeChild)
    : Dialog(parent, templateIdentifier),
      listBox_(makeControl<ListBox>(listId)),
      client_(client),
      activeChild_(activeChild) {}

void WindowListDialog::setupWindow() {
    Dialog::setupWindow();
    fillList();
    showFrameTitle();
    if (listBox_ != nullptr) listBox_->focus();
}

void WindowListDialog::fillList() {
    if (listBox_ == nullptr || client_ == nullptr) return;
    SHORT index = 0;
    client_->forEachMdiChild([&](FrameWindow* child) {
        // A child without a title still gets a row, an empty one: leaving it out would shift the
        // later rows against the client's order.
        PCSZ title = child->attributes().text.get();
        listBox_->addString(title != nullptr ? title : "");
        if (child == activeChild_) listBox_->selectIndex(index);
        ++index;
    });
}

// "Quorvane Windows" for a main window titled "Quorvane".
void WindowListDialog::showFrameTitle() {
    auto* frame = client_ != nullptr ? dynamic_cast<Window*>(client_->parent()) : nullptr;
    if (frame == nullptr || frame->attributes().text.empty() || theApplication == nullptr) return;
    char windows[windowsCapacity] = {};
    theApplication->loadString(windowsString, windows, windowsCapacity);
    // Nothing is put between the two parts, so the loaded string has to bring its own leading
    // blank.
    std::string title = std::string(frame->attributes().text.get()) + windows;
    WinSetWindowText(handle_, title.c_str());
}

void WindowListDialog::cmOk(Message& message) {
    // LIT_NONE is negative, so the test for selected >= 0 covers both a missing list and a list
    // without a selection.
    SHORT selected = listBox_ != nullptr ? listBox_->selectedIndex() : LIT_NONE;
    FrameWindow* child =
        selected >= 0 && client_ != nullptr ? client_->mdiChildAt(selected) : nullptr;
    if (child != nullptr) child->focus();
    Dialog::cmOk(message);
}

void WindowListDialog::listNotification(Message& message) {
    // A WM_CONTROL message carries the notification code in the high word of its first parameter.
    if (SHORT2FROMMP(message.param1) == LN_ENTER) cmOk(message);
}
