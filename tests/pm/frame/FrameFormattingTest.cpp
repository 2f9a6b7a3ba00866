/*
 * Checks how a standard frame window is created and how it lays out its controls. Most tests make
 * a 400 by 300 frame through the fixture, send it a formatting message or ask for window
 * positions, and compare edges rather than fixed pixel values, since border and bar sizes come
 * from the system. Coordinates start at the bottom left, so y + cy is a top edge. One test
 * subclasses the frame to add a bar in the same formatting pass; others cover refused creation,
 * title text and the minimum tracking size.
 */
#include "FrameFixture.h"

namespace pm::testing {
namespace {

using E = Expected;

class FrameFormattingTest : public FrameTest {};

TEST_F(FrameFormattingTest, StandardWindowCreatesItsClientInsideTheCall) {
    bool clientCreatedInside = false;
    HWND frameSeen = 0;
    // Runs while WinCreateStdWindow is still working, before the frame handle is known here, so
    // the parent is stored and compared after the call. Returning no value lets default processing
    // carry on with the creation.
    on(WM_CREATE, [&](HWND hwnd, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
        clientCreatedInside = true;
        frameSeen = static_cast<CREATESTRUCT*>(mp2)->hwndParent;
        EXPECT_EQ(static_cast<CREATESTRUCT*>(mp2)->id, FID_CLIENT);
        EXPECT_NE(hwnd, 0u);
        return std::nullopt;
    });
    // No menu is requested, so resource id 1, which is not registered here, does not matter. The
    // call bypasses makeFrame, which would clear the shell position flag that this test needs.
    ULONG flags = 0x40001C3B;
    HWND clientOut = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, kClientClass, "Title", 0, 0,
                                    1, &clientOut);
    ASSERT_NE(frame, 0u);
    EXPECT_TRUE(clientCreatedInside);
    EXPECT_EQ(frameSeen, frame);
    EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), clientOut);
    EXPECT_EQ(WinQueryWindow(clientOut, QW_OWNER), frame);
    for (USHORT id : {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX})
        EXPECT_NE(WinWindowFromID(frame, id), 0u) << id;
    EXPECT_EQ(WinWindowFromID(frame, FID_MENU), 0u);
    SWP swp = positionOf(frame);
    EXPECT_GT(swp.cx, 0) << "the shell gave the frame a place";
    EXPECT_TRUE(WinIsWindowVisible(frame));
}

TEST_F(FrameFormattingTest, MissingResourcesOrClientClassRefuseTheWindow) {
    ULONG flags = FCF_TITLEBAR | FCF_MENU;
    // Starts at a value other than zero, so that the check below proves the failed call reset it.
    HWND clientOut = 1;
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClientClass, "", 0, 0, 9999, &clientOut),
              0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_RESOURCE_NOT_FOUND);
    EXPECT_EQ(clientOut, 0u);
    // The menu flag is dropped so that a missing resource cannot be the reason for the next two
    // refusals: an unknown class, then a parent that is no window.
    flags = FCF_TITLEBAR;
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "No Such Class", "", 0, 0, 0, &clientOut),
              0u);
    EXPECT_EQ(WinCreateStdWindow(12345, 0, &flags, kClientClass, "", 0, 0, 0, &clientOut), 0u);
}

