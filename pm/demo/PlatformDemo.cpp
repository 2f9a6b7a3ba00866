// A small text editor made only of the platform's own windows, which the run command starts until
// the editor takes its place: a standard frame whose client is filled by a multi-line editor. It
// edits the file named on the command line (a missing file starts empty under that name), saves
// it with F2 through a temporary file in the same folder so that a failed save leaves the
// original as it was, finds text with Ctrl+F, and asks before F3 closes a changed text.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pm/controls/Clipboard.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/display/SdlBackend.h"
#include "pm/pm.h"

namespace {

constexpr ULONG kResources = 1;  // the menu bar, the accelerator table and the find dialog
constexpr USHORT kFileMenu = 100, kSave = 101, kExit = 102;
constexpr USHORT kEditMenu = 200, kUndo = 201, kCut = 202, kCopy = 203, kPaste = 204, kClear = 205,
                 kSelectAll = 206, kFind = 207;
constexpr USHORT kEditor = 1;
constexpr USHORT kFindLabel = 10, kFindText = 11, kFindCase = 12;
constexpr size_t kChunk = 16384;
constexpr const char* kCaption = "Quorvane";
constexpr const char* kClientClass = "Quorvane Editor";

void registerResources() {
    pm::MenuTemplate menu;
    menu.items = {
        {MIS_TEXT | MIS_SUBMENU,
         0,
         kFileMenu,
         "~File",
         {{MIS_TEXT, 0, kSave, "~Save\tF2", {}},
          {MIS_SEPARATOR, 0, 0, "", {}},
          {MIS_TEXT, 0, kExit, "E~xit\tF3", {}}}},
        {MIS_TEXT | MIS_SUBMENU,
         0,
         kEditMenu,
         "~Edit",
         {{MIS_TEXT, 0, kUndo, "~Undo\tAlt+Backspace", {}},
          {MIS_SEPARATOR, 0, 0, "", {}},
          {MIS_TEXT, 0, kCut, "Cu~t\tShift+Del", {}},
          {MIS_TEXT, 0, kCopy, "~Copy\tCtrl+Ins", {}},
          {MIS_TEXT, 0, kPaste, "~Paste\tShift+Ins", {}},
          {MIS_TEXT, 0, kClear, "Cl~ear\tDel", {}},
          {MIS_SEPARATOR, 0, 0, "", {}},
          {MIS_TEXT, 0, kSelectAll, "Select ~all\tCtrl+A", {}},
          {MIS_SEPARATOR, 0, 0, "", {}},
          {MIS_TEXT, 0, kFind, "~Find...\tCtrl+F", {}}}},
    };
    pm::AccelTableTemplate keys;
    keys.entries = {{AF_VIRTUALKEY, VK_F2, kSave},
                    {AF_VIRTUALKEY, VK_F3, kExit},
                    {AF_CHAR | AF_CONTROL, 'f', kFind}};
    pm::DialogTemplate find;
    find.title = "Find";
    find.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    find.style = WS_VISIBLE;
    find.x = 40, find.y = 40, find.cx = 200, find.cy = 62;
    find.items = {
        {WC_STATIC, "~Find:", WS_VISIBLE | SS_TEXT | DT_MNEMONIC, 6, 44, 30, 8, kFindLabel},
        {WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, 40, 44, 152, 8,
         kFindText},
        {WC_BUTTON, "~Case sensitive", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 40, 26, 100, 10,
         kFindCase},
        {WC_BUTTON, "~Ok", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFAULT, 6, 4, 44, 14, DID_OK},
        {WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP, 56, 4, 44, 14, DID_CANCEL},
    };
    auto& registry = pm::core::ResourceRegistry::instance();
    registry.add(0, kResources, menu);
    registry.add(0, kResources, keys);
    registry.add(0, kResources, find);
}

// The one text this program edits, and the file it came from ("" when it has no name).
struct Document {
    HWND frame = 0;
    HWND editor = 0;
    std::string path;
    std::vector<char> transfer = std::vector<char>(kChunk);  // the editor's import/export buffer
};
Document document;

// What the find dialog asked for last, offered again the next time.
struct FindRequest {
    std::string text;
    bool caseSensitive = false;
};
FindRequest lastFind;

LONG send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
    return LONG(LONGFROMMR(WinSendMsg(document.editor, msg, mp1, mp2)));
}

void tell(const std::string& text, ULONG style = MB_OK | MB_ERROR) {
    WinMessageBox(HWND_DESKTOP, document.frame, text.c_str(), kCaption, 0, style | MB_MOVEABLE);
}

std::string describeFailure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// ---- Loading ---------------------------------------------------------------------------------

// Adds the file's bytes to the empty text; answers "" or what went wrong.
std::string importFile(int fd, const std::string& path) {
    std::vector<char>& buffer = document.transfer;
    IPT point = 0;
    for (;;) {
        ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return describeFailure("Cannot read", path);
        if (got == 0) return "";
        if (send(MLM_IMPORT, &point, MPFROMLONG(ULONG(got))) != got) {
            return "The editor could not take the whole of " + path + ".";
        }
    }
}

