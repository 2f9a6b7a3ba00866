// The editor window for one text: a file window with the editor icon and a white editor, whose
// caption leaves room for the MDI frame's window number, and whose editor's activity keeps the
// main window's edit buttons in step.
#pragma once

#include "editor/FileWindow.h"

class EditorMainWindow;

class EditorChild : public FileWindow {
  public:
    EditorChild(WindowObject* parent, PCSZ title, PCSZ fileName);

    // Overridden operations, in slot order.
    void setupWindow() override;
    // The caption gets the "%s" where the MDI frame puts the number that tells two windows of
    // the same caption apart: before a closing ')' at the end, otherwise after the text, unless
    // the text holds a "%s" of its own, which the number then precedes.
    void setCaption(PCSZ text) override;
    bool askSave() override;

    // The caption as given to the MDI frame: the text, with any '%' of its own doubled so that
    // only the added "%s" takes the number, and the placeholder.
    static std::string captionFormat(PCSZ text);

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void editorNotification(Message& message);
    void cmPrint(Message& message);
    void wmTimer(Message& message);

    // The main window: the parent of the MDI client that holds this window.
    EditorMainWindow* mainWindow() const;
    void followEditor(USHORT code);
    void followLoadEnd();
    void reportClipboardFailure();
};
