/*
 * Checks what static controls and WinDrawText put on the screen, by reading pixels back or by
 * asking for text extents. The control tests build their windows through the fixture, take a
 * Snapshot and query it in the control's own bottom-up coordinates; a test that changes a
 * control's state afterwards takes a second Snapshot. The WinDrawText tests need only a
 * presentation space of the owner. Expected widths are measured at run time, so that they follow
 * the font in use.
 */
#include <cstring>
#include <string>

#include "pm/core/ResourceRegistry.h"

#include "ControlsFixture.h"

namespace pm::testing {
namespace {

class StaticAndTextTest : public ControlsTest {
  protected:
    // The concatenation point of a text box is where a following string would start, so its x is
    // the advance width, which may exceed the inked width.
    LONG textWidth(HPS hps, const char* text) {
        POINTL box[TXTBOX_COUNT];
        GpiQueryTextBox(hps, LONG(std::strlen(text)), text, TXTBOX_COUNT, box);
        return box[TXTBOX_CONCAT].x;
    }
};

TEST_F(StaticAndTextTest, StaticTextsAlignAsTheirStyleSays) {
    HWND left = control(WC_STATIC, "Text", SS_TEXT | DT_LEFT, 10, 10, 200, 20, 1);
    HWND centre = control(WC_STATIC, "Text", SS_TEXT | DT_CENTER, 10, 40, 200, 20, 2);
    HWND right = control(WC_STATIC, "Text", SS_TEXT | DT_RIGHT, 10, 70, 200, 20, 3);
    Snapshot shot(*user);
    // All three controls share this size, so one rectangle in window coordinates serves for each.
    RECTL whole{0, 0, 200, 20};
    auto [l0, l1] = shot.inkColumns(left, whole);
    auto [c0, c1] = shot.inkColumns(centre, whole);
    auto [r0, r1] = shot.inkColumns(right, whole);
    ASSERT_GE(l0, 0);
    EXPECT_LT(l0, 3);
    // The middle of the ink is compared with half of 200; the tolerance takes up the blank space
    // beside the letters and the integer division.
    EXPECT_NEAR((c0 + c1) / 2, 100, 3);
    // The last column is 199, so the ink has to end in one of the last three.
    EXPECT_GT(r1, 196);
    EXPECT_EQ(l1 - l0, r1 - r0);
    EXPECT_EQ(shot.pixel(left, 150, 10), kGrey);
}

TEST_F(StaticAndTextTest, AGroupBoxFramesItsAreaAndLeavesTheInsideToItsControls) {
    HWND group = control(WC_STATIC, "Options", SS_GROUPBOX, 10, 10, 200, 100, 1);
    HWND inside = control(WC_BUTTON, "", BS_USERBUTTON, 60, 30, 40, 20, 2);
    // The owner paints the user button red. The nullptr becomes an optional that holds a zero
    // result, so the message counts as answered, unlike with an empty optional.
    onOwner(WM_CONTROL, [&](MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
        auto* record = static_cast<USERBUTTON*>(PVOIDFROMMP(mp2));
        RECTL rect{0, 0, 40, 20};
        WinFillRect(record->hps, &rect, CLR_RED);
        return nullptr;
    });
    Snapshot shot(*user);
    // The left edge is two columns wide, dark at 0 and white at 1, and the area within keeps the
    // background colour.
    EXPECT_EQ(shot.pixel(group, 0, 40), kDarkGrey);
    EXPECT_EQ(shot.pixel(group, 1, 40), kWhite);
    EXPECT_EQ(shot.pixel(group, 150, 50), kGrey);
    // Only the group box is invalidated, so a box that filled its whole area would wipe out the
    // red button and nothing would ask the owner to paint it again.
    WinInvalidateRect(group, nullptr, FALSE);
    Snapshot again(*user);
    EXPECT_EQ(again.pixel(inside, 20, 10), 0xFF0000u)
        << "the group box never paints over its controls";
    // With y growing upwards, 80 to 100 is the top strip of the box, where the title stands.
    auto [t0, t1] = again.inkColumns(group, {0, 80, 200, 100});
    EXPECT_GT(t0, 4);
    EXPECT_LT(t1, 100);
    // HT_TRANSPARENT hands the pointer on to the window beneath, which the next test relies on.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(group, WM_HITTEST, nullptr, nullptr)), ULONG(HT_TRANSPARENT));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(group, WM_QUERYDLGCODE, nullptr, nullptr)), DLGC_STATIC);
}

TEST_F(StaticAndTextTest, ClicksOnAGroupBoxReachTheControlsBeneathIt) {
    HWND group = control(WC_STATIC, "Options", SS_GROUPBOX, 10, 10, 200, 100, 1);
    HWND box = control(WC_BUTTON, "Case", BS_AUTOCHECKBOX, 20, 30, 100, 20, 2);
    // Were the check box on top, the click would reach it anyway and the test would prove nothing.
    ASSERT_EQ(WinQueryWindow(group, QW_NEXT), box) << "the group box lies above the box it frames";
    // Point (15, 30) of the group is (25, 40) in the owner, hence (5, 10) within the check box at
    // (20, 30).
    user->click(group, 15, 30);
    user->runUntilIdle();
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_QUERYCHECK, nullptr, nullptr)), 1);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), box);
}

