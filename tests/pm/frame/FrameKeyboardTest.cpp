/*
 * Checks the way of keys and commands through a frame and its client. Keys go to the window with
 * the focus, which is the client; a key that matches an accelerator becomes a command addressed to
 * the frame, which passes it on to the client. The tests script the client's answers, press keys
 * through the scripted user, run until idle and then compare recorded messages or window states.
 * Further tests cover who owns accelerator tables and icons, and moving or sizing a frame by
 * keyboard.
 */
#include "FrameFixture.h"

namespace pm::testing {
namespace {

using E = Expected;

class FrameKeyboardTest : public FrameTest {
  protected:
    // The base part comes first, because makeFrame needs its queue, window class and resources.
    // The focus is set so that simulated keys have a window to go to.
    void SetUp() override {
        FrameTest::SetUp();
        frame = makeFrame();
        WinSetFocus(HWND_DESKTOP, frame);
        user->runUntilIdle();
    }
    HWND frame = 0;
};

TEST_F(FrameKeyboardTest, FocusGivenToTheFrameGoesToItsClient) {
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
    EXPECT_TRUE(
        WinSendMsg(WinWindowFromID(frame, FID_TITLEBAR), TBM_QUERYHILITE, nullptr, nullptr));
}

TEST_F(FrameKeyboardTest, AltF4IsTranslatedIntoCloseWhichReachesTheClient) {
    int closes = 0;
    on(WM_CLOSE, [&](HWND, MPARAM, MPARAM) -> std::optional<MRESULT> {
        ++closes;
        // An answer of zero counts as handled, so default processing does not act on the close
        // request.
        return nullptr;
    });
    MessageSpy spy;
    spy.watch(frame);
    spy.watch(client);
    for (ULONG msg : {WM_PAINT, WM_CHAR, WM_FOCUSCHANGE, WM_SETFOCUS}) spy.ignore(msg);
    user->keyDown(VK_F4, display::ModAlt);
    user->runUntilIdle();
    // The focused client is asked to translate the key first and hands the question to the frame.
    // The frame gets the close command through the queue, then a posted WM_CLOSE, which it sends
    // on to the client.
    EXPECT_TRUE(spy.matches({
        {client, WM_TRANSLATEACCEL, E::Sent},
        {frame, WM_TRANSLATEACCEL, E::Sent},
        {frame, WM_SYSCOMMAND, E::Posted | E::Param1 | E::Param2, MPFROMSHORT(SC_CLOSE),
         MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE)},
        {frame, WM_CLOSE, E::Posted},
        {client, WM_CLOSE, E::Sent},
    }));
    EXPECT_EQ(closes, 1);
}

TEST_F(FrameKeyboardTest, SystemKeysMinimizeMaximizeAndRestore) {
    struct Case {
        USHORT key;
        ULONG stateAfter;
    };
    // Each case starts from the state the previous one left, so the order matters: Alt+F5 has to
    // restore once from maximized and once from minimized. 0 means neither style bit is set.
    const Case cases[] = {{VK_F10, WS_MAXIMIZED}, {VK_F5, 0}, {VK_F9, WS_MINIMIZED}, {VK_F5, 0}};
    for (const Case& c : cases) {
        user->key(c.key, display::ModAlt);
        user->runUntilIdle();
        EXPECT_EQ(WinQueryWindowULong(frame, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED),
                  c.stateAfter)
            << c.key;
    }
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "the restored client has the keyboard again";
    // 100 and 400 are makeFrame's defaults; the normal rectangle must have survived both changes
    // of state.
    SWP restored = positionOf(frame);
    EXPECT_EQ(restored.x, 100);
    EXPECT_EQ(restored.cx, 400);
    user->key(VK_F11, display::ModAlt);
    user->runUntilIdle();
    EXPECT_FALSE(WinIsWindowVisible(frame)) << "Alt+F11 hides";
}

TEST_F(FrameKeyboardTest, AcceleratorTableKeysBecomeCommandsForTheClient) {
    std::vector<std::pair<USHORT, USHORT>> commands;
    on(WM_COMMAND, [&](HWND, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
        commands.emplace_back(SHORT1FROMMP(mp1), SHORT1FROMMP(mp2));
        return nullptr;
    });
    MessageSpy spy;
    spy.watch(frame);
    user->key(VK_F2);
    user->key(VK_F4, display::ModShift);
    user->chord('n', display::ModCtrl);
    // The F4 entry demands Shift, so the plain key gives no command and the count stays at three.
    user->key(VK_F4);  // not in the table
    user->runUntilIdle();
    std::vector<std::pair<USHORT, USHORT>> expected = {
        {kSave, CMDSRC_ACCELERATOR}, {kCut, CMDSRC_ACCELERATOR}, {kNew, CMDSRC_ACCELERATOR}};
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(spy.count(frame, WM_COMMAND), 3u) << "the translated message goes to the frame";
    EXPECT_NE(WinQueryAccelTable(hab, frame), 0u);
}

TEST_F(FrameKeyboardTest, CommandsAndScrollMessagesSentToTheFrameReachTheClient) {
    std::vector<ULONG> seen;
    for (ULONG msg : {WM_COMMAND, WM_VSCROLL, WM_HSCROLL, WM_CONTROL}) {
        // The handler takes msg by value because it stays in the script after this pass of the
        // loop, when the loop variable is gone.
        on(msg, [&seen, msg](HWND, MPARAM, MPARAM) -> std::optional<MRESULT> {
            seen.push_back(msg);
            return MRFROMLONG(7);
        });
        // The 7 comes from the client's handler, so getting it back here shows that the frame
        // returns the client's answer as well as forwarding the message.
        EXPECT_EQ(LONGFROMMR(WinSendMsg(frame, msg, MPFROMSHORT(FID_VERTSCROLL), nullptr)), 7u);
    }
    EXPECT_EQ(seen, (std::vector<ULONG>{WM_COMMAND, WM_VSCROLL, WM_HSCROLL, WM_CONTROL}));
}

TEST_F(FrameKeyboardTest, AcceleratorTablesAreHandlesThatCanBeReplacedAndDestroyed) {
    HACCEL table = WinQueryAccelTable(hab, frame);
    QMSG key{client, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_F2), 0,
             {0, 0}, 0};
    // A match rewrites the message in place: the WM_CHAR meant for the client becomes a WM_COMMAND
    // for the frame, with the item's id in the low half of the first parameter.
    EXPECT_TRUE(WinTranslateAccel(hab, frame, table, &key));
    EXPECT_EQ(key.msg, WM_COMMAND);
    EXPECT_EQ(key.hwnd, frame);
    EXPECT_EQ(SHORT1FROMMP(key.mp1), kSave);
    QMSG keyUp{
        client, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_KEYUP, 1, 0), MPFROM2SHORT(0, VK_F2), 0,
        {0, 0}, 0};
    // Only pressing a key translates. Otherwise each keystroke would give its command twice.
    EXPECT_FALSE(WinTranslateAccel(hab, frame, table, &keyUp));
    // Setting 0 detaches the table without destroying it, which is why the first destroy below
    // still succeeds. After that the handle is dead, and destroying or setting it fails.
    EXPECT_TRUE(WinSetAccelTable(hab, 0, frame));
    EXPECT_EQ(WinQueryAccelTable(hab, frame), 0u);
    EXPECT_TRUE(WinDestroyAccelTable(table));
    EXPECT_FALSE(WinDestroyAccelTable(table));
    EXPECT_FALSE(WinSetAccelTable(hab, table, frame));
    EXPECT_FALSE(WinTranslateAccel(hab, frame, table, &key));
    EXPECT_EQ(WinLoadAccelTable(hab, 0, 424242), 0u);
}