TEST_F(FrameFormattingTest, UpdateFrameCountsControlsThenFormatsThemClientLast) {
    HWND frame = makeFrame();
    ASSERT_NE(frame, 0u);
    // System menu, title bar, minimize/maximize buttons, menu bar and client make five, the size
    // of the record array below.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr)), 5u);
    MessageSpy spy;
    spy.watch(frame);
    spy.ignore(WM_PAINT);
    WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
    EXPECT_TRUE(spy.matches(
        {{frame, WM_UPDATEFRAME}, {frame, WM_QUERYFRAMECTLCOUNT}, {frame, WM_FORMATFRAME}}));

    SWP records[5] = {};
    RECTL clientRect{};
    // Sent by hand, the message fills the caller's array and answers how many records it used. The
    // array must have room for the count that WM_QUERYFRAMECTLCOUNT gives.
    ASSERT_EQ(LONGFROMMR(WinSendMsg(frame, WM_FORMATFRAME, records, &clientRect)), 5u);
    const USHORT order[] = {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, FID_MENU, FID_CLIENT};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(records[i].hwnd, WinWindowFromID(frame, order[i])) << i;
    const SWP& clientRecord = records[4];
    // From the bottom up the frame holds border, client, menu bar, title bar and border, each
    // starting where the one below ends. With a border of 4, for example, the client would be 392
    // wide and the title bar would end at 296.
    LONG b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    EXPECT_EQ(clientRecord.x, b);
    EXPECT_EQ(clientRecord.y, b);
    EXPECT_EQ(clientRecord.cx, 400 - 2 * b);
    EXPECT_EQ(clientRecord.y + clientRecord.cy, records[3].y)
        << "the client ends below the menu bar";
    EXPECT_EQ(records[3].y + records[3].cy, records[1].y)
        << "the menu bar ends below the title bar";
    EXPECT_EQ(records[1].y + records[1].cy, 300 - b);
    EXPECT_EQ(records[0].x + records[0].cx, records[1].x);
    EXPECT_EQ(records[1].x + records[1].cx, records[2].x);
    EXPECT_EQ(clientRect.yTop - clientRect.yBottom, clientRecord.cy);
    // The layout that was only calculated above must equal the one the window really has.
    SWP applied = positionOf(client);
    EXPECT_EQ(applied.cy, clientRecord.cy);
}

TEST_F(FrameFormattingTest, CalcFrameRectTurnsFrameAndClientRectanglesIntoEachOther) {
    HWND frame = makeFrame();
    SWP c = positionOf(client);
    // The frame's own size at origin 0,0, so the result can be compared directly with the client's
    // position, which is relative to the frame. The second call must then lead back to exactly
    // these numbers.
    RECTL rect{0, 0, 400, 300};
    EXPECT_TRUE(WinCalcFrameRect(frame, &rect, TRUE));
    EXPECT_EQ(rect.xLeft, c.x);
    EXPECT_EQ(rect.yBottom, c.y);
    EXPECT_EQ(rect.xRight, c.x + c.cx);
    EXPECT_EQ(rect.yTop, c.y + c.cy);
    EXPECT_TRUE(WinCalcFrameRect(frame, &rect, FALSE));
    EXPECT_EQ(rect.xLeft, 0);
    EXPECT_EQ(rect.yBottom, 0);
    EXPECT_EQ(rect.xRight, 400);
    EXPECT_EQ(rect.yTop, 300);
    EXPECT_FALSE(WinCalcFrameRect(frame, nullptr, TRUE));
    EXPECT_FALSE(WinCalcFrameRect(client, &rect, TRUE));
}

// A subclassed frame adds a bar of its own through the formatting messages, as the framework's
// frame bars do: one more record is reserved and filled after the standard ones.
constexpr USHORT kBarId = 0x9100;
// The procedure that frameWithBar replaces. The test must store it before it sends the frame a
// message, since frameWithBar calls it for each one.
PFNWP standardFrame = nullptr;

// Lets the standard procedure answer first and then corrects its result. The raised count makes
// the sender reserve one more record; the formatting step then fills that record. With system
// menu, title bar and client, n is 3: the client is record 2, the bar becomes record 3, and the
// answer is 4.
MRESULT frameWithBar(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MRESULT result = standardFrame(hwnd, msg, mp1, mp2);
    if (msg == WM_QUERYFRAMECTLCOUNT) return MRFROMLONG(LONGFROMMR(result) + 1);
    if (msg != WM_FORMATFRAME) return result;
    ULONG n = LONGFROMMR(result);
    auto* records = static_cast<SWP*>(mp1);
    SWP& clientRecord = records[n - 1];
    SWP& bar = records[n];
    // Copying the client's record gives the bar the same left edge, width and flags; only window,
    // height and bottom edge differ.
    bar = clientRecord;
    bar.hwnd = WinWindowFromID(hwnd, kBarId);
    bar.cy = 24;
    // Needs the client's height before it is reduced below. For a client at y 4 with height 200
    // the bar starts at 180, which is also where the shortened client ends. In the opposite order
    // the bar would sit 24 too low and overlap the client.
    bar.y = clientRecord.y + clientRecord.cy - 24;
    clientRecord.cy -= 24;
    return MRFROMLONG(n + 1);
}

