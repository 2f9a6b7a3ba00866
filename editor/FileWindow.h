// An edit window bound to a text file: it loads the file when it is set up, saves the text under
// its name or a new one, starts a new untitled text or opens another file in the same window,
// shows the file's name in its caption, asks before unsaved changes are lost and reports file
// errors in message boxes naming the user's file. Saving never loses what was on the disk (see
// TextFileWriter), and a file that another program changed since it was loaded or saved is only
// overwritten when the user agrees.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/EditWindow.h"
#include "editor/FileError.h"
#include "editor/FileStamp.h"
#include "editor/TextFileReader.h"
#include "editor/WaitPointer.h"
#include "framework/HeapText.h"

class FileWindow : public EditWindow {
  public:
    static constexpr ULONG frameResourceId = 3848;
    // The timer that reads the next chunks of a file loaded in steps. Timers come after the
    // window's paint, so the page and the progress show between the steps.
    static constexpr ULONG loadTimer = 0x7F01;
    // A first screenful shows at once; the rest comes in steps of about this many milliseconds
    // between other messages: short enough for the rest of the program to answer, long enough
    // for the paint after each step to cost little.
    static constexpr ULONG firstLoadChunks = 4;
    static constexpr ULONG loadStepMs = 50;

    // No title, or an empty file name, is stored as none.
    FileWindow(WindowObject* parent, PCSZ title, PCSZ fileName);
    ~FileWindow() override;

    // Overridden operations, in slot order.
    void setupWindow() override;
    bool canClose() override;

    // Stores the name (none for a null or empty one) and shows it in the caption.
    void setFileName(PCSZ fileName);
    // None for an untitled text. The name is the file system's bytes, as given: captions and
    // reports show it in the code page, with '?' for what the code page cannot write.
    PCSZ fileName() const { return fileName_.get(); }
    // True until the text has been loaded from or saved to its file in this window.
    bool needsName() const { return needsName_; }
    // The error last reported; none once a load or save succeeded.
    FileError lastFileError() const { return lastFileError_; }

    // The whole file at once. Any operation on the text first completes a load in steps.
    bool loadFile();
    // Shows the first chunks and reads the rest from the message loop, with the progress in the
    // title bar and the wait pointer over the editor; the editor refuses input until the load
    // ends. False when the file cannot be opened.
    bool loadFileInSteps();
    bool isLoading() const { return reader_ != nullptr; }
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
    void wmTimer(Message& message);
    void wmControlPointer(Message& message);
    void wmDestroy(Message& message);

    bool beginLoad();
    bool endLoad();
    void completeLoad();
    bool failLoad(FileError error);
    void continueLoad();
    // The title bar alone shows how far the load is: the frame's text, which the window list
    // and the program read, stays the caption.
    void showLoadProgress();
    void endLoadProgress();

    void showCaption();
    std::string shownName() const;
    // Answers the button the user chose.
    ULONG askChangeQuestion(PCSZ text, PCSZ caption, bool highlight);
    // True when the file was not changed by another program since this window last saw it, or
    // the user agrees to overwrite it.
    bool mayOverwrite();
    // `keptIn` names the copy of the old text that a failed save could not write back.
    bool reportFileError(FileError error, PCSZ keptIn = nullptr);
    bool isUntitledMdiChild() const;

    HeapText title_;
    HeapText fileName_;
    // The file as last loaded or saved in this window, under the stored name.
    FileStamp stamp_;
    // Only while a load in steps is under way.
    std::unique_ptr<TextFileReader> reader_;
    std::optional<WaitPointer> loadWait_;
    bool needsName_ = true;
    FileError lastFileError_ = FileError::none;
};
