/*
 * Exports the editor's text in chunks into a replacement file, then commits or abandons it. After
 * a commit the stamp is read through the handle, so that step must precede DosClose. The editor is
 * marked unchanged only once every step, the close included, has succeeded.
 */
#include "editor/TextFileWriter.h"

#include <climits>
#include <vector>

#include "framework/MultiLineEdit.h"

FileError TextFileWriter::write(PCSZ fileName) {
    oldTextKeptIn_.clear();
    HFILE file = 0;
    if (DosOpenReplacement(fileName, &file) != NO_ERROR) return FileError::create;

    FileError error = exportInto(file);
    if (error == FileError::none && DosCommitReplacement(file) != NO_ERROR) {
        error = FileError::write;
    }
    if (error == FileError::none) {
        stamp_ = FileStamp::ofFile(file);
    } else {
        error = giveOldTextBack(file, error);
    }
    const APIRET closed = DosClose(file);
    if (error != FileError::none) return error;
    if (closed != NO_ERROR) return FileError::close;
    editor_.markUnchanged();
    return FileError::none;
}

FileError TextFileWriter::giveOldTextBack(HFILE file, FileError error) {
    char keptIn[PATH_MAX];
    // Only a failed abandon that names a copy turns the error into keptAside; otherwise the
    // caller's error stands.
    if (DosAbandonReplacement(file, keptIn, sizeof keptIn) == NO_ERROR || keptIn[0] == '\0') {
        return error;
    }
    oldTextKeptIn_.assign(keptIn);
    return FileError::keptAside;
}

FileError TextFileWriter::exportInto(HFILE file) {
    std::vector<char> buffer(chunkSize);
    if (!editor_.setImportExport(buffer.data(), chunkSize)) return FileError::write;
    editor_.setFormat(MLFIE_CFTEXT);
    IPT position = 0;
    for (;;) {
        ULONG count = chunkSize;
        const LONG exported = editor_.exportText(&position, &count);
        // Leaves the loop at the end of the text and on a failed export alike; the position check
        // below tells them apart.
        if (exported <= 0) break;
        ULONG written = 0;
        // A short write, say 9000 of 16384 bytes, fails even with NO_ERROR.
        if (DosWrite(file, buffer.data(), ULONG(exported), &written) != NO_ERROR ||
            written != ULONG(exported)) {
            return FileError::write;
        }
    }
    // An export that stopped short must not pass for the whole text.
    return position == editor_.textLength() ? FileError::none : FileError::write;
}
