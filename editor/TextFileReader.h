// Loads a text file into a multi-line editor through one 16 KB transfer buffer, opening the file
// for reading only. A caller may load at once (load) or step by step (open, then readChunks from
// its message loop with a progress figure, then finish), so that the first page of a huge file
// shows while the rest is still coming. While a load is under way the editor is read-only: the
// chunks are placed by position and an edit in between would put them in the wrong place.
#pragma once

#include <array>

#include "editor/FileError.h"
#include "editor/FileStamp.h"
#include "pm/pmctls.h"
#include "pm/pmdos.h"

class MultiLineEdit;

class TextFileReader {
  public:
    static constexpr ULONG chunkSize = 16384;
    // The most characters the editor holds: its insertion points are 32-bit. A file of more
    // bytes is refused before anything is read, and one that says fewer but holds more when read,
    // since every byte but the LF of a CR LF is a character.
    static constexpr LONG maxTextLength = 0x7FFFFFFF;
    // How many chunks a caller reading against the clock may read between two looks at it.
    static constexpr ULONG chunksPerStep = 16;

    // The editor must outlive the reader.
    explicit TextFileReader(MultiLineEdit& editor) : editor_(editor) {}
    // A load not finished is abandoned: the file is closed and the editor keeps what came so far,
    // marked as changed.
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // The whole load: open, every chunk, finish.
    FileError load(PCSZ fileName);

    // Opens the file and empties the editor. FileError::open leaves the editor untouched, and so
    // do FileError::read when the file's size cannot be taken, FileError::notAFile for a device
    // or a pipe, and FileError::tooLarge.
    FileError open(PCSZ fileName);
    // Imports up to `chunks` more chunks; true while there is more to read. Reading goes on to
    // the file's end whatever its size said, and stops with FileError::tooLarge at the limit.
    bool readChunks(ULONG chunks);
    // Reads what is left, closes the file and gives the editor back. On success the text is
    // unchanged, has nothing to undo and shows from its start. FileError::read keeps the text
    // read so far; FileError::close reports a file that would not close.
    FileError finish();

    bool isLoading() const { return file_ != 0; }
    LONGLONG bytesRead() const { return bytesRead_; }
    LONGLONG fileSize() const { return stamp_.size(); }
    // 0 to 100.
    ULONG percentRead() const;
    // The file as it was opened.
    const FileStamp& stamp() const { return stamp_; }

  private:
    FileError refusal() const;
    bool allRead() const;
    void readChunk();
    void giveEditorBack();

    MultiLineEdit& editor_;
    std::array<char, chunkSize> buffer_{};
    HFILE file_ = 0;
    FileStamp stamp_;
    IPT insertionPoint_ = -1;
    LONGLONG bytesRead_ = 0;
    bool endOfFile_ = false;
    bool wasReadOnly_ = false;
    FileError error_ = FileError::none;
};
