/*
 * Moves text between the document and a buffer that belongs to the caller. Only the pointer and
 * size are kept, so the buffer must stay valid until another is set or the transfers are over;
 * both directions are limited to its size.
 */
#include "pm/controls/MleTransfer.h"

#include <algorithm>

namespace pm::controls {

bool MleTransfer::setBuffer(PVOID buffer, ULONG size) {
    if (!buffer || size == 0) return false;
    buffer_ = static_cast<char*>(buffer);
    size_ = size;
    return true;
}

bool MleTransfer::queryBuffer(PVOID* buffer, PULONG size) const {
    if (!buffer_) return false;
    if (buffer) *buffer = buffer_;
    if (size) *size = ULONG(size_);
    return true;
}

bool MleTransfer::setFormat(ULONG format) {
    if (format != MLFIE_CFTEXT && format != MLFIE_NOTRANS) return false;
    format_ = format;
    return true;
}

MleImport MleTransfer::import(MleDocument& document, PIPT point, ULONG count) const {
    if (!buffer_ || !point || count == 0) return {};
    std::string_view bytes(buffer_, std::min<size_t>(count, size_));
    MleImport outcome = document.import(*point, bytes);
    // When nothing was taken the point keeps its value, even a -1 for the cursor.
    if (outcome.bytes > 0) *point = IPT(outcome.next);
    return outcome;
}

ULONG MleTransfer::exportText(const MleDocument& document, PIPT point, PULONG count) const {
    if (!buffer_ || !point || !count || *point < 0) return 0;
    int64_t position = *point;
    size_t written =
        document.store().exportBytes(position, -1, buffer_, std::min<size_t>(*count, size_));
    *point = IPT(position);
    *count -= ULONG(written);
    return ULONG(written);
}

}  // namespace pm::controls
