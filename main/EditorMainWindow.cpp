/*
 * Runs the editor's main window: it makes the tool bar and status bar, opens texts as MDI
 * children, and keeps buttons and menu items in line with what the active text allows. Buttons
 * change as things happen, through calls from the children and through the child count, while the
 * Edit menu is worked out afresh each time it opens. The constructor makes the bars and the
 * printer; buttons and fields follow in setupWindow, after the base class's own setup. A bar, the
 * printer or the menu bar may be null, so each use checks first.
 */
#include "main/EditorMainWindow.h"

#include "bars/StatusBar.h"
#include "bars/ToolBar.h"
#include "framework/Commands.h"
#include "framework/Making.h"
#include "framework/WindowUtilities.h"
#include "main/EditorChild.h"
#include "main/resources/ResourceIds.h"
#include "mdi/MdiClient.h"
#include "pm/pmdlg.h"

// The three menu handlers pass their message on to the base class themselves; the command handlers
// end the message here.
constinit const DispatchTable::Entry EditorMainWindow::dispatchEntries[] = {
    handler<&EditorMainWindow::cmNew>(commandIndex(command::newFile)),
    handler<&EditorMainWindow::cmOpen>(commandIndex(command::open)),
    handler<&EditorMainWindow::wmInitMenu>(messageIndex(WM_INITMENU)),
    handler<&EditorMainWindow::wmMenuSelect>(messageIndex(WM_MENUSELECT)),
    handler<&EditorMainWindow::wmMenuEnd>(messageIndex(WM_MENUEND)),
    handler<&EditorMainWindow::cmPrinterSetup>(commandIndex(command::printerSetup)),
    handler<&EditorMainWindow::cmAbout>(commandIndex(command::about)),
};
constinit DispatchTable EditorMainWindow::classDispatchTable{&MdiFrame::classDispatchTable,
                                                             EditorMainWindow::dispatchEntries};

namespace {

constexpr LONG statusBarHeight = 18;
constexpr LONG statusBarBorder = 2;
constexpr LONG toolBarMargin = 5;
constexpr LONG buttonSize = 26;

constexpr PCSZ aboutText = "Quorvane 1.10\nA multi-document text editor by the Quorvane team";
constexpr PCSZ aboutTitle = "About Quorvane";
constexpr PCSZ programField = "Text Editor";
constexpr PCSZ creditField = "Quorvane 1.10 by the Quorvane team";
constexpr LONG programFieldWidth = 100;
constexpr LONG creditFieldWidth = 300;

struct Button {
    USHORT command;
    PCSZ picture;
    bool joined;
    // False for exactly the commands in textButtons, as no text is open when the buttons are made.
    // A new button that acts on a text needs both.
    bool enabledAtStart;
};
constexpr Button buttons[] = {
    {command::newFile, "#100", false, true}, {command::open, "#101", false, true},
    {command::save, "#102", true, false},    {command::cut, "#103", false, false},
    {command::copy, "#104", true, false},    {command::paste, "#105", true, false},
    {command::undo, "#106", false, false},   {command::print, "#107", false, false},
    {command::about, "#108", false, true},
};
// The buttons that act on a text; the edit buttons among them follow the editor.
constexpr USHORT textButtons[] = {command::save,  command::cut,  command::copy,
                                  command::paste, command::undo, command::print};
// The Edit menu is switched as a whole, so its own items are not listed; initEditMenu sets those
// when the menu opens.
constexpr USHORT textMenuItems[] = {resource::editMenu, command::save, command::saveAs,
                                    command::print};

struct Hint {
    USHORT item;
    PCSZ text;
};
constexpr Hint hints[] = {
    {resource::fileMenu, "File commands"},
    {command::newFile, "Create new editor window"},
    {command::open, "Open a text file"},
    {command::save, "Save the active text"},
    {command::saveAs, "Save the active text under a different name"},
    {command::print, "Print the active text"},
    {command::printerSetup, "Change and setup the active printer"},
    {command::quit, "Quit the Quorvane"},
    {resource::editMenu, "Edit commands"},
    {command::cut, "Remove selected text and insert it into the clipboard"},
    {command::copy, "Copy selected text to the clipboard"},
    {command::paste, "Insert text from clipboard"},
    {command::deleteSelection, "Delete selected text"},
    {command::clear, "Delete the whole text"},
    {command::undo, "Undo the last command"},
    {command::find, "Search for text"},
    {command::replace, "Search for text and replace it"},
    {command::searchAgain, "Search again for the text"},
    {resource::windowMenu, "Window commands"},
    {command::cascade, "Cascade all editor windows"},
    {command::tile, "Tile all editor window"},
    {command::arrangeIcons, "Arrange the icons of the minimized windows"},
    {command::closeAll, "Close all editor windows"},
    {command::minimizeAll, "Minimize all editor windows"},
    {command::maximizeAll, "Maximize all editor windows"},
    {command::restoreAll, "Restore all editor windows"},
    {command::horizontal, "Arrange all editor windows horizontal"},
    {command::vertical, "Arrange all editor windows vertical"},
    {resource::helpMenu, "Help commands"},
    {command::about, "About this application"},
};

// Adding, enabling and disabling must all use the same id, so each goes through this sum and
// callers deal in commands only.
ULONG buttonOf(USHORT command) {
    return command + ToolBar::buttonIdOffset;
}

void setItem(Menu& menu, USHORT item, bool enabled) {
    if (enabled)
        menu.enableItem(item);
    else
        menu.disableItem(item);
}

}  // namespace