// The text is drawn once, when it is complete; a part of a file is not kept.
std::string importWhole(int fd, const std::string& path) {
    send(MLM_DISABLEREFRESH);
    std::string failure = importFile(fd, path);
    if (!failure.empty()) WinSetWindowText(document.editor, "");
    send(MLM_ENABLEREFRESH);
    return failure;
}

// Opens the named file; a file that cannot be read leaves an empty text without a name, so that
// a later save cannot write a part of it over the whole.
void load(const std::string& path) {
    document.path = path;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return;
    std::string failure = fd < 0 ? describeFailure("Cannot open", path) : importWhole(fd, path);
    if (fd >= 0) close(fd);
    send(MLM_SETCHANGED, MPFROMLONG(FALSE));
    send(MLM_RESETUNDO);
    send(MLM_SETSEL, nullptr, nullptr);
    if (!failure.empty()) {
        document.path.clear();
        tell(failure + "\nThe text starts empty and has no file name.");
    }
}

// ---- Saving ----------------------------------------------------------------------------------

bool writeAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        ssize_t put = write(fd, bytes, count);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return false;
        bytes += put;
        count -= size_t(put);
    }
    return true;
}

// The file keeps its permissions; a new one gets those the user's mask allows.
mode_t modeFor(const std::string& path) {
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes the whole text to the temporary file; answers "" or what went wrong.
std::string exportText(int fd, const std::string& temporary) {
    std::vector<char>& buffer = document.transfer;
    LONG length = send(MLM_QUERYTEXTLENGTH);
    IPT point = 0;
    while (point < length) {
        ULONG count = ULONG(buffer.size());
        LONG exported = send(MLM_EXPORT, &point, &count);
        if (exported <= 0) return "The editor gave less text than it holds.";
        if (!writeAll(fd, buffer.data(), size_t(exported)))
            return describeFailure("Cannot write", temporary);
    }
    if (fsync(fd) != 0) return describeFailure("Cannot write", temporary);
    return "";
}

// The original is replaced only by a complete copy, in one step.
std::string saveAs(const std::string& path) {
    std::filesystem::path target(path);
    std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return describeFailure("Cannot create a file in", folder.string());
    std::string failure = fchmod(fd, modeFor(path)) != 0 ? describeFailure("Cannot set", temporary)
                                                         : exportText(fd, temporary);
    if (close(fd) != 0 && failure.empty()) failure = describeFailure("Cannot write", temporary);
    if (failure.empty() && rename(temporary.c_str(), path.c_str()) != 0) {
        failure = describeFailure("Cannot replace", path);
    }
    if (!failure.empty()) unlink(temporary.c_str());
    return failure;
}

bool save() {
    if (document.path.empty()) {
        tell("This text has no file name. Start the program with the name of a file to save to.");
        return false;
    }
    std::string failure = saveAs(document.path);
    if (!failure.empty()) {
        tell(failure + "\nThe file on disk is unchanged.");
        return false;
    }
    send(MLM_SETCHANGED, MPFROMLONG(FALSE));
    return true;
}

// Answers whether the program may close: a changed text is saved, dropped or kept on request.
bool mayClose() {
    if (!send(MLM_QUERYCHANGED)) return true;
    ULONG answer = WinMessageBox(HWND_DESKTOP, document.frame, "The text has changed. Save it?",
                                 kCaption, 0, MB_YESNOCANCEL | MB_QUERY | MB_MOVEABLE);
    if (answer == MBID_YES) return save();
    return answer == MBID_NO;
}

// ---- Finding ---------------------------------------------------------------------------------

MRESULT findProcedure(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            WinSendDlgItemMsg(dialog, kFindText, EM_SETTEXTLIMIT, MPFROMSHORT(255), nullptr);
            WinSetDlgItemText(dialog, kFindText, lastFind.text.c_str());
            WinSendDlgItemMsg(dialog, kFindText, EM_SETSEL, MPFROM2SHORT(0, 255), nullptr);
            WinSendDlgItemMsg(dialog, kFindCase, BM_SETCHECK, MPFROMSHORT(lastFind.caseSensitive),
                              nullptr);
            return nullptr;
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == DID_OK) {
                char text[256] = {};
                WinQueryDlgItemText(dialog, kFindText, sizeof text, text);
                lastFind.text = text;
                lastFind.caseSensitive =
                    LONGFROMMR(
                        WinSendDlgItemMsg(dialog, kFindCase, BM_QUERYCHECK, nullptr, nullptr)) != 0;
                WinDismissDlg(dialog, DID_OK);
                return nullptr;
            }
            break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

// Searches from the cursor to the end and selects the match.
void find() {
    if (WinDlgBox(HWND_DESKTOP, document.frame, findProcedure, 0, kResources, nullptr) != DID_OK)
        return;
    if (lastFind.text.empty()) return;
    MLE_SEARCHDATA search{};
    search.cb = sizeof search;
    search.pchFind = lastFind.text.data();
    search.cchFind = SHORT(lastFind.text.size());
    search.iptStart = -1;
    search.iptStop = -1;
    ULONG options = MLFSEARCH_SELECTMATCH | (lastFind.caseSensitive ? MLFSEARCH_CASESENSITIVE : 0);
    if (!send(MLM_SEARCH, MPFROMLONG(options), &search))
        tell("Text not found.", MB_OK | MB_INFORMATION);
}

// ---- The window ------------------------------------------------------------------------------

// Files pass through one buffer, untranslated, so that a save writes back the bytes read.
bool createEditor(HWND client) {
    document.editor = WinCreateWindow(client, WC_MLE, "", WS_VISIBLE | MLS_VSCROLL | MLS_HSCROLL, 0,
                                      0, 0, 0, client, HWND_TOP, kEditor, nullptr, nullptr);
    if (!document.editor) return false;
    send(MLM_SETIMPORTEXPORT, document.transfer.data(),
         MPFROMLONG(ULONG(document.transfer.size())));
    send(MLM_FORMAT, MPFROMLONG(MLFIE_NOTRANS));
    return true;
}

void enable(HWND menu, USHORT id, bool enabled) {
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
               MPFROM2SHORT(MIA_DISABLED, enabled ? 0 : MIA_DISABLED));
}

