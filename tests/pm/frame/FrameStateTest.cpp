/*
 * Puts child frames through minimizing, maximizing, restoring, dragging and key input, then reads
 * back their position, style, focus, visibility or pixels. SetUp makes one parent frame and keeps
 * its client window in area; child() makes frames in it with a fixed size, on which the expected
 * numbers in the tests rest. Positions are relative to area and count upwards from its bottom left
 * corner. Where drawing or queued input matters, runUntilIdle comes before the check.
 */
#include "FrameFixture.h"

namespace pm::testing {
namespace {

// Frames inside a parent window, as editor windows live inside the main window's client area.
class FrameStateTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        parentFrame = makeFrame(FCF_TITLEBAR | FCF_SIZEBORDER, 10, 10, 700, 500);
        // Taken before a test makes child frames, so that it is the parent frame's client window
        // they are placed in.
        area = client;
        SWP a = positionOf(area);
        areaWidth = a.cx;
        areaHeight = a.cy;
    }

    // The size is always 200 by 150; tests that resize or restore a frame compare with these
    // numbers.
    HWND child(LONG x, LONG y, const char* title = "Child") {
        return makeFrame(0x40001C3B, x, y, 200, 150, area, title);
    }

    HWND parentFrame = 0, area = 0;
    LONG areaWidth = 0, areaHeight = 0;
};

TEST_F(FrameStateTest, MaximizedChildFillsItsParentWithTheBorderOutsideAndRestoresToItsPlace) {
    HWND frame = child(50, 60);
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MAXIMIZE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    SWP max = positionOf(frame);
    // The border is pushed outside the parent on all four sides. With a border of 4, the frame
    // starts at -4, -4 and is 8 wider and higher than area, so its inside fills area exactly.
    LONG b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    EXPECT_EQ(max.x, -b);
    EXPECT_EQ(max.y, -b);
    EXPECT_EQ(max.cx, areaWidth + 2 * b);
    EXPECT_EQ(max.cy, areaHeight + 2 * b);
    EXPECT_TRUE(max.fl & SWP_MAXIMIZE);
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    SWP back = positionOf(frame);
    EXPECT_EQ(back.x, 50);
    EXPECT_EQ(back.y, 60);
    EXPECT_EQ(back.cx, 200);
    EXPECT_EQ(back.cy, 150);
}

TEST_F(FrameStateTest, MinimizedChildrenTakeIconSlotsAtTheBottomAndHideTheirControls) {
    HWND first = child(50, 60, "First"), second = child(300, 60, "Second");
    WinSendMsg(first, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), nullptr);
    WinSendMsg(second, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), nullptr);
    user->runUntilIdle();
    SWP a = positionOf(first), b = positionOf(second);
    EXPECT_EQ(a.y, b.y);
    EXPECT_LT(a.y, 10) << "icons sit at the bottom of the parent";
    // The last column of the first icon is a.x + a.cx - 1, so the two slots may touch but not
    // overlap: with a.x 0 and a.cx 60, the second must start at 60 or later.
    EXPECT_GT(b.x, a.x + a.cx - 1) << "the second icon takes the next slot";
    EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(first, FID_TITLEBAR)));
    EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(first, FID_CLIENT)));

    WinSendMsg(first, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), nullptr);
    user->runUntilIdle();
    EXPECT_TRUE(WinIsWindowVisible(WinWindowFromID(first, FID_TITLEBAR)));
    EXPECT_EQ(positionOf(first).x, 50);
    // A move to the origin puts a minimized window into the next free slot: the one just left.
    WinSetWindowPos(second, 0, 0, 0, 0, 0, SWP_MOVE);
    // The position in a was read before the first frame was restored, so it still names the slot
    // that frame gave up.
    EXPECT_EQ(positionOf(second).x, a.x);
}

TEST_F(FrameStateTest, MinimizedFrameShowsItsIconWithTheTitleBelow) {
    HWND frame = child(50, 60, "Iconic");
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), nullptr);
    user->runUntilIdle();
    SWP icon = positionOf(frame);
    LONG size = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    // The default icon has a dark blue title strip near its top and a black outline.
    ScreenSnapshot screen(*user);
    bool sawDarkBlue = false;
    // Looks down the middle column through the top rows of the minimized window, as many as the
    // icon is high. One hit is enough, so the test does not depend on the exact row of the strip.
    for (LONG y = icon.cy - size; y < icon.cy; ++y)
        sawDarkBlue |= screen.pixel(frame, icon.cx / 2, y) == 0x000080u;
    EXPECT_TRUE(sawDarkBlue);
    bool sawText = false;
    // Stays below the icon, whose black outline would otherwise pass for text. With a height of 60
    // and an icon of 32, the rows searched are 0 to 25.
    for (LONG x = 0; x < icon.cx; ++x) {
        for (LONG y = 0; y < icon.cy - size - 2; ++y)
            sawText |= screen.pixel(frame, x, y) == 0x000000u;
    }
    EXPECT_TRUE(sawText) << "the title is written under the icon";
}

