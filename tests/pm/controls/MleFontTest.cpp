// The editor's font as a program reads it and gives it back: the attributes it answers for its
// default font must describe that font, so that setting them again changes nothing and the font
// dialog opened on them starts at the size the editor shows.
#include <gtest/gtest.h>

#include "pm/dialogs/FontDialog.h"
#include "pm/testing/DialogDriver.h"
#include "tests/pm/controls/MleFixture.h"

namespace pm::testing {
namespace {

class MleFontTest : public MleTest {
  protected:
    // The columns and rows the first line's text covers on the screen.
    struct Ink {
        std::pair<LONG, LONG> columns;
        LONG rows;
        bool operator==(const Ink&) const = default;
        friend void PrintTo(const Ink& ink, std::ostream* out) {
            *out << "{columns " << ink.columns.first << " to " << ink.columns.second << ", "
                 << ink.rows << " rows}";
        }
    };
    Ink inkOfText() {
        WinSetFocus(HWND_DESKTOP, owner);
        Snapshot screen(*user);
        RECTL rect;
        WinQueryWindowRect(mle, &rect);
        Ink ink{screen.inkColumns(mle, rect), 0};
        for (LONG y = rect.yBottom; y < rect.yTop; ++y) {
            if (screen.countInk(mle, {rect.xLeft, y, rect.xRight, y + 1}) > 0) ++ink.rows;
        }
        return ink;
    }
    FATTRS queriedFont() {
        FATTRS font{};
        EXPECT_NE(sendLong(MLM_QUERYFONT, MPFROMP(&font)), 0);
        return font;
    }
};

TEST_F(MleFontTest, TheQueriedDefaultFontSetBackLeavesTheTextAsItWas) {
    importFile("The quick brown fox jumps over the lazy dog\r\nand on");
    const Ink before = inkOfText();
    FATTRS font = queriedFont();
    ASSERT_NE(sendLong(MLM_SETFONT, MPFROMP(&font)), 0);
    EXPECT_EQ(inkOfText(), before) << "the same font draws the same text";

    // A font of its own set in between, the default's description brings the default back.
    FATTRS larger = font;
    larger.lMaxBaselineExt *= 2;
    ASSERT_NE(sendLong(MLM_SETFONT, MPFROMP(&larger)), 0);
    EXPECT_NE(inkOfText(), before);
    ASSERT_NE(sendLong(MLM_SETFONT, MPFROMP(&font)), 0);
    EXPECT_EQ(inkOfText(), before);
}

TEST_F(MleFontTest, TheFontDialogStartsAtTheSizeTheEditorShows) {
    DialogDriver driver;
    FONTDLG record{};
    record.cbSize = sizeof record;
    record.fAttrs = queriedFont();
    record.pszFamilyname = record.fAttrs.szFacename;
    record.usFamilyBufLen = FACESIZE;
    record.fl = FNTS_CENTER | FNTS_INITFROMFATTRS;
    std::string size;
    user->whenIdle([&] {
        HWND dialog = driver.activeDialog();
        size = driver.controlText(dialog, dialogs::FontDialog::kSizeField);
        WinDismissDlg(dialog, DID_CANCEL);
    });
    WinFontDlg(HWND_DESKTOP, mle, &record);
    EXPECT_EQ(size, "10") << "the default font is the system's 10 points";
}

}  // namespace
}  // namespace pm::testing
