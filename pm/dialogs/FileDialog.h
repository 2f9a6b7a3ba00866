// WinFileDlg: the platform's standard dialog for choosing a file to open or a name to save
// under. It shows one folder at a time: its path, its sub-folders (with ".." to go up), its
// files that match the pattern, and a name field that takes a file name, a relative or full
// path, a folder to go to or a pattern to list by. It shows names in code page 850 but takes
// and answers full paths in the file system's bytes, so the name answered is the file picked.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "pm/dialogs/FileDialogListing.h"
#include "pm/dialogs/FileDialogPattern.h"
#include "pm/pmdlg.h"

namespace pm::dialogs {

struct FileDialogTarget;

// The dialog is shared by its window, which keeps it as its state, and the call that runs it.
class FileDialog : public std::enable_shared_from_this<FileDialog> {
  public:
    // The record has been checked; answers the dialog window, 0 when it could not be made.
    static HWND run(HWND parent, HWND owner, FILEDLG& record);

  private:
    explicit FileDialog(const FILEDLG& record);

    HWND build(HWND parent, HWND owner) const;
    void place(HWND dialog, HWND owner, const FILEDLG& record) const;
    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    void initialize(HWND dialog);
    MRESULT control(HWND dialog, USHORT id, USHORT code);
    MRESULT command(HWND dialog, USHORT id);

    void start(HWND dialog, std::string_view given);
    void goTo(HWND dialog, const std::filesystem::path& folder);
    void showFolders(HWND dialog) const;
    void showFiles(HWND dialog);
    void enterListedFolder(HWND dialog);
    void accept(HWND dialog);
    void follow(HWND dialog, const FileDialogTarget& target);
    void choose(HWND dialog, const std::filesystem::path& file);
    bool mayReplace(HWND dialog, const std::string& fullName) const;
    void report(HWND dialog, const std::string& text) const;
    void setName(HWND dialog, std::string_view name);
    void offerName(HWND dialog, const std::string& fileSystemName);

    bool saveAs_;
    std::string title_;
    std::string okText_;
    std::string given_;
    std::filesystem::path folder_;
    FileDialogPattern pattern_;
    FileDialogListing listing_;
    std::string notShown_;  // what the lists leave out, kept below any error the user caused
    struct OfferedName {
        std::string text;            // as the name field shows it
        std::string fileSystemName;  // the name it stands for
    };
    OfferedName offered_;
    std::string chosen_;
};

}  // namespace pm::dialogs
