/*
 * Shows the modal dialog in which the user picks paper, orientation and, where the driver has one,
 * an output folder. run lays the dialog out, builds it and waits in the modal loop; meanwhile
 * procedure fills the controls on WM_INITDLG and takes the choices on OK. The two share a Session,
 * which holds a working copy of the properties, so the caller's own change only after a confirmed
 * OK.
 */
#include "pm/dev/JobPropertiesDialog.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "pm/base/CodePage850.h"
#include "pm/core/ThreadContext.h"
#include "pm/core/WindowStates.h"
#include "pm/dialogs/DialogBuilder.h"
#include "pm/dialogs/DialogPlacement.h"
#include "pm/dialogs/ModalLoop.h"
#include "pm/dialogs/TemplateLoader.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"
#include "pm/pmframe.h"
#include "pm/pmres.h"

namespace pm::dev {

struct JobPropertiesDialog::Session {
    JobProperties properties;
    bool withFolder;
    bool confirmed = false;
};

namespace {

constexpr ULONG shown = WS_VISIBLE;
constexpr ULONG stop = WS_VISIBLE | WS_TABSTOP;
constexpr ULONG label = shown | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC;
// The folder row, which only the PDF printer has, raises everything above it.
constexpr LONG folderRows = 26;

// Builds the template in dialog units, with y counted upwards from the bottom edge. With the
// folder row, up is 26: the height grows from 110 to 136 and the paper list moves from y 30 to 56,
// while the buttons stay at 6.
DialogTemplate layout(bool withFolder, std::string_view deviceName) {
    using Self = JobPropertiesDialog;
    const LONG up = withFolder ? folderRows : 0;
    DialogTemplate dialog;
    dialog.title = "Job Properties";
    dialog.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    dialog.cx = 200, dialog.cy = 110 + up;
    // The printer line goes without DT_MNEMONIC, so that a tilde in a device name is not taken as
    // a mnemonic mark. ~Landscape has no WS_GROUP, which keeps it in one group with P~ortrait, so
    // that checking either clears the other.
    dialog.items = {
        {WC_STATIC, "Printer: " + std::string(deviceName), label & ~DT_MNEMONIC, 7, 98 + up, 186, 8,
         Self::kPrinterText},
        {WC_STATIC, "~Paper size:", label, 7, 86 + up, 110, 8, 0xFFFF},
        {WC_LISTBOX, "", stop | WS_GROUP, 7, 30 + up, 110, 54, Self::kPaperList},
        {WC_STATIC, "Orientation", shown | SS_GROUPBOX, 124, 44 + up, 70, 50, 0xFFFF},
        {WC_BUTTON, "P~ortrait", stop | WS_GROUP | BS_AUTORADIOBUTTON, 130, 70 + up, 60, 10,
         Self::kPortrait},
        {WC_BUTTON, "~Landscape", stop | BS_AUTORADIOBUTTON, 130, 56 + up, 60, 10,
         Self::kLandscape},
    };
    if (withFolder) {
        dialog.items.push_back(
            {WC_STATIC, "Output ~folder (empty: the default):", label, 7, 42, 186, 8, 0xFFFF});
        dialog.items.push_back({WC_ENTRYFIELD, "", stop | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL, 9,
                                30, 182, 8, Self::kFolderField});
    }
    dialog.items.push_back({WC_BUTTON, "~OK", stop | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 7, 6,
                            45, 14, USHORT(DID_OK)});
    dialog.items.push_back(
        {WC_BUTTON, "~Cancel", stop | BS_PUSHBUTTON, 57, 6, 45, 14, USHORT(DID_CANCEL)});
    return dialog;
}

bool isFolder(const std::string& cp850) {
    std::error_code error;
    // The overload with an error code does not throw on a file system error: a path that cannot be
    // examined simply counts as no folder.
    return std::filesystem::is_directory(base::CodePage850::toUtf8(cp850), error);
}

}  // namespace

// None when the thread has no message queue or the dialog cannot be built, false when the user
// does not confirm, true when properties has been replaced.
std::optional<bool> JobPropertiesDialog::run(JobProperties& properties, const PrinterDriver& driver,
                                             std::string_view deviceName) {
    if (!core::currentQueue()) return std::nullopt;
    // Shared ownership lets run read the choices after the window, which holds the session too,
    // has been destroyed.
    auto session = std::make_shared<Session>(Session{properties, driver.hasOutputFolder()});
    HWND owner = WinQueryActiveWindow(HWND_DESKTOP);
    const dialogs::DialogPlan plan = dialogs::TemplateLoader::planOf(
        layout(session->withFolder, deviceName), HWND_DESKTOP, owner, &procedure, 0, 0);
    // Passes the address of the shared pointer itself, not of the session; procedure casts mp2
    // back to exactly that type, so the two must change together.
    const dialogs::BuiltDialog built = dialogs::DialogBuilder::build(plan, &session);
    if (!built.hwnd) return std::nullopt;
    // On the middle of the screen, where the user looks for a dialog that no window places.
    dialogs::DialogPlacement::centre(built.hwnd, HWND_DESKTOP);
    const ULONG result = dialogs::ModalLoop::run(built.hwnd);
    // The window may already be gone when the loop ends.
    if (WinIsWindow(0, built.hwnd)) WinDestroyWindow(built.hwnd);
    // DID_OK alone is not enough: confirmed is set only once take has accepted the fields.
    if (result != DID_OK || !session->confirmed) return false;
    properties = session->properties;
    return true;
}

MRESULT JobPropertiesDialog::procedure(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Finds nothing for messages that come before WM_INITDLG has attached the session, hence the
    // test under WM_COMMAND.
    std::shared_ptr<Session> session = core::WindowStates::find<Session>(dialog);
    switch (msg) {
        case WM_INITDLG:
            session = *static_cast<std::shared_ptr<Session>*>(mp2);
            core::WindowStates::attach(dialog, session);
            fill(dialog, *session);
            break;
        case WM_COMMAND:
            if (session && SHORT1FROMMP(mp1) == DID_OK) {
                if (take(dialog, *session)) WinDismissDlg(dialog, DID_OK);
                // OK never reaches the default procedure, so the dialog stays open when take
                // refuses. Other commands, Cancel among them, go on to WinDefDlgProc.
                return nullptr;
            }
            break;
        default:
            break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

void JobPropertiesDialog::fill(HWND dialog, const Session& session) {
    const auto papers = PaperSize::all();
    // Each paper goes in at the end, so that a list position equals the index into
    // PaperSize::all() that JobProperties::paper holds; take relies on this.
    for (const PaperSize& paper : papers) {
        WinSendDlgItemMsg(dialog, kPaperList, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)),
                          MPFROMP(paper.shownName));
    }
    WinSendDlgItemMsg(dialog, kPaperList, LM_SELECTITEM,
                      MPFROMSHORT(USHORT(session.properties.paper)), MPFROMSHORT(TRUE));
    const USHORT orientation = session.properties.landscape ? kLandscape : kPortrait;
    WinSendDlgItemMsg(dialog, orientation, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    if (session.withFolder) {
        WinSendDlgItemMsg(dialog, kFolderField, EM_SETTEXTLIMIT, MPFROMSHORT(kFolderLimit),
                          nullptr);
        WinSetDlgItemText(dialog, kFolderField, session.properties.outputFolder.c_str());
    }
}

// The choices into the session; false, with the user told why, while the folder named is none.
bool JobPropertiesDialog::take(HWND dialog, Session& session) {
    // Works on a copy, so a refused folder leaves the session as it was.
    JobProperties chosen = session.properties;
    const auto selected = SHORT(SHORT1FROMMR(WinSendDlgItemMsg(
        dialog, kPaperList, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr)));
    // With nothing selected the query gives LIT_NONE, which is negative, and the earlier paper is
    // kept.
    if (selected >= 0 && selected < SHORT(PaperSize::all().size())) chosen.paper = selected;
    chosen.landscape =
        SHORT1FROMMR(WinSendDlgItemMsg(dialog, kLandscape, BM_QUERYCHECK, nullptr, nullptr)) == 1;
    if (session.withFolder) {
        // One byte more than the text limit that fill gives the field, for the terminating zero.
        char folder[kFolderLimit + 1] = {};
        WinQueryDlgItemText(dialog, kFolderField, sizeof folder, folder);
        chosen.outputFolder = folder;
        // An empty folder is accepted without a check, since it stands for the default one.
        if (!chosen.outputFolder.empty() && !isFolder(chosen.outputFolder)) {
            const std::string text = "The folder " + chosen.outputFolder + " does not exist.";
            WinMessageBox(HWND_DESKTOP, dialog, text.c_str(), "Job Properties", 0,
                          MB_OK | MB_ERROR | MB_MOVEABLE);
            // Puts the user back in the field to correct; the dialog is still open because take
            // returns false.
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kFolderField));
            return false;
        }
    }
    session.properties = std::move(chosen);
    session.confirmed = true;
    return true;
}

}  // namespace pm::dev
