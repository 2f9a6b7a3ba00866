/*
 * Puts real dialogs and message boxes on the test screen, saves a screenshot of each and compares
 * a few pixels with the system colours. The look at the screen is queued with user->whenIdle
 * before the call that shows the dialog, because that call does not return until the dialog ends.
 * The queued step runs while the call waits, keeps what it saw in the test's locals and presses a
 * button to let the call return. Colours are judged after that, so a wrong one cannot keep a
 * dialog up.
 */
#include <filesystem>

#include "DialogFixture.h"
#include "pm/dialogs/MessageBox.h"
#include "pm/gpi/ColorTable.h"
#include "tests/support/ArtifactPath.h"

namespace pm::testing {
namespace {

constexpr ULONG kControlsDialog = 600;
constexpr USHORT kListBox = 120;
constexpr USHORT kScrollBar = 121;
constexpr USHORT kCaseCheck = 102;
constexpr USHORT kFromBeginning = 104;

// The colour must be one the system table holds, since the result of the lookup is used without a
// check.
std::uint32_t rgbOf(LONG color) {
    return *gpi::ColorTable::system().foreground(color);
}

// Every kind of control the dialogs of the program hold, laid out like its Find dialog.
DialogTemplate controlsTemplate() {
    constexpr ULONG shown = WS_VISIBLE, stop = WS_VISIBLE | WS_TABSTOP;
    DialogTemplate dialog;
    dialog.title = "Every Control";
    dialog.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    dialog.cx = 200, dialog.cy = 120;
    // Positions count from the dialog's lower left corner, so the buttons at y 4 are the bottom
    // row. WS_GROUP on the first radio button and again on the list box bounds the radio group
    // between them. The group boxes share 0xFFFF because nothing addresses them.
    dialog.items = {
        {WC_STATIC, "Text to find:", shown | SS_TEXT | DT_LEFT | DT_VCENTER, 5, 103, 55, 8, 100},
        {WC_ENTRYFIELD, "needle", stop | ES_MARGIN | ES_AUTOSCROLL, 65, 103, 128, 8, 101},
        {WC_STATIC, "Options", shown | SS_GROUPBOX, 5, 58, 90, 40, 0xFFFF},
        {WC_BUTTON, "~Case sensitive", stop | BS_AUTOCHECKBOX, 10, 76, 80, 10, kCaseCheck},
        {WC_BUTTON, "~Whole words", stop | BS_AUTOCHECKBOX, 10, 64, 80, 10, 103},
        {WC_STATIC, "Origin", shown | SS_GROUPBOX, 100, 58, 93, 40, 0xFFFF},
        {WC_BUTTON, "From ~beginning", stop | WS_GROUP | BS_AUTORADIOBUTTON, 105, 76, 80, 10,
         kFromBeginning},
        {WC_BUTTON, "From c~ursor", stop | BS_AUTORADIOBUTTON, 105, 64, 80, 10, 105},
        {WC_LISTBOX, "", stop | WS_GROUP, 5, 24, 90, 30, kListBox},
        {WC_SCROLLBAR, "", stop | SBS_HORZ, 100, 30, 93, 8, kScrollBar},
        {WC_BUTTON, "~Ok", stop | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 6, 4, 40, 14, DID_OK},
        {WC_BUTTON, "~Cancel", stop | BS_PUSHBUTTON, 50, 4, 40, 14, DID_CANCEL},
        {WC_BUTTON, "~Help", stop | BS_PUSHBUTTON | WS_DISABLED, 94, 4, 40, 14, 106},
    };
    return dialog;
}

class DialogLookTest : public DialogTest {};

TEST_F(DialogLookTest, ADialogHoldingEveryKindOfControl) {
    // A missing control class skips the test instead of failing it, before any template is
    // registered.
    for (PCSZ name : {WC_STATIC, WC_BUTTON, WC_ENTRYFIELD, WC_LISTBOX, WC_SCROLLBAR}) {
        if (!WinQueryClassInfo(hab, name, nullptr))
            GTEST_SKIP() << "control class " << name << " is not there yet";
    }
    addTemplate(kControlsDialog, controlsTemplate());
    // Fills the controls while the dialog is being set up, then gives no answer, so that the
    // default procedure still handles WM_INITDLG.
    onMessage() = [](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg != WM_INITDLG) return std::nullopt;
        for (const char* item : {"Cascade", "Tile", "Arrange icons", "Close all"}) {
            WinSendDlgItemMsg(hwnd, kListBox, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)),
                              MPFROMP(item));
        }
        // Items count from 0 in the order inserted above, so index 1 selects "Tile".
        WinSendDlgItemMsg(hwnd, kListBox, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
        WinSendDlgItemMsg(hwnd, kScrollBar, SBM_SETSCROLLBAR, MPFROMSHORT(30),
                          MPFROM2SHORT(0, 100));
        WinSendDlgItemMsg(hwnd, kCaseCheck, BM_SETCHECK, MPFROMSHORT(1), nullptr);
        WinSendDlgItemMsg(hwnd, kFromBeginning, BM_SETCHECK, MPFROMSHORT(1), nullptr);
        return std::nullopt;
    };
    HWND dialog = 0;
    std::uint32_t title = 0, background = 0;
    user->whenIdle([&] {
        dialog = driver->activeDialog();
        EXPECT_TRUE(user->saveScreenshot(artifactPath("dialog-with-every-control.png")));
        title = user->pixel(WinWindowFromID(dialog, FID_TITLEBAR), 30, 3);
        RECTL client{0, 0, 0, 0};
        // Turns the frame's rectangle into that of its client area and probes 3 pixels inside the
        // top right corner. No control reaches there: the template's items end at 193 of 200
        // across and 111 of 120 up.
        WinQueryWindowRect(dialog, &client);
        WinCalcFrameRect(dialog, &client, TRUE);
        background = user->pixel(dialog, client.xRight - 3, client.yTop - 3);
        driver->press("Cancel");
    });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, 0, recordingProcedure, kTestModule, kControlsDialog, nullptr),
              DID_CANCEL);
    EXPECT_EQ(title, rgbOf(SYSCLR_ACTIVETITLE)) << "the dialog is the active window";
    EXPECT_EQ(background, rgbOf(SYSCLR_DIALOGBACKGROUND));
}

