#include "editor/TextFileWriter.h"

#include <vector>

#include "framework/MultiLineEdit.h"

namespace {

// Writing in place empties the file first, as the only way left when its folder takes no new
// file; the file itself must still be writable.
APIRET openInPlace(PCSZ fileName, HFILE& file) {
    ULONG action = 0;
    return DosOpen(fileName, &file, &action, 0, FILE_NORMAL,
                   OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                   OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr);
}

}  // namespace

FileError TextFileWriter::write(PCSZ fileName) {
    HFILE file = 0;
    bool replacing = true;
    APIRET opened = DosOpenReplacement(fileName, &file);
    if (opened == ERROR_ACCESS_DENIED) {
        replacing = false;
        opened = openInPlace(fileName, file);
    }
    if (opened != NO_ERROR) return FileError::create;

    FileError error = exportInto(file);
    if (error == FileError::none) {
        const APIRET kept = replacing ? DosCommitReplacement(file) : DosResetBuffer(file);
        if (kept != NO_ERROR) error = FileError::write;
    }
    if (error == FileError::none) stamp_ = FileStamp::ofFile(file);
    // A replacement that was not put in place goes with the handle.
    const APIRET closed = DosClose(file);
    if (error != FileError::none) return error;
    if (closed != NO_ERROR) return FileError::close;
    editor_.markUnchanged();
    return FileError::none;
}

FileError TextFileWriter::exportInto(HFILE file) {
    std::vector<char> buffer(chunkSize);
    if (!editor_.setImportExport(buffer.data(), chunkSize)) return FileError::write;
    editor_.setFormat(MLFIE_CFTEXT);
    IPT position = 0;
    for (;;) {
        ULONG count = chunkSize;
        const LONG exported = editor_.exportText(&position, &count);
        if (exported <= 0) break;
        ULONG written = 0;
        if (DosWrite(file, buffer.data(), ULONG(exported), &written) != NO_ERROR ||
            written != ULONG(exported)) {
            return FileError::write;
        }
    }
    // An export that stopped short must not pass for the whole text.
    return position == editor_.textLength() ? FileError::none : FileError::write;
}
