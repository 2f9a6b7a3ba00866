// The editor's main window: an MDI frame with a tool bar of nine bitmap buttons, a status bar
// that shows a hint for the menu item under the pointer, New, Open and About, and the File and
// Edit items and tool bar buttons enabled only while they make sense.
#pragma once

#include <memory>

#include "mdi/MdiFrame.h"
#include "print/Printer.h"

class EditorChild;
class StatusBar;
class ToolBar;

class EditorMainWindow : public MdiFrame {
  public:
    EditorMainWindow(WindowObject* parent, PCSZ title);

    // Overridden operations, in slot order.
    ~EditorMainWindow() override;
    void setupWindow() override;
    // With no editor window left, the commands on a text are off; the first one turns them on.
    void enableWindowMenu(LONG count) override;
    FrameWindow* createChild() override;

    // A new editor window on the file; none when its window could not be made. A file that
    // cannot be read is reported by the window, which stays open.
    FrameWindow* openFile(PCSZ fileName);

    // The status bar's hint for a menu item; none for an item without one.
    static PCSZ menuHint(USHORT item);

    StatusBar* statusBar() const { return statusBar_; }
    ToolBar* toolBar() const { return toolBar_; }
    // Turns the tool bar button of a command on or off.
    void enableCommandButton(USHORT command, bool enabled);
    // The Undo button as the active editor window's steps allow; off without one.
    void followActiveUndo();
    // None when it could not be made: printing and printer setup then do nothing.
    Printer* printer() const { return printer_.get(); }

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void cmNew(Message& message);
    void cmOpen(Message& message);
    void cmPrinterSetup(Message& message);
    void cmAbout(Message& message);
    void wmInitMenu(Message& message);
    void wmMenuSelect(Message& message);
    void wmMenuEnd(Message& message);

    // insertChild, and the child freed when its window could not be made.
    FrameWindow* insertEditor(FrameWindow* child);
    void addButtons();
    void setTextCommands(bool enabled);
    void initEditMenu();
    EditorChild* activeEditorChild() const;

    StatusBar* statusBar_ = nullptr;
    ToolBar* toolBar_ = nullptr;
    std::unique_ptr<Printer> printer_;
};