struct IconCase {
    ULONG style;
    const char* file;
    POINTL probe;  // a point on the icon's mark or face
    LONG color;
};

TEST_F(DialogLookTest, MessageBoxesWithEachIcon) {
    const IconCase cases[] = {
        {MB_ERROR, "message-box-error.png", {16, 16}, CLR_WHITE},  // the bar across the stop sign
        {MB_ICONQUESTION, "message-box-question.png", {5, 16}, CLR_BLUE},
        {MB_WARNING, "message-box-warning.png", {16, 16}, CLR_BLACK},  // the exclamation mark
        {MB_INFORMATION, "message-box-information.png", {16, 12}, CLR_WHITE},  // the i
    };

    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::uint32_t probed = 0, corner = 0, edge = 0;
        // The step holds c and the locals by reference, which works because WinMessageBox returns
        // before the loop moves to the next case.
        user->whenIdle([&] {
            HWND box = driver->activeDialog();
            EXPECT_TRUE(user->saveScreenshot(artifactPath(c.file)));
            HWND icon = WinWindowFromID(box, dialogs::MessageBox::kIconId);
            probed = user->pixel(icon, c.probe.x, c.probe.y);
            // With y running upwards, (0, 31) is the top left corner of a 32 pixel icon, outside
            // its shape, while (16, 29) lies just under the middle of its top edge, inside it.
            corner = user->pixel(icon, 0, 31);
            edge = user->pixel(icon, 16, 29);
            driver->press("Yes");
        });
        WinMessageBox(
            HWND_DESKTOP, HWND_DESKTOP,
            "File 'C:\\QUORVANE\\README.TXT' has changed.\nSave it before the window closes?",
            "File Changed", 0, MB_YESNOCANCEL | MB_MOVEABLE | c.style);
        EXPECT_EQ(probed, rgbOf(c.color));
        EXPECT_EQ(corner, rgbOf(SYSCLR_DIALOGBACKGROUND)) << "the icon's corners are transparent";
        EXPECT_NE(edge, rgbOf(SYSCLR_DIALOGBACKGROUND));
    }
}

}  // namespace
}  // namespace pm::testing
