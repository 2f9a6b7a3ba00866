// Saves a multi-line editor's text to a file through one 16 KB transfer buffer without ever
// losing what was on the disk (see DosOpenReplacement): the text goes to a new file that takes
// the old one's place only once it is complete and flushed, or, where a new file could not stand
// in for the old one, into the old file itself with a copy of its old content kept aside until
// the text is safely written.
#pragma once

#include "editor/FileError.h"
#include "editor/FileStamp.h"
#include "framework/HeapText.h"
#include "pm/pmdos.h"

class MultiLineEdit;

class TextFileWriter {
  public:
    static constexpr ULONG chunkSize = 16384;

    // The editor must outlive the writer.
    explicit TextFileWriter(MultiLineEdit& editor) : editor_(editor) {}

    // On success the editor's text is marked unchanged and stamp() tells the file as written.
    // FileError::create: the file cannot be made or is not the user's to write; FileError::write:
    // a chunk, the flush or the replacement failed; FileError::close. On any of these the old file
    // is as it was, no temporary file is left and the changed flag stays set. FileError::keptAside:
    // the write failed and even the old content could not be written back; oldTextKeptIn() tells
    // where its copy is.
    FileError write(PCSZ fileName);

    const FileStamp& stamp() const { return stamp_; }
    // None unless the last write answered FileError::keptAside.
    PCSZ oldTextKeptIn() const { return oldTextKeptIn_.get(); }

  private:
    FileError exportInto(HFILE file);
    FileError giveOldTextBack(HFILE file, FileError error);

    MultiLineEdit& editor_;
    FileStamp stamp_;
    HeapText oldTextKeptIn_;
};
