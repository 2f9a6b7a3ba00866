/*
 * Builds one framed window full of controls, puts several of them into a visible state by
 * messages, saves the screen as controls.png and checks two places in it by counting colours. The
 * bitmap has to be registered before the button that shows it is made, and the queue has to run
 * idle before the picture is taken, so that all painting is done.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "pm/core/ResourceRegistry.h"
#include "tests/support/ArtifactPath.h"

namespace pm::testing {
namespace {

class ControlsScreenshotTest : public ControlsTest {
  protected:
    // The fixture's control() puts its windows into owner; this variant takes the parent, which is
    // also made the owner of the new control.
    HWND in(HWND parent, PCSZ windowClass, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
            USHORT id) {
        return WinCreateWindow(parent, windowClass, text, style | WS_VISIBLE, x, y, cx, cy, parent,
                               HWND_BOTTOM, id, nullptr, nullptr);
    }
};

// One window with every kind of control, saved for a person to look at.
TEST_F(ControlsScreenshotTest, AWindowHoldingOneOfEachControl) {
    PixelArt face{{"........", ".rrrrrr.", ".r....r.", ".r.rr.r.", ".r.rr.r.", ".r....r.",
                   ".rrrrrr.", "........"},
                  {{'.', 0xCCCCCC}, {'r', 0x800000}}};
    // The number is the one in the bitmap button's text, "#9110". The registry is shared through
    // instance(), so the entry is removed again at the end.
    core::ResourceRegistry::instance().add(0, 9110, BitmapTemplate{face});
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    HWND client = 0;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kOwnerClass, "Controls", 0, 0, 0, &client);
    ASSERT_NE(frame, 0u);
    // The fixture's window is not wanted in the picture. The new client has the same class, so
    // ownerProcedure still paints its background, but owner must not be used from here on.
    WinDestroyWindow(owner);
    WinSetWindowPos(frame, HWND_TOP, 40, 200, 480, 340,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    HWND c = client;
    in(c, WC_STATIC, "Text to ~find:", SS_TEXT | DT_VCENTER | DT_MNEMONIC, 10, 270, 90, 20, 1);
    HWND entry =
        in(c, WC_ENTRYFIELD, "entry field text", ES_MARGIN | ES_AUTOSCROLL, 110, 273, 150, 16, 2);
    in(c, WC_STATIC, "Options", SS_GROUPBOX, 10, 120, 160, 135, 3);
    HWND check = in(c, WC_BUTTON, "~Case sensitive", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 20,
                    205, 140, 20, 4);
    in(c, WC_BUTTON, "Three ~state", BS_AUTO3STATE, 20, 180, 140, 20, 5);
    // WS_GROUP starts a group that lasts until the next control with that style, so the two radio
    // buttons belong together and the list box begins the next group.
    HWND radio =
        in(c, WC_BUTTON, "From ~cursor", BS_AUTORADIOBUTTON | WS_GROUP, 20, 155, 140, 20, 6);
    in(c, WC_BUTTON, "From ~top", BS_AUTORADIOBUTTON, 20, 130, 140, 20, 7);
    HWND list = in(c, WC_LISTBOX, "", WS_GROUP, 280, 150, 180, 125, 8);
    for (const char* item : {"README.TXT", "CONFIG.SYS", "STARTUP.CMD", "AUTOEXEC.BAT", "NOTES.TXT",
                             "EDITOR.INI", "LETTER.DOC", "TODO.TXT"}) {
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(item));
    }
    // Indexes count from 0, so this selects "STARTUP.CMD".
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
    HWND vertical = in(c, WC_SCROLLBAR, "", SBS_VERT, 200, 60, 16, 190, 9);
    WinSendMsg(vertical, SBM_SETSCROLLBAR, MPFROMSHORT(30), MPFROM2SHORT(0, 100));
    // 20 of 120 units are visible, which leaves 100 to scroll and matches the range set above.
    WinSendMsg(vertical, SBM_SETTHUMBSIZE, MPFROM2SHORT(20, 120), nullptr);
    HWND horizontal = in(c, WC_SCROLLBAR, "", SBS_HORZ, 230, 110, 230, 16, 10);
    WinSendMsg(horizontal, SBM_SETSCROLLBAR, MPFROMSHORT(70), MPFROM2SHORT(0, 100));
    in(c, WC_STATIC, "A disabled text", SS_TEXT | DT_VCENTER, 230, 80, 120, 20, 11);
    WinEnableWindow(WinWindowFromID(c, 11), FALSE);
    in(c, WC_BUTTON, "#9110", BS_PUSHBUTTON | BS_BITMAP, 370, 70, 26, 26, 12);
    HWND disabled = in(c, WC_BUTTON, "~Help", BS_PUSHBUTTON, 400, 70, 60, 26, 13);
    WinEnableWindow(disabled, FALSE);
    in(c, WC_BUTTON, "~Ok", BS_PUSHBUTTON | BS_DEFAULT, 10, 10, 80, 28, 14);
    in(c, WC_BUTTON, "C~ancel", BS_PUSHBUTTON, 100, 10, 80, 28, 15);
    WinSendMsg(check, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    // For a three-state button 2 is the indeterminate state.
    WinSendMsg(WinWindowFromID(c, 5), BM_SETCHECK, MPFROMSHORT(2), nullptr);
    WinSendMsg(radio, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSetFocus(HWND_DESKTOP, entry);
    WinSendMsg(entry, EM_SETSEL, MPFROM2SHORT(0, 5), nullptr);
    user->runUntilIdle();

    std::string path = artifactPath("controls.png");
    ASSERT_TRUE(user->saveScreenshot(path));
    Snapshot shot(*user);
    // The rectangle is one pixel wide and as high as the list, so the count is the height of the
    // dark blue row at that column.
    EXPECT_GT(shot.count(list, {100, 0, 101, 125}, kDarkBlue), 10) << "the selected row";
    EXPECT_GT(shot.count(check, {0, 0, 20, 20}, kBlack), 10) << "the check mark";
    core::ResourceRegistry::instance().remove<BitmapTemplate>(0, 9110);
}

}  // namespace
}  // namespace pm::testing
