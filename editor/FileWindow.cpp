#include "editor/FileWindow.h"

#include <chrono>
#include <memory>
#include <new>

#include "app/Application.h"
#include "editor/TextFileWriter.h"
#include "framework/BoundedText.h"
#include "framework/Commands.h"
#include "framework/FormatText.h"
#include "framework/StringTableMessage.h"
#include "framework/WindowProcedure.h"
#include "framework/WindowUtilities.h"
#include "pm/pmdlg.h"
#include "pm/pmdos.h"
#include "pm/pmgpi.h"

constinit const DispatchTable::Entry FileWindow::dispatchEntries[] = {
    handler<&FileWindow::cmNewTextHere>(commandIndex(command::newTextHere)),
    handler<&FileWindow::cmOpenHere>(commandIndex(command::openHere)),
    handler<&FileWindow::cmSave>(commandIndex(command::save)),
    handler<&FileWindow::cmSaveAs>(commandIndex(command::saveAs)),
    handler<&FileWindow::wmTimer>(messageIndex(WM_TIMER)),
    handler<&FileWindow::wmControlPointer>(messageIndex(WM_CONTROLPOINTER)),
    handler<&FileWindow::wmDestroy>(messageIndex(WM_DESTROY)),
};
constinit DispatchTable FileWindow::classDispatchTable{&EditWindow::classDispatchTable,
                                                       FileWindow::dispatchEntries};

namespace {

constexpr ULONG untitledName = 1020;
constexpr ULONG untitledChanged = 1021;
constexpr ULONG namedChanged = 1022;
constexpr ULONG fileChangedCaption = 1023;
constexpr ULONG changedOnDisk = 1024;
constexpr ULONG loadingProgress = 1025;
constexpr ULONG fileErrorCaption = 1040;

constexpr LONG stringCapacity = 51;
// Each holds its format with a full path of CCHMAXPATH - 1 characters.
constexpr LONG titledCaptionCapacity = 104;
constexpr LONG questionCapacity = 288;
constexpr LONG overwriteFormatCapacity = 80;
constexpr LONG overwriteQuestionCapacity = 344;
constexpr LONG progressCapacity = 160;
// The longest file error format names the editor's limit as well as the file, or a second file.
constexpr LONG fileErrorFormatCapacity = 80;
constexpr LONG fileErrorCapacity = 344 + CCHMAXPATH;

constexpr ULONG questionBox = MB_YESNOCANCEL | MB_MOVEABLE;
constexpr ULONG highlightedQuestionBox = MB_YESNOCANCEL | MB_ICONQUESTION | MB_MOVEABLE;
constexpr ULONG overwriteBox = MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE;
constexpr ULONG fileErrorBox = MB_OK | MB_ICONHAND | MB_MOVEABLE;

// The untitled question is loaded whole; the named one is a format for the file's name.
constexpr StringTableMessage::Source untitledQuestion{.textId = untitledChanged,
                                                      .textCapacity = questionCapacity,
                                                      .captionId = fileChangedCaption,
                                                      .captionCapacity = stringCapacity};
constexpr StringTableMessage::Source namedQuestion{.textId = namedChanged,
                                                   .formatCapacity = stringCapacity,
                                                   .textCapacity = questionCapacity,
                                                   .captionId = fileChangedCaption,
                                                   .captionCapacity = stringCapacity};

}  // namespace

FileWindow::FileWindow(WindowObject* parent, PCSZ title, PCSZ fileName)
    : EditWindow(parent, nullptr), title_(title), fileName_(fileName) {
    setId(frameResourceId);
}

FileWindow::~FileWindow() = default;

// The window stays open whatever the load does: its report has told the user.
void FileWindow::setupWindow() {
    EditWindow::setupWindow();
    showCaption();
    if (!fileName_.empty()) loadFileInSteps();
}

bool FileWindow::canClose() {
    return askSave();
}

// ---- Name and caption ------------------------------------------------------------------------

void FileWindow::setFileName(PCSZ fileName) {
    // What this window saw of the old file says nothing about another one.
    if (!fileName_.equals(fileName)) {
        stamp_ = FileStamp();
        fileName_.assign(fileName);
    }
    showCaption();
}

// A long name keeps its start after a title: the folder shows, the end of the path is cut.
void FileWindow::showCaption() {
    char untitled[stringCapacity];
    const std::string named = shownName();
    PCSZ shown = named.c_str();
    if (fileName_.empty()) {
        loadText(untitledName, untitled, stringCapacity);
        shown = untitled;
    }
    if (title_.empty()) {
        setCaption(shown);
        return;
    }
    char caption[titledCaptionCapacity];
    formatText(caption, "%0.50s - %0.47s", {FormatArg(title_.get()), FormatArg(shown)});
    setCaption(caption);
}