void initEditMenu(HWND menu) {
    bool selected = send(MLM_QUERYSEL, MPFROMLONG(MLFQS_MINSEL)) !=
                    send(MLM_QUERYSEL, MPFROMLONG(MLFQS_MAXSEL));
    enable(menu, kUndo, send(MLM_QUERYUNDO) != 0);
    enable(menu, kCut, selected);
    enable(menu, kCopy, selected);
    enable(menu, kClear, selected);
}

PFNWP frameProcedure = nullptr;

// The frame owns the menu bar and hears WM_INITMENU, but does not pass it to the client, so the
// Edit items are set here, before the pull-down shows.
MRESULT editorFrameProcedure(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITMENU && SHORT1FROMMP(mp1) == kEditMenu) initEditMenu(HWNDFROMMP(mp2));
    return frameProcedure(frame, msg, mp1, mp2);
}

// The editor has left its text as it was; the user learns why the copy or paste did nothing.
void tellClipboardFailure() {
    std::string reason = pm::controls::Clipboard::instance().failure();
    if (reason.empty()) reason = "The clipboard could not be used.";
    tell(reason + "\nThe text is unchanged.");
}

void command(HWND client, USHORT id) {
    switch (id) {
        case kSave:
            save();
            break;
        case kExit:
            WinPostMsg(client, WM_CLOSE, nullptr, nullptr);
            break;
        case kUndo:
            send(MLM_UNDO);
            break;
        case kCut:
            send(MLM_CUT);
            break;
        case kCopy:
            send(MLM_COPY);
            break;
        case kPaste:
            send(MLM_PASTE);
            break;
        case kClear:
            send(MLM_CLEAR);
            break;
        case kSelectAll:
            send(MLM_SETSEL, nullptr, MPFROMLONG(ULONG(send(MLM_QUERYTEXTLENGTH))));
            break;
        case kFind:
            find();
            break;
    }
}

MRESULT clientProcedure(HWND client, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            return MRFROMLONG(createEditor(client) ? FALSE : TRUE);
        case WM_SIZE:
            WinSetWindowPos(document.editor, 0, 0, 0, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2),
                            SWP_MOVE | SWP_SIZE);
            return nullptr;
        case WM_COMMAND:
            command(client, SHORT1FROMMP(mp1));
            return nullptr;
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == kEditor && SHORT2FROMMP(mp1) == MLN_CLPBDFAIL) {
                tellClipboardFailure();
            }
            return nullptr;
        case WM_CLOSE:
            if (mayClose()) WinPostMsg(client, WM_QUIT, nullptr, nullptr);
            return nullptr;
        default:
            return WinDefWindowProc(client, msg, mp1, mp2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: quorvane [FILE]\n");
        return 2;
    }
    std::string error;
    auto screen = pm::display::SdlBackend::open(error);
    if (!screen) {
        std::fprintf(stderr, "quorvane: cannot open the display: %s\n", error.c_str());
        return 1;
    }
    pm::display::installBackend(std::move(screen));

    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    registerResources();
    WinRegisterClass(hab, kClientClass, clientProcedure, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_MENU |
                  FCF_ACCELTABLE | FCF_TASKLIST;
    HWND client = 0;
    document.frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClientClass, kCaption, 0, 0,
                                        kResources, &client);
    if (!document.frame) {
        std::fprintf(stderr, "quorvane: cannot create the main window\n");
        return 1;
    }
    frameProcedure = WinSubclassWindow(document.frame, editorFrameProcedure);
    WinSetWindowPos(document.frame, HWND_TOP, 80, 60, 720, 520,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, document.editor);
    if (argc == 2) load(argv[1]);

    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
    WinDestroyWindow(document.frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