EditorMainWindow::EditorMainWindow(WindowObject* parent, PCSZ title) : MdiFrame(parent, title) {
    setFrameFlags(frameFlags() | FCF_ICON);
    setWindowMenuPos(2);
    // The status bar becomes the frame's child before the tool bar.
    statusBar_ = makeObject<StatusBar>(this, statusBarHeight, statusBarBorder);
    toolBar_ = makeObject<ToolBar>(this, ToolBar::top);
    if (toolBar_ != nullptr) {
        toolBar_->hideFrame();
        toolBar_->showSeparators();
        toolBar_->setMargin(toolBarMargin);
    }
    // The printer is held by an owning pointer, while the bars are given this window as their
    // parent. The children borrow the printer for the length of a print.
    printer_.reset(makeObject<Printer>());
    setFlag(autoArrange, true);
}

EditorMainWindow::~EditorMainWindow() = default;

void EditorMainWindow::setupWindow() {
    MdiFrame::setupWindow();
    addButtons();
    if (statusBar_ != nullptr) {
        statusBar_->addField(programFieldWidth, programField);
        statusBar_->addField(creditFieldWidth, creditField);
    }
}

void EditorMainWindow::addButtons() {
    if (toolBar_ == nullptr) return;
    toolBar_->setItemAlignment(ToolBar::alignCentre);
    for (const Button& button : buttons) {
        toolBar_->addButton(buttonOf(button.command), button.picture, buttonSize, buttonSize, true,
                            button.joined);
    }
    // Buttons are switched by id, so this pass waits until they have been added. Save, for
    // example, starts disabled, while New, Open and About stay enabled.
    for (const Button& button : buttons) {
        if (!button.enabledAtStart) enableCommandButton(button.command, false);
    }
}

// The children call this from their editor's notifications. It changes the tool bar only; the menu
// item of the same command is set elsewhere.
void EditorMainWindow::enableCommandButton(USHORT command, bool enabled) {
    if (toolBar_ == nullptr) return;
    if (enabled)
        toolBar_->enableButton(buttonOf(command));
    else
        toolBar_->disableButton(buttonOf(command));
}

// Asks the active child, not the one that called, so a text that finishes loading behind another
// cannot switch Undo for the text in front. Without an active editor Undo goes off.
void EditorMainWindow::followActiveUndo() {
    EditorChild* child = activeEditorChild();
    MultiLineEdit* text = child != nullptr ? child->editor() : nullptr;
    enableCommandButton(command::undo, text != nullptr && text->canUndo());
}

// ---- Children --------------------------------------------------------------------------------

FrameWindow* EditorMainWindow::createChild() {
    return makeObject<EditorChild>(this, nullptr, nullptr);
}

FrameWindow* EditorMainWindow::openFile(PCSZ fileName) {
    return insertEditor(makeObject<EditorChild>(this, nullptr, fileName));
}

// The common end of New, Open and the start files. The lambda borrows the local pointer by
// reference, so it must run before this method returns.
FrameWindow* EditorMainWindow::insertEditor(FrameWindow* child) {
    return windowOrFree(child, [&] { return insertChild(child); });
}

