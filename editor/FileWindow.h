// An edit window bound to a text file: it loads the file when it is set up, saves the text under
// its name or a new one, starts a new untitled text or opens another file in the same window,
// shows the file's name in its caption, asks before unsaved changes are lost and reports file
// errors in message boxes naming the user's file. Saving never loses what was on the disk (see
// TextFileWriter), and a file that another program changed since it was loaded or saved is only
// overwritten when the user agrees.
#pragma once

#include <string>

#include "editor/EditWindow.h"
#include "editor/FileError.h"
#include "editor/FileStamp.h"

class FileWindow : public EditWindow {
  public:
    static constexpr ULONG frameResourceId = 3848;

    // No title, or an empty file name, is stored as none.
    FileWindow(WindowObject* parent, PCSZ title, PCSZ fileName);

    // Overridden operations, in slot order.
    void setupWindow() override;
    bool canClose() override;

    // Stores the name (none for a null or empty one) and shows it in the caption.
    void setFileName(PCSZ fileName);
    // None for an untitled text.
    PCSZ fileName() const { return fileName_.empty() ? nullptr : fileName_.c_str(); }
    // True until the text has been loaded from or saved to its file in this window.
    bool needsName() const { return needsName_; }
    // The error last reported; none once a load or save succeeded.
    FileError lastFileError() const { return lastFileError_; }

    bool loadFile();
    bool writeFile();
    // An unchanged text needs no saving; a text without a file goes through saveAs. True also
    // when the write failed: lastFileError tells.
    bool save();
    // False when the user cancelled the file dialog; true whatever the write did.
    bool saveAs();
    // Asks whether to save a changed text; false when the text must stay (the user cancelled,
    // or the save did not happen).
    virtual bool askSave();

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void cmNewTextHere(Message& message);
    void cmOpenHere(Message& message);
    void cmSave(Message& message);
    void cmSaveAs(Message& message);

    void showCaption();
    // Answers the button the user chose.
    ULONG askChangeQuestion(PCSZ text, PCSZ caption, bool highlight);
    // True when the file was not changed by another program since this window last saw it, or
    // the user agrees to overwrite it.
    bool mayOverwrite();
    bool reportFileError(FileError error);
    bool isUntitledMdiChild() const;

    std::string title_;
    std::string fileName_;
    // The file as last loaded or saved in this window, under the stored name.
    FileStamp stamp_;
    bool needsName_ = true;
    FileError lastFileError_ = FileError::none;
};