// Files of one folder share the start of their titles: the labels show the ends, which differ.
TEST_F(FrameStateTest, IconLabelsOfTitlesWithTheSameStartTellTheWindowsApart) {
    HWND first = child(50, 60, "/home/someone/letters/to-alice.txt");
    HWND second = child(80, 90, "/home/someone/letters/to-bob.txt");
    for (HWND frame : {first, second})
        WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), nullptr);
    user->runUntilIdle();
    const SWP icon = positionOf(first);
    const LONG labelTop = icon.cy - WinQuerySysValue(HWND_DESKTOP, SV_CXICON) - 2;
    ScreenSnapshot screen(*user);
    // Both counts are needed: differing shows that the labels are not the same, and ink shows that
    // the first one has black text at all.
    int differing = 0, ink = 0;
    for (LONG x = 0; x < icon.cx; ++x) {
        for (LONG y = 0; y < labelTop; ++y) {
            differing += screen.pixel(first, x, y) != screen.pixel(second, x, y);
            ink += screen.pixel(first, x, y) == 0x000000u;
        }
    }
    EXPECT_GT(ink, 0) << "the title is written under the icon";
    EXPECT_GT(differing, 0) << "the two labels look the same";
}

TEST_F(FrameStateTest, DoubleClickOnTheTitleBarMaximizesAndRestores) {
    HWND frame = child(50, 60);
    HWND title = WinWindowFromID(frame, FID_TITLEBAR);
    user->doubleClick(title, 40, 10);
    user->runUntilIdle();
    // The style bit tells that the double click maximized the frame; the width of 200 at the end
    // tells that the second one brought back the size from child().
    EXPECT_TRUE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED);
    title = WinWindowFromID(frame, FID_TITLEBAR);
    user->doubleClick(title, 40, 10);
    user->runUntilIdle();
    EXPECT_EQ(positionOf(frame).cx, 200);
}

// The title bar's first word is the program's: a program that subclasses the title bar keeps
// its own pointer there, and the highlight lives elsewhere.
TEST_F(FrameStateTest, TitleBarKeepsItsHighlightOutOfTheProgramsWord) {
    HWND title = WinWindowFromID(child(50, 60), FID_TITLEBAR);
    auto hilited = [&] { return WinSendMsg(title, TBM_QUERYHILITE, nullptr, nullptr) != nullptr; };
    int programData = 0;
    ASSERT_TRUE(WinSetWindowPtr(title, QWL_USER, &programData));
    // Goes through both changes and ends with the highlight on, which the check after the loop
    // relies on. The program's pointer must survive each step.
    for (BOOL on : {TRUE, FALSE, TRUE}) {
        WinSendMsg(title, TBM_SETHILITE, MPFROMSHORT(on), nullptr);
        EXPECT_EQ(WinQueryWindowPtr(title, QWL_USER), &programData);
        EXPECT_EQ(hilited(), on == TRUE);
    }
    // With the word back at null, a highlight that was stored there would now read as off.
    WinSetWindowPtr(title, QWL_USER, nullptr);
    EXPECT_TRUE(hilited()) << "the program's word does not switch the highlight";
}

TEST_F(FrameStateTest, DraggingTheTitleBarMovesAndTheBorderSizes) {
    HWND frame = child(50, 60);
    HWND title = WinWindowFromID(frame, FID_TITLEBAR);
    // The pointer travels 40 to the right and 30 down, so the frame goes from 50, 60 to 90, 30 and
    // keeps its size.
    user->drag(title, {40, 10}, {80, -20});
    user->runUntilIdle();
    SWP moved = positionOf(frame);
    EXPECT_EQ(moved.x, 90);
    EXPECT_EQ(moved.y, 30);
    EXPECT_EQ(moved.cx, 200);
    // The right edge, away from the corners.
    user->drag(frame, {198, 70}, {248, 70});
    user->runUntilIdle();
    SWP sized = positionOf(frame);
    EXPECT_EQ(sized.x, 90);
    EXPECT_EQ(sized.cx, 250);
    EXPECT_EQ(sized.cy, 150);
    // The bottom left corner moves two edges, and never below the smallest size.
    user->drag(frame, {1, 1}, {400, 400});
    user->runUntilIdle();
    SWP smallest = positionOf(frame);
    TRACKINFO info{};
    // The smallest size is asked of the frame itself, so the test holds whatever the border and
    // title bar measure.
    WinSendMsg(frame, WM_QUERYTRACKINFO, MPFROMLONG(TF_LEFT | TF_BOTTOM), &info);
    EXPECT_EQ(smallest.cx, info.ptlMinTrackSize.x);
    EXPECT_EQ(smallest.cy, info.ptlMinTrackSize.y);
    EXPECT_EQ(smallest.x + smallest.cx, 340) << "the right edge stays";
}