TEST_F(FrameFormattingTest, SubclassedFrameLaysOutAnExtraBarInTheSamePass) {
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER);
    // Created with no size at all: place and extent come from the formatting pass alone, which is
    // what the checks below rely on.
    HWND bar = WinCreateWindow(frame, kClientClass, "", WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP,
                               kBarId, nullptr, nullptr);
    SWP before = positionOf(client);
    standardFrame = WinSubclassWindow(frame, frameWithBar);
    ASSERT_NE(standardFrame, nullptr);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr)), 4u);
    WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
    SWP after = positionOf(client), barPos = positionOf(bar);
    EXPECT_EQ(after.cy, before.cy - 24);
    EXPECT_EQ(barPos.cy, 24);
    EXPECT_EQ(barPos.y, after.y + after.cy);
    EXPECT_EQ(barPos.cx, after.cx);
}

TEST_F(FrameFormattingTest, ScrollBarsTakeTheRightAndBottomEdgesOfTheClientArea) {
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SIZEBORDER | FCF_VERTSCROLL | FCF_HORZSCROLL);
    HWND vert = WinWindowFromID(frame, FID_VERTSCROLL),
         horz = WinWindowFromID(frame, FID_HORZSCROLL);
    if (!vert || !horz) GTEST_SKIP() << "the scroll bar class is not registered yet";
    SWP c = positionOf(client), v = positionOf(vert), h = positionOf(horz);
    // Each bar is only as long as the client edge it adjoins, so neither reaches into the corner
    // between them.
    EXPECT_EQ(v.x, c.x + c.cx);
    EXPECT_EQ(v.cy, c.cy);
    EXPECT_EQ(h.y + h.cy, c.y);
    EXPECT_EQ(h.cx, c.cx);
}

TEST_F(FrameFormattingTest, FrameTextIsTheTitleBarText) {
    HWND frame = makeFrame();
    HWND title = WinWindowFromID(frame, FID_TITLEBAR);
    EXPECT_TRUE(WinSetWindowText(frame, "Renamed"));
    char text[32];
    WinQueryWindowText(title, sizeof text, text);
    EXPECT_STREQ(text, "Renamed");
    WinQueryWindowText(frame, sizeof text, text);
    EXPECT_STREQ(text, "Renamed");
}

// Fitting a title to its bar, or under the minimized frame's icon, costs about what is shown,
// not the square of the title's length: a megabyte title paints at once and is kept whole.
TEST_F(FrameFormattingTest, AHugeTitleIsShortenedWithoutCostingItsSquare) {
    HWND frame = makeFrame();
    HWND title = WinWindowFromID(frame, FID_TITLEBAR);
    // 1,048,576 characters. No time is measured; work that grew with the square would be around
    // 10^12 steps and would show as a test that hardly ends.
    std::string huge(size_t(1) << 20, 'W');
    ASSERT_TRUE(WinSetWindowText(frame, huge.c_str()));
    user->runUntilIdle();
    RECTL update;
    // FALSE means that no area is left waiting to be painted, so the long title really was drawn.
    EXPECT_FALSE(WinQueryUpdateRect(title, &update));
    EXPECT_EQ(WinQueryWindowTextLength(title), LONG(huge.size()));
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), nullptr);
    user->runUntilIdle();
    EXPECT_FALSE(WinQueryUpdateRect(frame, &update));
}

TEST_F(FrameFormattingTest, TrackInfoNeverLetsTheFrameShrinkBelowItsDecorations) {
    HWND frame = makeFrame();
    TRACKINFO info{};
    ASSERT_TRUE(WinSendMsg(frame, WM_QUERYTRACKINFO, MPFROMLONG(TF_MOVE), &info));
    // The tracking rectangle holds edges in the parent's coordinates, not sizes: the top is 200 +
    // 300 = 500.
    EXPECT_EQ(info.rclTrack.xLeft, 100);
    EXPECT_EQ(info.rclTrack.yTop, 500);
    RECTL clientArea{0, 0, 1, 1};
    WinCalcFrameRect(frame, &clientArea, FALSE);
    EXPECT_GE(info.ptlMinTrackSize.y, WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + 2 * 4);
    EXPECT_GE(info.ptlMinTrackSize.x, 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON) + 22);
}

}  // namespace
}  // namespace pm::testing
