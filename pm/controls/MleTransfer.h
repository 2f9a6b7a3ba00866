// The editor's import and export: a caller-owned buffer registered with MLM_SETIMPORTEXPORT,
// filled by the caller before MLM_IMPORT and by the editor on MLM_EXPORT. Both advance the
// insertion point they are given, so that chunks follow each other.
#pragma once

#include <cstddef>

#include "pm/controls/MleDocument.h"
#include "pm/pmctls.h"

namespace pm::controls {

class MleTransfer {
  public:
    bool setBuffer(PVOID buffer, ULONG size);
    bool queryBuffer(PVOID* buffer, PULONG size) const;
    // Only the clipboard text format and the untranslated one are known; both exchange the
    // bytes as they are, each break with the bytes it came with.
    bool setFormat(ULONG format);
    ULONG format() const { return format_; }

    // Imports `count` bytes of the buffer at *point (-1: the cursor) and moves *point behind
    // them; answers the bytes taken.
    MleImport import(MleDocument& document, PIPT point, ULONG count) const;
    // Exports from *point at most *count bytes (and no more than the buffer holds), moving
    // *point behind what was written and taking it off *count; answers the bytes written.
    ULONG exportText(const MleDocument& document, PIPT point, PULONG count) const;

  private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    ULONG format_ = MLFIE_CFTEXT;
};

}  // namespace pm::controls
