#include "pm/dialogs/FileDialogListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "pm/dos/FileSystemNames.h"
#include "pm/text/CaseFold.h"

namespace pm::dialogs {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

enum class EntryKind { Folder, File, Other };

// The entry's kind from the folder itself where the file system says it, so that a large folder
// costs one pass; links and file systems that do not say are asked with stat, which follows
// links as a person expects a link to a folder to behave. A link that leads nowhere is a file
// name that may still be saved under.
EntryKind kindOf(const std::filesystem::path& folder, const dirent& entry) {
    switch (entry.d_type) {
        case DT_DIR:
            return EntryKind::Folder;
        case DT_REG:
            return EntryKind::File;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return EntryKind::Other;
    }
    struct stat info {};
    if (stat((folder / entry.d_name).c_str(), &info) != 0) return EntryKind::File;
    if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
    return S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Other;
}

// Compares runs of digits by their value (ignoring leading zeros) and everything else folded
// to lower case; 0 when the two are equal in that sense.
int compareNaturally(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t si = i, sj = j;
            while (si < a.size() && a[si] == '0') ++si;
            while (sj < b.size() && b[sj] == '0') ++sj;
            size_t ei = si, ej = sj;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
            if (int c = a.substr(si, ei - si).compare(b.substr(sj, ej - sj))) return c;
            i = ei, j = ej;
            continue;
        }
        auto ca = static_cast<unsigned char>(text::CaseFold::fold(a[i]));
        auto cb = static_cast<unsigned char>(text::CaseFold::fold(b[j]));
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i, ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

FileDialogListing FileDialogListing::read(const std::filesystem::path& folder) {
    FileDialogListing listing;
    DirPtr dir(opendir(folder.c_str()));
    if (!dir) {
        listing.error_ = std::strerror(errno);
        return listing;
    }
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        const EntryKind kind =
            name == "." || name == ".." ? EntryKind::Other : kindOf(folder, *entry);
        if (kind != EntryKind::Other) listing.add(name, kind == EntryKind::Folder);
        errno = 0;
    }
    if (errno != 0) listing.error_ = std::strerror(errno);
    listing.sort();
    return listing;
}

void FileDialogListing::add(std::string_view name, bool isSubfolder) {
    std::optional<std::string> shown = dos::FileSystemNames::toSystem(name);
    if (!shown) {
        ++unrepresentable_;
        return;
    }
    (isSubfolder ? folders_ : files_).push_back(std::move(*shown));
}

void FileDialogListing::sort() {
    std::sort(folders_.begin(), folders_.end(), comesBefore);
    std::sort(files_.begin(), files_.end(), comesBefore);
}

// Names equal but for case or leading zeros keep a fixed order by their bytes.
bool FileDialogListing::comesBefore(std::string_view a, std::string_view b) {
    int c = compareNaturally(a, b);
    return c != 0 ? c < 0 : a < b;
}

}  // namespace pm::dialogs
