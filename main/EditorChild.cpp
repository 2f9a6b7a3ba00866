#include "main/EditorChild.h"

#include <string>

#include "app/Application.h"
#include "framework/Commands.h"
#include "framework/MultiLineEdit.h"
#include "main/EditorMainWindow.h"
#include "pm/pmdlg.h"
#include "pm/pmgpi.h"
#include "print/EditPrintout.h"

constinit const DispatchTable::Entry EditorChild::dispatchEntries[] = {
    handler<&EditorChild::editorNotification>(childIndex(FID_CLIENT)),
    handler<&EditorChild::cmPrint>(commandIndex(command::print)),
    handler<&EditorChild::wmTimer>(messageIndex(WM_TIMER)),
};
constinit DispatchTable EditorChild::classDispatchTable{&FileWindow::classDispatchTable,
                                                        EditorChild::dispatchEntries};

namespace {

constexpr PCSZ numberPlaceholder = "%s";
// A full path and the number that tells two windows of the same file apart.
constexpr LONG captionCapacity = CCHMAXPATH + 20;
constexpr PCSZ clipboardFailure = "The clipboard could not be used.\nThe text is unchanged.";

}  // namespace

EditorChild::EditorChild(WindowObject* parent, PCSZ title, PCSZ fileName)
    : FileWindow(parent, title, fileName) {
    setFrameFlags(frameFlags() | FCF_ICON);
}

void EditorChild::setupWindow() {
    FileWindow::setupWindow();
    if (MultiLineEdit* text = editor()) text->setBackColor(CLR_WHITE);
    followLoadEnd();
}

// ---- Loading ---------------------------------------------------------------------------------

// A load in steps goes on from the window's timer.
void EditorChild::wmTimer(Message& message) {
    dispatchToBase(classDispatchTable, *this, message);
    followLoadEnd();
}

// The loaded text's steps are forgotten at its end without a word from the editor, whose change
// notices during the load spoke of undoable steps.
void EditorChild::followLoadEnd() {
    if (isLoading()) return;
    if (EditorMainWindow* main = mainWindow()) main->followActiveUndo();
}

// ---- Caption ---------------------------------------------------------------------------------

std::string EditorChild::captionFormat(PCSZ text) {
    std::string caption;
    bool placed = false;
    for (PCSZ at = text; *at != '\0'; ++at) {
        // Only the first "%s" of a caption can take the number, so a "%s" of the text's own
        // gets the number's place in front of it; it still reads as it stands.
        if (!placed && at[0] == '%' && at[1] == 's') {
            caption += numberPlaceholder;
            placed = true;
        }
        caption.push_back(*at);
        if (*at == '%') caption.push_back('%');
    }
    if (placed) return caption;
    // "(Untitled)" numbers as "(Untitled:2)". A ')' inside the text, as in a file name like
    // "notes (old).txt", is no closing one: the name stays whole and the number follows it.
    const bool closing = !caption.empty() && caption.back() == ')';
    if (closing) caption.pop_back();
    caption += numberPlaceholder;
    if (closing) caption.push_back(')');
    return caption;
}

void EditorChild::setCaption(PCSZ text) {
    if (text == nullptr || *text == '\0') {
        FrameWindow::setCaption(text);
        return;
    }
    FrameWindow::setCaption(captionFormat(text).c_str());
}

// ---- Printing -------------------------------------------------------------------------------

// The printout is titled with the caption the user sees, number included.
void EditorChild::cmPrint(Message& /*message*/) {
    EditorMainWindow* main = mainWindow();
    Printer* printer = main != nullptr ? main->printer() : nullptr;
    MultiLineEdit* text = editor();
    if (printer == nullptr || text == nullptr) return;
    char caption[captionCapacity] = {};
    WinQueryWindowText(handle_, captionCapacity, caption);
    EditPrintout printout(caption, text);
    printer->print(this, &printout);
}

// ---- The editor's notifications --------------------------------------------------------------

EditorMainWindow* EditorChild::mainWindow() const {
    WindowObject* client = parent();
    return client != nullptr ? dynamic_cast<EditorMainWindow*>(client->parent()) : nullptr;
}

// The notification ends here: the editor's activity concerns nobody further up.
void EditorChild::editorNotification(Message& message) {
    const USHORT code = SHORT2FROMMP(message.param1);
    if (code == MLN_CLPBDFAIL) {
        reportClipboardFailure();
        return;
    }
    followEditor(code);
}

void EditorChild::followEditor(USHORT code) {
    EditorMainWindow* main = mainWindow();
    MultiLineEdit* text = editor();
    if (main == nullptr || text == nullptr) return;
    switch (code) {
        // A change need not be undoable: loading a file ends by forgetting its steps.
        case MLN_CHANGE:
            main->enableCommandButton(command::undo, text->canUndo());
            break;
        case MLN_SETFOCUS:
            main->enableCommandButton(command::cut, text->canCut());
            main->enableCommandButton(command::copy, text->canCopy());
            main->enableCommandButton(command::paste, text->canPaste());
            main->enableCommandButton(command::undo, text->canUndo());
            break;
        case mleNotification::endSelect:
        case mleNotification::doubleClick:
        case mleNotification::character:
            main->enableCommandButton(command::cut, text->canCut());
            main->enableCommandButton(command::copy, text->canCopy());
            break;
        case mleNotification::buttonDown:
            main->enableCommandButton(command::cut, false);
            main->enableCommandButton(command::copy, false);
            break;
        case mleNotification::cut:
            main->enableCommandButton(command::cut, false);
            main->enableCommandButton(command::copy, false);
            main->enableCommandButton(command::paste, true);
            break;
        case mleNotification::copy:
            main->enableCommandButton(command::paste, true);
            break;
        default:
            break;
    }
}

// The question forgets the editor's steps without a word from the editor.
bool EditorChild::askSave() {
    const bool answer = FileWindow::askSave();
    if (EditorMainWindow* main = mainWindow()) main->followActiveUndo();
    return answer;
}

// The editor changed nothing when a copy or paste failed; without a word the user would take
// the paste for done, or lose the text a cut meant to keep.
void EditorChild::reportClipboardFailure() {
    PCSZ title = theApplication != nullptr ? theApplication->appTitle() : nullptr;
    WinMessageBox(HWND_DESKTOP, handle_, clipboardFailure, title, 0,
                  MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE);
}