std::string FileWindow::shownName() const {
    return pm::shownFileName(fileName_.textOrEmpty());
}

// ---- Loading and saving ----------------------------------------------------------------------

bool FileWindow::loadFile() {
    return beginLoad() && endLoad();
}

bool FileWindow::loadFileInSteps() {
    if (!beginLoad()) return false;
    if (!reader_->readChunks(firstLoadChunks)) return endLoad();
    showLoadProgress();
    WinStartTimer(WinQueryAnchorBlock(handle_), handle_, loadTimer, 0);
    return true;
}

void FileWindow::wmTimer(Message& message) {
    if (SHORT1FROMMP(message.param1) != loadTimer) {
        dispatchToBase(classDispatchTable, *this, message);
        return;
    }
    continueLoad();
}

void FileWindow::continueLoad() {
    if (reader_ == nullptr) {
        WinStopTimer(WinQueryAnchorBlock(handle_), handle_, loadTimer);
        return;
    }
    const auto stepEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(loadStepMs);
    bool more = true;
    while (more && std::chrono::steady_clock::now() < stepEnd)
        more = reader_->readChunks(TextFileReader::chunksPerStep);
    if (more)
        showLoadProgress();
    else
        endLoad();
}

// Over the editor of a text still loading, the wait pointer tells why typing does nothing.
void FileWindow::wmControlPointer(Message& message) {
    if (reader_ != nullptr && SHORT1FROMMP(message.param1) == FID_CLIENT) {
        message.result = MRFROMLONG(LONG(WaitPointer::wait()));
        return;
    }
    dispatchToBase(classDispatchTable, *this, message);
}

// A load cut short by closing the window gives the file and the editor back while the editor is
// still there.
void FileWindow::wmDestroy(Message& message) {
    WinStopTimer(WinQueryAnchorBlock(handle_), handle_, loadTimer);
    reader_.reset();
    loadWait_.reset();
    dispatchToBase(classDispatchTable, *this, message);
}

void FileWindow::showLoadProgress() {
    HWND titleBar = WinWindowFromID(handle_, FID_TITLEBAR);
    char format[stringCapacity];
    loadText(loadingProgress, format, stringCapacity);
    if (titleBar == 0 || reader_ == nullptr || format[0] == '\0') return;
    char caption[titledCaptionCapacity + 16];
    WinQueryWindowText(handle_, sizeof caption, caption);
    char progress[progressCapacity];
    formatText(progress, format, {FormatArg(caption), FormatArg(LONG(reader_->percentRead()))});
    WinSetWindowText(titleBar, progress);
}

void FileWindow::endLoadProgress() {
    WinStopTimer(WinQueryAnchorBlock(handle_), handle_, loadTimer);
    HWND titleBar = WinWindowFromID(handle_, FID_TITLEBAR);
    if (titleBar == 0) return;
    char caption[titledCaptionCapacity + 16];
    WinQueryWindowText(handle_, sizeof caption, caption);
    WinSetWindowText(titleBar, caption);
}

// A load already under way is abandoned for the new one.
bool FileWindow::beginLoad() {
    if (reader_ != nullptr) endLoadProgress();
    reader_.reset();
    loadWait_.reset();
    MultiLineEdit* text = editor();
    if (fileName_.empty() || text == nullptr) return false;
    reader_ = std::make_unique<TextFileReader>(*text);
    loadWait_.emplace();
    const FileError error = reader_->open(fileName_.get());
    if (error == FileError::none) return true;
    reader_.reset();
    loadWait_.reset();
    return failLoad(error);
}

bool FileWindow::endLoad() {
    const FileError error = reader_->finish();
    const FileStamp loaded = reader_->stamp();
    reader_.reset();
    endLoadProgress();
    loadWait_.reset();
    if (error != FileError::none) return failLoad(error);
    stamp_ = loaded;
    needsName_ = false;
    lastFileError_ = FileError::none;
    return true;
}

// Saving or asking about a text only half loaded would judge the wrong text.
void FileWindow::completeLoad() {
    if (reader_ != nullptr) endLoad();
}

// A failed load leaves the window needing a name, so that a save never writes a text that is
// not the file's over the file without the user choosing the name.
bool FileWindow::failLoad(FileError error) {
    needsName_ = true;
    stamp_ = FileStamp();
    return reportFileError(error);
}

bool FileWindow::writeFile() {
    completeLoad();
    MultiLineEdit* text = editor();
    if (fileName_.empty() || text == nullptr) return false;
    if (!mayOverwrite()) return false;
    TextFileWriter writer(*text);
    FileError error = FileError::none;
    {
        WaitPointer waiting;
        error = writer.write(fileName_.get());
    }
    if (error != FileError::none) return reportFileError(error, writer.oldTextKeptIn());
    stamp_ = writer.stamp();
    needsName_ = false;
    lastFileError_ = FileError::none;
    return true;
}