TEST_F(StaticAndTextTest, PictureStaticsShowTheBitmapOrIconTheirTextNames) {
    PixelArt green{std::vector<std::string>(4, "gggg"), {{'g', 0x00FF00}}};
    // The number after '#' in a control's text is the resource id, so the templates are registered
    // before the controls are created.
    core::ResourceRegistry::instance().add(0, 9102, BitmapTemplate{green});
    PixelArt blue{std::vector<std::string>(32, std::string(32, 'b')), {{'b', 0x0000FF}}};
    core::ResourceRegistry::instance().add(0, 9103, IconTemplate{blue});
    HWND bitmap = control(WC_STATIC, "#9102", SS_BITMAP, 10, 10, 20, 20, 1);
    HWND icon = control(WC_STATIC, "#9103", SS_ICON, 40, 10, 40, 40, 2);
    Snapshot shot(*user);
    // A 4 by 4 picture centred in 20 by 20 starts at (20 - 4) / 2 = 8: pixel 8 is its first column
    // and pixel 7 still background.
    EXPECT_EQ(shot.pixel(bitmap, 8, 8), 0x00FF00u);
    EXPECT_EQ(shot.pixel(bitmap, 7, 8), kGrey);
    // The 32 by 32 icon leaves a margin of 4 in its 40 by 40 control, so (2, 2) is background.
    EXPECT_EQ(shot.pixel(icon, 20, 20), 0x0000FFu);
    EXPECT_EQ(shot.pixel(icon, 2, 2), kGrey);
    // The registry is shared by the whole process, so the entries must go before other tests run.
    // The EXPECTs above do not end the test, so this is reached even if one fails.
    core::ResourceRegistry::instance().remove<BitmapTemplate>(0, 9102);
    core::ResourceRegistry::instance().remove<IconTemplate>(0, 9103);
}

TEST_F(StaticAndTextTest, ADisabledStaticTextIsHalftoned) {
    HWND text = control(WC_STATIC, "MMMM", SS_TEXT | DT_VCENTER, 10, 10, 100, 20, 1);
    Snapshot enabled(*user);
    int full = enabled.countInk(text, {0, 0, 100, 20});
    WinEnableWindow(text, FALSE);
    Snapshot disabled(*user);
    int half = disabled.countInk(text, {0, 0, 100, 20});
    EXPECT_GT(full, 20);
    // Halftoning should drop about half of the pixels; with 100 inked at first, 30 to 70 may
    // remain. The check before it makes sure that there is enough ink for the ratio to mean
    // something.
    EXPECT_NEAR(half, full / 2, full / 5);
}

