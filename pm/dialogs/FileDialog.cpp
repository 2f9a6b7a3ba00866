/*
 * Lets the user pick a file to open or a name to save under, and writes the answer into the
 * caller's record. WinFileDlg checks the record; run then builds the window, places it and stays
 * in the modal loop until the dialog is dismissed. The caller's name and what is typed are both
 * resolved to a target: a folder or pattern relists through goTo, while a file is offered at the
 * start and, on OK, handed to choose. The lists are filled from folder_, pattern_ and listing_, so
 * these must be set first. Only choose sets chosen_, which run copies out after the loop.
 */
#include "pm/dialogs/FileDialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pm/controls/TextMeasure.h"
#include "pm/core/ThreadContext.h"
#include "pm/core/WindowStates.h"
#include "pm/dialogs/DialogBuilder.h"
#include "pm/dialogs/DialogPlacement.h"
#include "pm/dialogs/FileDialogInput.h"
#include "pm/dialogs/FileDialogLayout.h"
#include "pm/dialogs/ModalLoop.h"
#include "pm/dialogs/WindowText.h"
#include "pm/dos/FileSystemNames.h"
#include "pm/pmctls.h"

namespace pm::dialogs {

namespace {

using Layout = FileDialogLayout;
constexpr size_t kMostListed = 32767;  // what a list box can hold

// The error_code form does not throw, so a path that is missing or cannot be examined simply
// counts as no folder.
bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// A name as the dialog shows it; a character the code page cannot hold shows as '?', which is
// only ever shown, never answered.
std::string shown(const std::filesystem::path& path) {
    return dos::FileSystemNames::shown(path.native());
}

// Falls back to HOME, then to the root, when the working folder cannot be had, for instance
// because it was removed. An empty HOME counts as unset.
std::filesystem::path currentFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    if (!error) return folder;
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

// The folder itself, or the nearest folder above it that exists.
std::filesystem::path nearestFolder(std::filesystem::path path) {
    while (!isFolder(path) && path.has_relative_path()) path = path.parent_path();
    // The climb ends at the root, or at an empty path if the name was relative; the empty path is
    // no folder and gives the current one. With only /home existing, /home/a/b gives /home.
    return isFolder(path) ? path : currentFolder();
}

// Counts how many characters at the end of the text fit the width, adding advances from the last
// one backwards. With advances of 8 and a width of 20, 8 and 16 fit and 24 does not, so the answer
// is 2. No room gives 0.
size_t trailingFit(const controls::TextMeasure& measure, std::string_view text, LONG width) {
    size_t count = 0;
    for (LONG used = 0; count < text.size(); ++count) {
        used += measure.advance(static_cast<unsigned char>(text[text.size() - 1 - count]));
        if (used > width) break;
    }
    return count;
}

// A path too long for its line loses its leading folders, so that the folder's own name shows.
std::string fittedPath(HWND line, const std::string& path) {
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(line, &rect);
    HPS hps = WinGetPS(line);
    controls::TextMeasure measure(hps);
    std::string fitted = path;
    if (measure.valid() && measure.width(path) > rect.xRight) {
        const std::string ellipsis = "...";
        LONG room = rect.xRight - measure.width(ellipsis);
        // The search starts at 1 to pass over the leading slash, where a cut would drop nothing.
        // For /home/ann/texts it tries /ann/texts, then /texts, and stops at the first that fits
        // beside the ellipsis.
        size_t cut = path.find('/', 1);
        while (cut != std::string::npos && measure.width(path.substr(cut)) > room)
            cut = path.find('/', cut + 1);
        // Not even the last name fits with its slash, so the cut falls inside the name and keeps
        // its end.
        if (cut == std::string::npos) cut = path.size() - trailingFit(measure, path, room);
        fitted = ellipsis + path.substr(cut);
    }
    WinReleasePS(hps);
    return fitted;
}

HWND item(HWND dialog, USHORT id) {
    return WinWindowFromID(dialog, id);
}

// Answers an empty string when nothing is selected. The index must be read as signed, because the
// list box says "none" with -1.
std::string selectedText(HWND dialog, USHORT list) {
    SHORT index = SHORT(SHORT1FROMMR(WinSendDlgItemMsg(dialog, list, LM_QUERYSELECTION,
                                                       MPFROMSHORT(USHORT(LIT_FIRST)), nullptr)));
    if (index < 0) return {};
    char text[CCHMAXPATH] = {};
    WinSendDlgItemMsg(dialog, list, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(index), sizeof text),
                      MPFROMP(text));
    return text;
}

// The search minds case because the file system may hold names that differ only in case, and each
// has its own row. Without a match the selection stays as it is.
void selectText(HWND dialog, USHORT list, const std::string& text) {
    SHORT index = SHORT(SHORT1FROMMR(WinSendDlgItemMsg(
        dialog, list, LM_SEARCHSTRING, MPFROM2SHORT(LSS_CASESENSITIVE, USHORT(LIT_FIRST)),
        MPFROMP(text.c_str()))));
    if (index >= 0)
        WinSendDlgItemMsg(dialog, list, LM_SELECTITEM, MPFROMSHORT(USHORT(index)),
                          MPFROMSHORT(TRUE));
}

// Replaces the whole list and appends at the end, so the rows keep the order given. The strings
// are only pointed to and must outlive the call.
void insertAll(HWND list, const std::vector<const std::string*>& texts) {
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    for (const std::string* text : texts)
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(text->c_str()));
}

}  // namespace