TEST_F(FrameStateTest, SystemMenuOffersOnlyWhatTheStateAllows) {
    HWND frame = child(50, 60);
    HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU);
    // TRUE makes the query look into submenus too, which it must, since these commands are in the
    // pull-down below the system menu's own item. The mask leaves just the disabled bit in the
    // answer.
    auto disabled = [&](USHORT id) {
        return SHORT1FROMMR(WinSendMsg(sysmenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                       MPFROMSHORT(MIA_DISABLED))) != 0;
    };
    EXPECT_TRUE(disabled(SC_RESTORE));
    EXPECT_FALSE(disabled(SC_MAXIMIZE));
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MAXIMIZE), nullptr);
    EXPECT_FALSE(disabled(SC_RESTORE));
    EXPECT_TRUE(disabled(SC_MAXIMIZE));
    EXPECT_TRUE(disabled(SC_MOVE));
}

TEST_F(FrameStateTest, NextWindowCommandActivatesTheNextSiblingFrame) {
    HWND first = child(50, 60, "First"), second = child(300, 60, "Second");
    WinSetFocus(HWND_DESKTOP, first);
    WinSendMsg(first, WM_SYSCOMMAND, MPFROMSHORT(SC_NEXT), nullptr);
    // The focus is expected on the client window of the next frame, not on the frame itself.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(second, FID_CLIENT));
}

TEST_F(FrameStateTest, KeysAChildFrameDoesNotTranslateReachTheFramesAroundIt) {
    // The accelerator table goes to the parent frame alone. F2 pressed in the child therefore has
    // to travel outwards to be translated, and its command arrives at area, the client of the
    // frame that owns the table.
    WinSetAccelTable(hab, WinLoadAccelTable(hab, 0, kResources), parentFrame);
    HWND frame = child(50, 60);
    std::vector<std::pair<HWND, USHORT>> commands;
    on(WM_COMMAND, [&](HWND hwnd, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        commands.emplace_back(hwnd, SHORT1FROMMP(mp1));
        return nullptr;
    });
    int closes = 0;
    on(WM_CLOSE, [&](HWND hwnd, MPARAM, MPARAM) -> std::optional<MRESULT> {
        // Counts a close just when it reaches the child's own client; one sent to the parent's
        // client would leave the count at 0.
        closes += hwnd == WinWindowFromID(frame, FID_CLIENT);
        return nullptr;
    });
    WinSetFocus(HWND_DESKTOP, frame);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(frame, FID_CLIENT));
    user->key(VK_F2);
    user->key(VK_F4, display::ModAlt);
    user->runUntilIdle();
    // Comparing the whole list also shows that F2 gave one command, not a second one at the child,
    // and that Alt+F4 gave none.
    EXPECT_EQ(commands, (std::vector<std::pair<HWND, USHORT>>{{area, kSave}}));
    EXPECT_EQ(closes, 1) << "Alt+F4 belongs to the innermost frame";
}

TEST_F(FrameStateTest, IconFromTheResourcesShowsWhenMinimized) {
    IconTemplate icon;
    icon.picture.colors = {{'r', 0xFF0000}, {'.', kTransparent}};
    // Builds 32 equal rows: columns 0 to 7 transparent, 8 to 23 red, 24 to 31 transparent.
    for (int row = 0; row < 32; ++row)
        icon.picture.rows.push_back(std::string(8, '.') + std::string(16, 'r') +
                                    std::string(8, '.'));
    // Registered before the frame is made, since FCF_ICON has the frame take its icon from the
    // resources under this id.
    core::ResourceRegistry::instance().add(0, kResources, icon);
    HWND frame = makeFrame(0x40001C3B | FCF_ICON, 50, 60, 200, 150, area, "With icon");
    EXPECT_NE(LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, nullptr, nullptr)), 0u);
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), nullptr);
    SWP slot = positionOf(frame);
    LONG size = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    // The icon is centred, 2 below the top. With a slot 80 wide and an icon of 32, it starts at
    // column 24: column 40 hits its red middle, and column 26 its transparent side, where the grey
    // behind must show.
    EXPECT_EQ(user->pixel(frame, slot.cx / 2, slot.cy - 2 - size / 2), 0xFF0000u);
    EXPECT_EQ(user->pixel(frame, (slot.cx - size) / 2 + 2, slot.cy - 2 - size / 2), 0xCCCCCCu)
        << "transparent";
    // The registry is shared by the whole process, so an icon left in it would turn up in later
    // tests that use the same id. The checks above do not end the test when they fail, so this
    // line is still reached.
    core::ResourceRegistry::instance().remove<IconTemplate>(0, kResources);
}

}  // namespace
}  // namespace pm::testing