TEST_F(StaticAndTextTest, WordBreakDrawsOneLineAndTellsWhereTheNextBegins) {
    HPS hps = WinGetPS(owner);
    const char* text = "one two three\r\nfour";
    // Wide enough for two words with 2 pixels to spare, but not for the third.
    LONG width = textWidth(hps, "one two") + 2;
    RECTL rect{0, 0, width, 100};
    std::vector<std::string> lines;
    LONG done = 0, total = LONG(std::strlen(text));
    while (done < total) {
        // DT_QUERYEXTENT overwrites the rectangle with the extent of the text, so each line starts
        // from a fresh copy.
        RECTL extent = rect;
        LONG used = WinDrawText(hps, total - done, text + done, &extent, 0, 0,
                                DT_WORDBREAK | DT_QUERYEXTENT);
        // Zero progress would keep the loop running for ever, so it has to end the test here.
        ASSERT_GT(used, 0);
        lines.emplace_back(text + done, size_t(used));
        done += used;
    }
    // Blanks and line ends count with the line they close, so the lengths 8, 7 and 4 add up to all
    // 19 characters and no line starts with a leftover.
    EXPECT_EQ(lines, (std::vector<std::string>{"one two ", "three\r\n", "four"}));
    RECTL narrow{0, 0, 3, 100};
    EXPECT_EQ(WinDrawText(hps, 5, "three", &narrow, 0, 0, DT_WORDBREAK | DT_QUERYEXTENT), 1)
        << "a word wider than the line is broken, never zero progress";
    WinReleasePS(hps);
}

TEST_F(StaticAndTextTest, ExtentsFollowAlignmentAndLeaveOutMnemonicMarks) {
    HPS hps = WinGetPS(owner);
    LONG width = textWidth(hps, "Ok");
    RECTL centred{0, 0, 100, 40};
    WinDrawText(hps, -1, "~Ok", &centred, 0, 0,
                DT_MNEMONIC | DT_CENTER | DT_VCENTER | DT_QUERYEXTENT);
    EXPECT_EQ(centred.xRight - centred.xLeft, width);
    // The spare room is halved rounding down, so an odd pixel goes to the right: a width of 15
    // starts at 42.
    EXPECT_EQ(centred.xLeft, (100 - width) / 2);
    EXPECT_NEAR((centred.yBottom + centred.yTop) / 2, 20, 2);
    RECTL right{0, 0, 100, 40};
    WinDrawText(hps, -1, "~Ok", &right, 0, 0, DT_RIGHT | DT_BOTTOM | DT_QUERYEXTENT);
    EXPECT_EQ(right.xRight, 100);
    EXPECT_GT(right.xRight - right.xLeft, width) << "without DT_MNEMONIC the tilde is a character";
    EXPECT_EQ(right.yBottom, 0);
    RECTL bad{0, 0, 10, 10};
    // A null text, a null rectangle and an unknown presentation space are each answered with 0
    // characters drawn.
    EXPECT_EQ(WinDrawText(hps, -1, nullptr, &bad, 0, 0, 0), 0);
    EXPECT_EQ(WinDrawText(hps, 3, "abc", nullptr, 0, 0, 0), 0);
    EXPECT_EQ(WinDrawText(0xDEAD, 3, "abc", &bad, 0, 0, 0), 0);
    WinReleasePS(hps);
}

TEST_F(StaticAndTextTest, TheMnemonicLetterIsUnderlined) {
    HWND text = control(WC_STATIC, "A~BC", SS_TEXT | DT_MNEMONIC, 10, 10, 100, 20, 1);
    Snapshot shot(*user);
    HPS hps = WinGetPS(text);
    FONTMETRICS metrics;
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    LONG a = textWidth(hps, "A"), ab = textWidth(hps, "AB");
    WinReleasePS(hps);
    // The text stands at the top of the 20 pixel high control, so its baseline is at 20 less the
    // ascender, and the line lies one row below: an ascender of 12 gives row 7.
    LONG underline = 20 - metrics.lMaxAscender - 1;
    auto [u0, u1] = shot.inkColumns(text, {0, underline, 100, underline + 1});
    // The line runs under the B alone, from the end of A's advance to the last column before the
    // end of AB.
    EXPECT_EQ(u0, a);
    EXPECT_EQ(u1, ab - 1);
    // The mnemonic is marked on a capital B, yet the small letter matches too.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(text, WM_MATCHMNEMONIC, MPFROMSHORT('b'), nullptr)));
}

}  // namespace
}  // namespace pm::testing