// Only the counts 0 and 1 matter: 0 turns the text commands off, 1 turns them on, and from 2 up
// they stay as they are. A count falling from 2 to 1 turns them on again, so that step must be
// harmless to repeat; it leaves the edit buttons as the editor set them.
void EditorMainWindow::enableWindowMenu(LONG count) {
    MdiFrame::enableWindowMenu(count);
    if (count == 0) setTextCommands(false);
    if (count == 1) setTextCommands(true);
}

// Turned on, only Save and Print follow: the edit buttons wait for the editor's word.
void EditorMainWindow::setTextCommands(bool enabled) {
    if (Menu* menu = menuBar()) {
        for (USHORT item : textMenuItems) setItem(*menu, item, enabled);
    }
    if (enabled) {
        enableCommandButton(command::save, true);
        enableCommandButton(command::print, true);
        return;
    }
    // With no text left, no editor would send the notification that turns its edit buttons off, so
    // they go off here with Save and Print.
    for (USHORT command : textButtons) enableCommandButton(command, false);
}

// ---- Commands --------------------------------------------------------------------------------

void EditorMainWindow::cmNew(Message& /*message*/) {
    insertEditor(createChild());
}

void EditorMainWindow::cmOpen(Message& /*message*/) {
    // The pattern is what the dialog starts from, and the array has the full size that fileDialog
    // may write. After a confirmed dialog it holds the chosen path; after a cancel nothing is
    // opened.
    char name[CCHMAXPATH] = "*.*";
    if (!fileDialog(handle_, name, true)) return;
    openFile(name);
}

void EditorMainWindow::cmPrinterSetup(Message& /*message*/) {
    if (printer_ != nullptr) printer_->setup(this);
}

void EditorMainWindow::cmAbout(Message& /*message*/) {
    WinMessageBox(HWND_DESKTOP, handle_, aboutText, aboutTitle, 0, MB_OK | MB_MOVEABLE);
}

// ---- Menus -----------------------------------------------------------------------------------

void EditorMainWindow::wmInitMenu(Message& message) {
    // The base class acts first, so the item states set below are the ones that stand when the
    // Edit menu appears.
    dispatchToBase(classDispatchTable, *this, message);
    if (SHORT1FROMMP(message.param1) == resource::editMenu) initEditMenu();
}

// Null when there is no client, no active child, or an active child of another class; callers
// treat the three alike.
EditorChild* EditorMainWindow::activeEditorChild() const {
    MdiClient* client = mdiClient();
    return client != nullptr ? dynamic_cast<EditorChild*>(client->activeChild()) : nullptr;
}

// Delete, Clear and Search Again have no button, so their state is set only here. Without an
// active editor the items keep their last state.
void EditorMainWindow::initEditMenu() {
    EditorChild* child = activeEditorChild();
    MultiLineEdit* text = child != nullptr ? child->editor() : nullptr;
    Menu* menu = menuBar();
    if (text == nullptr || menu == nullptr) return;
    setItem(*menu, command::cut, text->canCut());
    setItem(*menu, command::copy, text->canCopy());
    setItem(*menu, command::paste, text->canPaste());
    setItem(*menu, command::deleteSelection, text->hasSelection());
    setItem(*menu, command::clear, text->hasText());
    setItem(*menu, command::undo, text->canUndo());
    // The search belongs to the window, not to its editor. The child cannot be null here, because
    // the text was obtained from it.
    setItem(*menu, command::searchAgain, child->canSearchAgain());
}

// The first entry for an item wins. Null means the item has no hint, which makes wmMenuSelect
// leave hint mode.
PCSZ EditorMainWindow::menuHint(USHORT item) {
    for (const Hint& hint : hints) {
        if (hint.item == item) return hint.text;
    }
    return nullptr;
}

void EditorMainWindow::wmMenuSelect(Message& message) {
    if (statusBar_ != nullptr) {
        if (PCSZ hint = menuHint(SHORT1FROMMP(message.param1))) {
            statusBar_->setHintText(hint);
            // The text is set first, so hint mode does not start with the hint of the item
            // selected before.
            statusBar_->setHintMode(true);
        } else {
            // Moving from Save to an item without a hint ends hint mode, or Save's hint would stay
            // beside the wrong item.
            statusBar_->setHintMode(false);
        }
    }
    dispatchToBase(classDispatchTable, *this, message);
}

// Closing a menu need not select another item, so hint mode is ended here as well; the next
// selection with a hint starts it again.
void EditorMainWindow::wmMenuEnd(Message& message) {
    dispatchToBase(classDispatchTable, *this, message);
    if (statusBar_ != nullptr) statusBar_->setHintMode(false);
}