// The accelerator table and the icon a frame loaded for itself go with the frame; those the
// program set stay the program's to destroy.
TEST_F(FrameKeyboardTest, FrameFreesOnlyWhatItLoadedItself) {
    IconTemplate icon;
    icon.picture.colors = {{'r', 0xFF0000}};
    icon.picture.rows = {"rr", "rr"};
    // Has to be registered before the frames are made, because FCF_ICON loads it under the same id
    // as the menu and the table.
    core::ResourceRegistry::instance().add(0, kResources, icon);

    HWND kept = makeFrame(0x40001C3B | FCF_ACCELTABLE | FCF_ICON);
    HACCEL loadedTable = WinQueryAccelTable(hab, kept);
    auto loadedIcon = HPOINTER(LONGFROMMR(WinSendMsg(kept, WM_QUERYICON, nullptr, nullptr)));
    ASSERT_NE(loadedTable, 0u);
    ASSERT_NE(loadedIcon, 0u);
    ASSERT_TRUE(WinDestroyWindow(kept));
    // Destroying a handle serves as the test for its existence: FALSE shows that it went with the
    // frame.
    EXPECT_FALSE(WinDestroyAccelTable(loadedTable));
    EXPECT_FALSE(WinDestroyPointer(loadedIcon));

    HWND replaced = makeFrame(0x40001C3B | FCF_ACCELTABLE | FCF_ICON);
    loadedTable = WinQueryAccelTable(hab, replaced);
    loadedIcon = HPOINTER(LONGFROMMR(WinSendMsg(replaced, WM_QUERYICON, nullptr, nullptr)));
    HACCEL programsTable = WinLoadAccelTable(hab, 0, kResources);
    HPOINTER programsIcon = WinLoadPointer(HWND_DESKTOP, 0, kResources);
    // The frame now uses the program's table and icon instead of its own. Its own must still be
    // freed by the end, while the program's survive the frame, so destroying them succeeds.
    ASSERT_TRUE(WinSetAccelTable(hab, programsTable, replaced));
    WinSendMsg(replaced, WM_SETICON, MPFROMLONG(programsIcon), nullptr);
    ASSERT_TRUE(WinDestroyWindow(replaced));
    EXPECT_FALSE(WinDestroyAccelTable(loadedTable));
    EXPECT_FALSE(WinDestroyPointer(loadedIcon));
    EXPECT_TRUE(WinDestroyAccelTable(programsTable));
    EXPECT_TRUE(WinDestroyPointer(programsIcon));
    // The registry is shared by the whole process, and the fixture does not take this icon out
    // again.
    core::ResourceRegistry::instance().remove<IconTemplate>(0, kResources);
}

