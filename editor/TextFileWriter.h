// Saves a multi-line editor's text to a file through one 16 KB transfer buffer without ever
// losing what was on the disk: the text goes to a new file beside the old one, which takes the old
// one's place only once it is complete and flushed (see DosOpenReplacement). Only where the
// folder takes no new file but the file itself may be written is the file written in place.
#pragma once

#include "editor/FileError.h"
#include "editor/FileStamp.h"
#include "pm/pmdos.h"

class MultiLineEdit;

class TextFileWriter {
  public:
    static constexpr ULONG chunkSize = 16384;

    // The editor must outlive the writer.
    explicit TextFileWriter(MultiLineEdit& editor) : editor_(editor) {}

    // On success the editor's text is marked unchanged and stamp() tells the file as written.
    // FileError::create: the file cannot be made or is not the user's to write; FileError::write:
    // a chunk, the flush or the replacement failed; FileError::close. On any failure the old file
    // is as it was (written in place, it holds what was written), no temporary file is left and
    // the changed flag stays set.
    FileError write(PCSZ fileName);

    const FileStamp& stamp() const { return stamp_; }

  private:
    FileError exportInto(HFILE file);

    MultiLineEdit& editor_;
    FileStamp stamp_;
};