HWND FileDialog::run(HWND parent, HWND owner, FILEDLG& record) {
    // This share keeps the object alive after the window and its share are gone, so that chosen_
    // can still be read below.
    std::shared_ptr<FileDialog> dialog(new FileDialog(record));
    HWND hwnd = dialog->build(parent, owner);
    if (!hwnd) return 0;
    dialog->place(hwnd, owner, record);
    ULONG result = ModalLoop::run(hwnd);
    if (WinIsWindow(0, hwnd)) WinDestroyWindow(hwnd);
    if (result == DID_OK && !dialog->chosen_.empty()) {
        // The extra byte is the terminator. It fits because choose refuses names of CCHMAXPATH
        // characters or more.
        std::memcpy(record.szFullFile, dialog->chosen_.c_str(), dialog->chosen_.size() + 1);
        record.lReturn = DID_OK;
        record.ulFQFCount = 1;
    } else {
        // On cancel szFullFile keeps what the caller put there.
        record.lReturn = DID_CANCEL;
    }
    // The window is gone by now; the handle only tells the caller that the dialog ran, and lReturn
    // tells how it ended.
    return hwnd;
}

// title_ depends on saveAs_, so saveAs_ must stay declared before it in the class. Reading
// szFullFile as a string relies on WinFileDlg having found its terminator.
FileDialog::FileDialog(const FILEDLG& record)
    : saveAs_((record.fl & FDS_SAVEAS_DIALOG) != 0),
      title_(record.pszTitle ? record.pszTitle
             : saveAs_       ? "Save As"
                             : "Open"),
      okText_(record.pszOKButton ? record.pszOKButton : "OK"),
      given_(record.szFullFile) {}

HWND FileDialog::build(HWND parent, HWND owner) const {
    DialogPlan plan = Layout::plan(title_, okText_);
    plan.parent = parent;
    plan.owner = owner;
    plan.procedure = procedure;
    // The object travels as the creation parameter and comes back to procedure as mp2 of
    // WM_INITDLG.
    return DialogBuilder::build(plan, const_cast<FileDialog*>(this)).hwnd;
}

void FileDialog::place(HWND dialog, HWND owner, const FILEDLG& record) const {
    if (!(record.fl & FDS_CENTER)) {
        // SWP_MOVE alone makes the zero width and height count for nothing, so the dialog keeps
        // its built size.
        WinSetWindowPos(dialog, 0, record.x, record.y, 0, 0, SWP_MOVE);
        return;
    }
    DialogPlacement::centre(dialog, owner);
}