TEST_F(FrameKeyboardTest, KeyboardMoveFollowsTheArrowsUntilEnterAndEscapePutsItBack) {
    // These keys are queued before the move starts, because the tracking runs inside runUntilIdle
    // and the test gets control back only after it ends. Each arrow moves the frame by 8: x goes
    // from 100 to 108, and y from 200 to 208, since up is the positive direction.
    user->whenIdle([&] { user->key(VK_RIGHT); });
    user->whenIdle([&] { user->key(VK_UP); });
    user->whenIdle([&] { user->key(VK_NEWLINE); });
    user->key(VK_F7, display::ModAlt);
    user->runUntilIdle();
    SWP moved = positionOf(frame);
    EXPECT_EQ(moved.x, 108);
    EXPECT_EQ(moved.y, 208);
    EXPECT_EQ(moved.cx, 400);

    user->whenIdle([&] { user->key(VK_LEFT); });  // the first arrow picks the edge
    user->whenIdle([&] { user->key(VK_LEFT); });
    // Escape drops the sizing, so the left edge stays at 108 and the width at 400, although the
    // second arrow had already moved the edge.
    user->whenIdle([&] { user->key(VK_ESC); });
    user->key(VK_F8, display::ModAlt);
    user->runUntilIdle();
    SWP kept = positionOf(frame);
    EXPECT_EQ(kept.x, 108);
    EXPECT_EQ(kept.cx, 400);
}

}  // namespace
}  // namespace pm::testing
