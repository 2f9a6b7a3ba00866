#include "editor/TextFileReader.h"

#include <algorithm>

#include "framework/MultiLineEdit.h"

namespace {

constexpr ULONG kOpenExisting = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
// Read access alone: a file the user may read but not write loads too.
constexpr ULONG kReadAccess = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE;

bool setReadOnly(MultiLineEdit& editor, bool readOnly) {
    // The reply is taken as the state before the call, which open keeps for giveEditorBack.
    return WinSendMsg(editor.handle(), MLM_SETREADONLY, MPFROMLONG(readOnly ? TRUE : FALSE),
                      nullptr) != nullptr;
}

}  // namespace

TextFileReader::~TextFileReader() {
    if (!isLoading()) return;
    giveEditorBack();
    DosClose(file_);
}

FileError TextFileReader::load(PCSZ fileName) {
    const FileError opened = open(fileName);
    return opened == FileError::none ? finish() : opened;
}

FileError TextFileReader::open(PCSZ fileName) {
    if (isLoading()) {
        giveEditorBack();
        DosClose(file_);
        file_ = 0;
    }
    bytesRead_ = 0;
    endOfFile_ = false;
    stamp_ = FileStamp();
    ULONG action = 0;
    if (DosOpen(fileName, &file_, &action, 0, FILE_NORMAL, kOpenExisting, kReadAccess, nullptr) !=
        NO_ERROR) {
        file_ = 0;
        return error_ = FileError::open;
    }
    stamp_ = FileStamp::ofFile(file_);
    const FileError refused = refusal();
    if (refused != FileError::none) {
        DosClose(file_);
        file_ = 0;
        return error_ = refused;
    }
    error_ = FileError::none;
    editor_.setText("");
    wasReadOnly_ = setReadOnly(editor_, true);
    insertionPoint_ = -1;
    return FileError::none;
}

bool TextFileReader::readChunks(ULONG chunks) {
    if (!isLoading() || allRead()) return false;
    // Whoever used the editor's transfer buffer since the last step may have registered another.
    editor_.setImportExport(buffer_.data(), chunkSize);
    editor_.setFormat(MLFIE_CFTEXT);
    editor_.disableRefresh();
    for (ULONG chunk = 0; chunk < chunks && !allRead(); ++chunk) readChunk();
    editor_.enableRefresh();
    return !allRead();
}

FileError TextFileReader::finish() {
    if (!isLoading()) return error_;
    // The largest count lets one call read to the end or the first error.
    while (readChunks(ULONG(-1))) {
    }
    giveEditorBack();
    const APIRET closed = DosClose(file_);
    file_ = 0;
    // A read error outranks a close error, and either leaves the text without the unchanged mark.
    if (error_ != FileError::none) return error_;
    if (closed != NO_ERROR) return error_ = FileError::close;
    editor_.markUnchanged();
    editor_.resetUndo();
    editor_.setSelection(0, 0);
    return FileError::none;
}

ULONG TextFileReader::percentRead() const {
    if (fileSize() <= 0) return allRead() ? 100 : 0;
    // A 40000-byte file after one chunk gives 1638400 / 40000 = 40. The cap covers a file that
    // grew: opened at 20000 bytes, it may yield 32768.
    return ULONG(std::min<LONGLONG>(100, bytesRead_ * 100 / fileSize()));
}

// A device or a pipe may never end, or wait for a peer for good: only a file is read.
FileError TextFileReader::refusal() const {
    ULONG type = 0;
    ULONG attributes = 0;
    if (!stamp_.isKnown() || DosQueryHType(file_, &type, &attributes) != NO_ERROR)
        return FileError::read;
    if (type != HANDTYPE_FILE) return FileError::notAFile;
    if (stamp_.size() > maxTextLength) return FileError::tooLarge;
    return FileError::none;
}

// The size is only what the file said when it was opened: files of the kernel's own file systems
// say 0 and hold text, and a file may grow while it is read.
bool TextFileReader::allRead() const {
    return error_ != FileError::none || endOfFile_;
}

void TextFileReader::readChunk() {
    ULONG count = 0;
    if (DosRead(file_, buffer_.data(), chunkSize, &count) != NO_ERROR) {
        error_ = FileError::read;
        return;
    }
    // The platform reads short only at the file's end.
    endOfFile_ = count < chunkSize;
    if (count == 0) return;
    if (bytesRead_ + count > maxTextLength) {
        error_ = FileError::tooLarge;
        return;
    }
    // A chunk the editor could not take whole would leave a text that, saved, cuts the file.
    if (editor_.importText(&insertionPoint_, count) != LONG(count)) {
        error_ = FileError::read;
        return;
    }
    bytesRead_ += count;
}

void TextFileReader::giveEditorBack() {
    setReadOnly(editor_, wasReadOnly_);
}