MRESULT FileDialog::procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
        auto* dialog = static_cast<FileDialog*>(mp2);
        // The state is attached before initialize, because filling the controls can send notices
        // back here, and those find the dialog only through its window.
        core::WindowStates::attach(hwnd, dialog->shared_from_this());
        dialog->initialize(hwnd);
        // TRUE tells the system that the focus has been set already, so it does not move it to the
        // first tab stop.
        return MRFROMLONG(TRUE);
    }
    // Messages that come before WM_INITDLG find no state and go to the default procedure. The
    // share held here keeps the object alive while a handler dismisses the dialog.
    std::shared_ptr<FileDialog> dialog = core::WindowStates::find<FileDialog>(hwnd);
    if (dialog && msg == WM_CONTROL) {
        return dialog->control(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    } else if (dialog && msg == WM_COMMAND) {
        return dialog->command(hwnd, SHORT1FROMMP(mp1));
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void FileDialog::initialize(HWND dialog) {
    // The limit leaves room for the terminator in a buffer of CCHMAXPATH.
    WinSendDlgItemMsg(dialog, Layout::kNameField, EM_SETTEXTLIMIT,
                      MPFROMSHORT(USHORT(CCHMAXPATH - 1)), nullptr);
    start(dialog, given_);
    WinSetFocus(HWND_DESKTOP, item(dialog, Layout::kNameField));
}

MRESULT FileDialog::control(HWND dialog, USHORT id, USHORT code) {
    if (id == Layout::kFolderList && code == LN_ENTER) {
        enterListedFolder(dialog);
    } else if (id == Layout::kFileList && code == LN_SELECT) {
        std::string name = selectedText(dialog, Layout::kFileList);
        if (!name.empty()) setName(dialog, name);
    } else if (id == Layout::kFileList && code == LN_ENTER) {
        // accept reads the name field and not the list, so it relies on the earlier LN_SELECT
        // having copied the row there.
        accept(dialog);
    }
    return nullptr;
}

// Only OK and Cancel end the dialog: OK first checks what the name field says.
MRESULT FileDialog::command(HWND dialog, USHORT id) {
    if (id == DID_OK) {
        accept(dialog);
    } else if (id == DID_CANCEL) {
        WinDismissDlg(dialog, DID_CANCEL);
    }
    // Other commands end here too, since WinDefDlgProc would dismiss the dialog on them.
    return nullptr;
}

// The caller's name is a pattern, a file name or a folder, relative to the current folder or
// full; a file name is offered in the name field and picked in the list when it is there.
void FileDialog::start(HWND dialog, std::string_view given) {
    using Kind = FileDialogTarget::Kind;
    if (given.empty()) return goTo(dialog, currentFolder());
    FileDialogTarget target = FileDialogInput::resolveFileSystemName(currentFolder(), given);
    std::string name = shown(target.path.filename());
    switch (target.kind) {
        case Kind::Folder:
            goTo(dialog, target.path);
            break;
        case Kind::Pattern:
            // The pattern must be set before goTo, which filters the files by it.
            pattern_ = FileDialogPattern(target.pattern);
            goTo(dialog, target.path);
            break;
        case Kind::File:
            goTo(dialog, target.path.parent_path());
            // A name shown with '?' would pick another file's row.
            if (dos::FileSystemNames::toSystem(target.path.filename().native()))
                selectText(dialog, Layout::kFileList, name);
            // This comes after the selection, whose LN_SELECT notice leads to setName and would
            // clear the offered name again.
            offerName(dialog, target.path.filename().native());
            break;
        case Kind::MissingFolder:
            // goTo rewrites the status line when it lists, so the message has to follow it.
            goTo(dialog, nearestFolder(target.path));
            report(dialog, "There is no folder " + shown(target.path) + ".");
            break;
    }
}

void FileDialog::goTo(HWND dialog, const std::filesystem::path& folder) {
    folder_ = folder;
    listing_ = FileDialogListing::read(folder_);
    HWND folderText = item(dialog, Layout::kFolderText);
    WinSetWindowText(folderText, fittedPath(folderText, shown(folder_)).c_str());
    showFolders(dialog);
    showFiles(dialog);
}

void FileDialog::showFolders(HWND dialog) const {
    static const std::string up = "..";
    std::vector<const std::string*> texts;
    // The root has no relative part and so gets no way up.
    if (folder_.has_relative_path()) texts.push_back(&up);
    for (const std::string& name : listing_.folders()) texts.push_back(&name);
    insertAll(item(dialog, Layout::kFolderList), texts);
}

void FileDialog::showFiles(HWND dialog) {
    std::vector<const std::string*> texts;
    size_t matching = 0;
    for (const std::string& name : listing_.files()) {
        if (!pattern_.matches(name)) continue;
        // Counting goes on past the limit so that the message can give the total: of 40000
        // matches, 32767 are listed and both numbers are shown.
        if (++matching <= kMostListed) texts.push_back(&name);
    }
    insertAll(item(dialog, Layout::kFileList), texts);
    WinSetDlgItemText(dialog, Layout::kFileLabel, ("F~iles (" + pattern_.text() + "):").c_str());

    // The status line holds one notice, so the gravest wins: a read error, then a cut list, then
    // names left out.
    if (!listing_.error().empty()) {
        notShown_ = "This folder cannot be read: " + listing_.error() + ".";
    } else if (matching > kMostListed) {
        notShown_ = "Only the first " + std::to_string(kMostListed) + " of " +
                    std::to_string(matching) + " files are listed.";
    } else if (listing_.unrepresentable() > 0) {
        int count = listing_.unrepresentable();
        notShown_ = std::to_string(count) + (count == 1 ? " name is" : " names are") +
                    " not listed: the system's code page cannot write them.";
    } else {
        notShown_.clear();
    }
    // An empty notice is written as well, which clears a message left from an earlier action.
    report(dialog, notShown_);
}

// After going up, the folder we came from is picked, so that the keyboard can go on from it.
void FileDialog::enterListedFolder(HWND dialog) {
    std::string name = selectedText(dialog, Layout::kFolderList);
    if (name.empty()) return;
    if (name == "..") {
        // The name is taken before goTo changes folder_. Going up from /home/ann lists /home and
        // picks ann.
        std::string cameFrom = shown(folder_.filename());
        goTo(dialog, folder_.parent_path());
        selectText(dialog, Layout::kFolderList, cameFrom);
    } else {
        goTo(dialog, folder_ / dos::FileSystemNames::toFileSystem(name));
    }
}

void FileDialog::accept(HWND dialog) {
    std::string typed = windowText(item(dialog, Layout::kNameField));
    if (typed.empty()) {
        report(dialog, "Type a file name or pick one from the list.");
    } else if (typed == offered_.text) {
        follow(dialog, FileDialogInput::resolveFileSystemName(folder_, offered_.fileSystemName));
    } else {
        follow(dialog, FileDialogInput::resolve(folder_, typed));
    }
    // follow may have dismissed the dialog, and then the focus must not be pulled back to it.
    if (WinIsWindow(0, dialog) && WinIsWindowVisible(dialog))
        WinSetFocus(HWND_DESKTOP, item(dialog, Layout::kNameField));
}

// Acts on what OK found. Unlike start, it takes a file as the answer, and for a missing folder it
// leaves the shown folder as it is.
void FileDialog::follow(HWND dialog, const FileDialogTarget& target) {
    using Kind = FileDialogTarget::Kind;
    switch (target.kind) {
        case Kind::Folder:
            goTo(dialog, target.path);
            // The field is emptied so that the next OK does not act on the same folder again.
            setName(dialog, "");
            break;
        case Kind::Pattern:
            pattern_ = FileDialogPattern(target.pattern);
            goTo(dialog, target.path);
            setName(dialog, "");
            break;
        case Kind::File:
            choose(dialog, target.path);
            break;
        case Kind::MissingFolder:
            report(dialog, "There is no folder " + shown(target.path) + ".");
            break;
    }
}

void FileDialog::choose(HWND dialog, const std::filesystem::path& file) {
    const std::string& fullName = file.native();
    // The terminator needs the last place, so a name of exactly CCHMAXPATH is already too long;
    // run relies on this bound when it copies.
    if (fullName.size() >= CCHMAXPATH) {
        report(dialog, "The full name is longer than " + std::to_string(CCHMAXPATH - 1) +
                           " characters; choose a shorter one.");
        return;
    }
    std::error_code error;
    bool exists = std::filesystem::exists(file, error);
    if (!saveAs_ && !exists) {
        report(dialog, "There is no file " + shown(file) + ".");
        return;
    }
    if (saveAs_ && exists && !mayReplace(dialog, shown(file))) return;
    // chosen_ is set before the dismissal because run treats DID_OK without a name as a cancel.
    chosen_ = fullName;
    WinDismissDlg(dialog, DID_OK);
}

bool FileDialog::mayReplace(HWND dialog, const std::string& fullName) const {
    std::string question = fullName + " already exists.\nDo you want to replace it?";
    // No is the default button, and any result other than Yes, a failed message box included,
    // keeps the file.
    return WinMessageBox(HWND_DESKTOP, dialog, question.c_str(), title_.c_str(), 0,
                         MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE | MB_DEFBUTTON2) == MBID_YES;
}

void FileDialog::report(HWND dialog, const std::string& text) const {
    WinSetDlgItemText(dialog, Layout::kStatusText, text.c_str());
}

// The name is selected, so that typing replaces it.
void FileDialog::setName(HWND dialog, std::string_view name) {
    offered_ = {};
    std::string text(name);
    WinSetDlgItemText(dialog, Layout::kNameField, text.c_str());
    WinSendDlgItemMsg(dialog, Layout::kNameField, EM_SETSEL, MPFROM2SHORT(0, USHORT(text.size())),
                      nullptr);
}

// The name field shows what the code page can of the name; left as it is, it still stands for the
// name's own bytes, which typing it again could not give.
void FileDialog::offerName(HWND dialog, const std::string& fileSystemName) {
    const std::string text = dos::FileSystemNames::shown(fileSystemName);
    setName(dialog, text);
    // Set only after setName, which clears the previous offer.
    offered_ = {text, fileSystemName};
}

}  // namespace pm::dialogs

HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild) {
    using pm::core::fail;
    // With an unknown size the record's layout is unknown too, so this failure leaves lReturn
    // alone, while the later ones set it to 0.
    if (!pfild || (pfild->cbSize != sizeof(FILEDLG) && pfild->cbSize != FILEDLG_PLATFORM_SIZE))
        return fail<HWND>(PMERR_PARAMETER_OUT_OF_RANGE);
    constexpr ULONG kKnownFlags = FDS_CENTER | FDS_OPEN_DIALOG | FDS_SAVEAS_DIALOG;
    // The two kinds exclude each other; with neither flag the dialog opens, since only the save
    // flag is looked at later.
    bool bothKinds = (pfild->fl & FDS_OPEN_DIALOG) && (pfild->fl & FDS_SAVEAS_DIALOG);
    if ((pfild->fl & ~kKnownFlags) || bothKinds || pfild->pfnDlgProc) {
        pfild->lReturn = 0;
        return fail<HWND>(PMERR_INVALID_FLAG);
    }
    // The name must end inside its buffer, because the constructor reads it up to the terminator.
    if (!std::memchr(pfild->szFullFile, 0, CCHMAXPATH)) {
        pfild->lReturn = 0;
        return fail<HWND>(PMERR_INVALID_STRING_PARM);
    }
    // A missing parent means the desktop and is filled in before the check; a missing owner is
    // allowed.
    if (!hwndParent) hwndParent = HWND_DESKTOP;
    if (!WinIsWindow(0, hwndParent) || (hwndOwner && !WinIsWindow(0, hwndOwner))) {
        pfild->lReturn = 0;
        return fail<HWND>(PMERR_INVALID_HWND);
    }
    return pm::dialogs::FileDialog::run(hwndParent, hwndOwner, *pfild);
}