bool FileWindow::save() {
    completeLoad();
    MultiLineEdit* text = editor();
    if (text == nullptr || !text->queryChanged()) return true;
    if (needsName_) return saveAs();
    writeFile();
    return true;
}

bool FileWindow::saveAs() {
    completeLoad();
    char name[CCHMAXPATH];
    copyBounded(name, fileName_.get());
    if (!fileDialog(handle_, name, false)) return false;
    // A file that was never written does not name the window: the earlier name, and what this
    // window saw of its file, stay.
    const HeapText earlierName(fileName_.get());
    const FileStamp earlierStamp = stamp_;
    setFileName(name);
    if (!writeFile()) {
        setFileName(earlierName.get());
        stamp_ = earlierStamp;
    }
    return true;
}

bool FileWindow::mayOverwrite() {
    if (!stamp_.changedOnDisk(fileName_.get())) return true;
    return StringTableMessage({.textId = changedOnDisk,
                               .formatCapacity = overwriteFormatCapacity,
                               .textCapacity = overwriteQuestionCapacity,
                               .captionId = fileChangedCaption,
                               .captionCapacity = stringCapacity},
                              {FormatArg(shownName().c_str())})
               .show(handle_, overwriteBox) == MBID_YES;
}

// The report names the file as the user knows it; the operation then stops, nothing is retried.
bool FileWindow::reportFileError(FileError error, PCSZ keptIn) {
    lastFileError_ = error;
    const std::string shownKeptIn = keptIn != nullptr ? pm::shownFileName(keptIn) : std::string();
    const FormatArg detail = !shownKeptIn.empty() ? FormatArg(shownKeptIn.c_str())
                                                  : FormatArg(TextFileReader::maxTextLength);
    StringTableMessage({.textId = ULONG(error),
                        .formatCapacity = fileErrorFormatCapacity,
                        .textCapacity = fileErrorCapacity,
                        .captionId = fileErrorCaption,
                        .captionCapacity = stringCapacity},
                       {FormatArg(shownName().c_str()), detail})
        .show(handle_, fileErrorBox);
    return false;
}

// ---- The unsaved-changes question ------------------------------------------------------------

// Yes keeps the text unless it really reached a file: a cancelled Save as, a failed write or a
// refused overwrite leave it changed, and the window must then stay.
bool FileWindow::askSave() {
    completeLoad();
    MultiLineEdit* text = editor();
    if (text == nullptr || !text->queryChanged()) return true;
    const StringTableMessage question =
        fileName_.empty() ? StringTableMessage(untitledQuestion)
                          : StringTableMessage(namedQuestion, {FormatArg(shownName().c_str())});
    const ULONG answer =
        askChangeQuestion(question.text(), question.caption(), isUntitledMdiChild());
    if (answer == MBID_CANCEL) return false;
    if (answer != MBID_YES) return true;
    return save() && lastFileError_ == FileError::none && !text->queryChanged();
}

// Among several MDI children the red editor shows which untitled text the question is about.
ULONG FileWindow::askChangeQuestion(PCSZ text, PCSZ caption, bool highlight) {
    MultiLineEdit* edit = editor();
    if (!highlight || edit == nullptr)
        return WinMessageBox(HWND_DESKTOP, handle_, text, caption, 0, questionBox);
    const LONG background = edit->queryBackColor();
    edit->setBackColor(CLR_RED);
    edit->resetUndo();
    const ULONG answer =
        WinMessageBox(HWND_DESKTOP, handle_, text, caption, 0, highlightedQuestionBox);
    edit->setBackColor(background);
    edit->resetUndo();
    return answer;
}

bool FileWindow::isUntitledMdiChild() const {
    return isFlagSet(mdiChild) && needsName_;
}

// ---- Commands --------------------------------------------------------------------------------

void FileWindow::cmNewTextHere(Message& /*message*/) {
    MultiLineEdit* text = editor();
    if (text == nullptr || !askSave()) return;
    text->setText("");
    text->markUnchanged();
    needsName_ = true;
    setFileName(nullptr);
}

void FileWindow::cmOpenHere(Message& /*message*/) {
    if (!askSave()) return;
    char name[CCHMAXPATH] = "*.*";
    if (!fileDialog(handle_, name, true)) return;
    setFileName(name);
    loadFile();
}

void FileWindow::cmSave(Message& /*message*/) {
    save();
}
void FileWindow::cmSaveAs(Message& /*message*/) {
    saveAs();
}
