/*
 * Builds stamps from the platform's file queries, by open handle or by name, both through one
 * conversion that leaves the stamp unknown when the query fails.
 */
#include "editor/FileStamp.h"

FileStamp FileStamp::from(APIRET rc, const FILESTAMP& stamp) {
    FileStamp seen;
    if (rc != NO_ERROR) return seen;
    seen.known_ = true;
    seen.size_ = stamp.cbFile;
    seen.lastWrite_ = stamp.nsLastWrite;
    return seen;
}

FileStamp FileStamp::ofFile(HFILE file) {
    FILESTAMP stamp{};
    return from(DosQueryFileInfo(file, FIL_STAMP, &stamp, sizeof stamp), stamp);
}

FileStamp FileStamp::ofPath(PCSZ fileName) {
    FILESTAMP stamp{};
    return from(DosQueryPathInfo(fileName, FIL_STAMP, &stamp, sizeof stamp), stamp);
}

bool FileStamp::changedOnDisk(PCSZ fileName) const {
    if (!known_) return false;
    const FileStamp now = ofPath(fileName);
    // The known_ test is needed: an unknown stamp would otherwise compare as different, and a
    // missing file as changed.
    return now.known_ && now != *this;
}
