/*
 * Feeds simulated mouse and keyboard input to a small window tree and checks which messages
 * arrive, where, in what order and with what parameters. A test sets the state it needs (pointer
 * place, focus, capture, enabled or not), starts a MessageSpy, queues input through user and then
 * calls runUntilIdle, which delivers what waits. Input queued without a run in between is still
 * pending together, and the tests of merging and typing ahead depend on that. A spy records from
 * its construction on, so where it stands relative to the set-up steps decides what the expected
 * lists hold.
 */
#include "CoreFixture.h"

#include "pm/core/Desktop.h"

namespace pm::testing {
namespace {

using E = Expected;

class InputTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The child's origin lies 50,20 inside top, so a point 5,5 in top is outside the child.
        // Several tests rely on this and on the offset itself.
        top = make(HWND_DESKTOP, 100, 100, 300, 200);
        child = make(top, 50, 20, 100, 100);
        // Messages caused by creating the windows are delivered here, so that a spy made later in
        // a test does not see them.
        user->runUntilIdle();
    }
    HWND top = 0, child = 0;
};

// Keeps the order in which the messages were recorded, so callers can index the result by
// position.
std::vector<SpiedMessage> only(const MessageSpy& spy, std::initializer_list<ULONG> wanted) {
    std::vector<SpiedMessage> kept;
    for (const SpiedMessage& m : spy.messages()) {
        if (std::find(wanted.begin(), wanted.end(), m.msg) != wanted.end()) kept.push_back(m);
    }
    return kept;
}

TEST_F(InputTest, ClickArrivesAtWindowCoordinatesBottomUp) {
    MessageSpy spy;
    spy.ignore(WM_MOUSEMOVE);
    spy.ignore(WM_PAINT);
    user->click(child, 10, 30);
    user->runUntilIdle();
    auto posted = only(spy, {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK});
    // Asserted rather than expected, because the lines below index the vector.
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].msg, WM_BUTTON1DOWN);
    EXPECT_EQ(posted[0].hwnd, child);
    // The low half of mp1 is x and the high half is y, counted up from the child's lower edge: a
    // click at 10,30 arrives as 10 and 30.
    EXPECT_EQ(SHORT1FROMMP(posted[0].mp1), 10);
    EXPECT_EQ(SHORT2FROMMP(posted[0].mp1), 30);
    EXPECT_EQ(posted[1].msg, WM_BUTTON1UP);
    EXPECT_EQ(posted[2].msg, WM_BUTTON1CLICK);
}

TEST_F(InputTest, DoubleClickDragAndContextMenuSequences) {
    MessageSpy spy;
    spy.watch(child);
    spy.ignore(WM_MOUSEMOVE);
    spy.ignore(WM_PAINT);
    spy.ignore(WM_MOUSEENTER);
    spy.ignore(WM_MOUSELEAVE);
    user->doubleClick(child, 5, 5);
    user->runUntilIdle();
    // The second press arrives as WM_BUTTON1DBLCLK in place of another WM_BUTTON1DOWN, and its
    // release brings no second WM_BUTTON1CLICK.
    EXPECT_TRUE(spy.matches({{child, WM_BUTTON1DOWN, E::Posted},
                             {child, WM_BUTTON1UP},
                             {child, WM_BUTTON1CLICK},
                             {child, WM_BUTTON1DBLCLK},
                             {child, WM_BUTTON1UP}}));
    // Cleared after the queue has run dry, so the next gesture's list starts at its own first
    // message.
    spy.clear();
    // Both ends lie inside the 100 by 100 child, so the pointer stays on one window. A drag ends
    // without a WM_BUTTON1CLICK.
    user->drag(child, {5, 5}, {60, 60});
    user->runUntilIdle();
    EXPECT_TRUE(spy.matches({{child, WM_BUTTON1DOWN},
                             {child, WM_BUTTON1MOTIONSTART},
                             {child, WM_BEGINSELECT},
                             {child, WM_BUTTON1UP},
                             {child, WM_BUTTON1MOTIONEND},
                             {child, WM_ENDSELECT}}));
    spy.clear();
    user->click(child, 7, 7, 2);
    user->runUntilIdle();
    EXPECT_TRUE(spy.matches({{child, WM_BUTTON2DOWN},
                             {child, WM_BUTTON2UP},
                             {child, WM_BUTTON2CLICK},
                             {child, WM_CONTEXTMENU}}));
}

TEST_F(InputTest, PointerEnteringAndLeavingWindows) {
    MessageSpy spy;
    spy.watch(top);
    spy.watch(child);
    spy.ignore(WM_MOUSEMOVE);
    user->moveTo(top, 5, 5);
    user->moveTo(child, 5, 5);
    user->moveTo(top, 5, 5);
    user->runUntilIdle();
    // The window left hears of it before the one entered does. The last enter has no matching
    // leave, as the pointer comes to rest on top.
    EXPECT_TRUE(spy.matches({{top, WM_MOUSEENTER},
                             {top, WM_MOUSELEAVE},
                             {child, WM_MOUSEENTER},
                             {child, WM_MOUSELEAVE},
                             {top, WM_MOUSEENTER}}));
}

// The window the pointer was on hears that it left before the press reaches the other one.
TEST_F(InputTest, APressWhereNoMoveWentTellsTheWindowsLeftAndEntered) {
    // The pointer is put on the child before the spy exists, so this first enter is not part of
    // the expected list.
    user->moveTo(child, 5, 5);
    user->runUntilIdle();
    MessageSpy spy;
    spy.watch(top);
    spy.watch(child);
    for (ULONG msg : {WM_MOUSELEAVE, WM_MOUSEENTER, WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK})
        spy.watchMessage(msg);
    user->tap(top, 5, 5);
    user->tap(child, 5, 5);
    user->runUntilIdle();
    EXPECT_TRUE(spy.matches({{child, WM_MOUSELEAVE},
                             {top, WM_MOUSEENTER},
                             {top, WM_BUTTON1DOWN},
                             {top, WM_BUTTON1UP},
                             {top, WM_BUTTON1CLICK},
                             {top, WM_MOUSELEAVE},
                             {child, WM_MOUSEENTER},
                             {child, WM_BUTTON1DOWN},
                             {child, WM_BUTTON1UP},
                             {child, WM_BUTTON1CLICK}}));
}

TEST_F(InputTest, CaptureTakesTheMouseAndKeysGoToTheFocus) {
    WinSetCapture(HWND_DESKTOP, top);
    MessageSpy spy;
    spy.ignore(WM_MOUSEENTER);
    spy.ignore(WM_MOUSELEAVE);
    spy.ignore(WM_PAINT);
    user->moveTo(child, 1, 1);
    user->runUntilIdle();
    // The captured move is reported in top's coordinates: the child's offset 50,20 plus the point
    // 1,1 gives 51,21.
    EXPECT_TRUE(spy.matches({{top, WM_MOUSEMOVE, E::Param1, MPFROM2SHORT(51, 21)}}));
    WinSetCapture(HWND_DESKTOP, 0);

    WinSetFocus(HWND_DESKTOP, child);
    MessageSpy keySpy;
    keySpy.watch(child);
    user->keyDown(0, display::ModCtrl, 'c');
    user->keyUp(0, display::ModCtrl, 'c');
    user->key(VK_ALT);
    user->runUntilIdle();
    // Two presses and two releases make four messages: indexes 0 and 1 are Ctrl+C down and up, 2
    // and 3 are Alt down and up.
    auto keys = only(keySpy, {WM_CHAR});
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].hwnd, child);
    USHORT flags = SHORT1FROMMP(keys[0].mp1);
    EXPECT_TRUE(flags & KC_CHAR);
    EXPECT_TRUE(flags & KC_CTRL);
    EXPECT_FALSE(flags & KC_KEYUP);
    EXPECT_EQ(SHORT1FROMMP(keys[0].mp2), 'c');
    EXPECT_TRUE(SHORT1FROMMP(keys[1].mp1) & KC_KEYUP);
    EXPECT_EQ(SHORT2FROMMP(keys[2].mp2), VK_ALT);
    // No other key came between Alt's press and release, which is what the lone key flag on the
    // release reports.
    EXPECT_TRUE(SHORT1FROMMP(keys[3].mp1) & KC_LONEKEY);
}

TEST_F(InputTest, DisabledWindowsGetNoInputButABeep) {
    // The parent is disabled and the child is not, yet a click on the child must be refused as
    // well.
    WinEnableWindow(top, FALSE);
    MessageSpy spy;
    spy.watch(child);
    // Taken before the click and compared with greater-than, so neither earlier beeps nor the
    // exact number matters.
    size_t beeps = user->beepCount();
    user->click(child, 5, 5);
    user->runUntilIdle();
    EXPECT_EQ(spy.count(child, WM_BUTTON1DOWN), 0u);
    EXPECT_GT(user->beepCount(), beeps);
}

TEST_F(InputTest, WheelScrollsTheWindowUnderThePointer) {
    MessageSpy spy;
    spy.watch(child);
    user->wheel(child, 5, 5, -1);
    user->runUntilIdle();
    // One wheel step is passed on as three scroll messages.
    EXPECT_EQ(spy.count(child, WM_VSCROLL), 3u);
}

// Motion that waits is merged into the latest position, but never moved past a click or a key.
TEST_F(InputTest, PendingMotionForTheSameWindowIsMergedUntilOtherInputArrives) {
    // With the focus on the child, the Shift key's two WM_CHAR messages show up in the child's
    // spy, between the motions they separate.
    WinSetFocus(HWND_DESKTOP, child);
    user->moveTo(child, 1, 1);
    user->runUntilIdle();
    MessageSpy spy;
    spy.watch(child);
    spy.ignore(WM_PAINT);
    spy.ignore(WM_TRANSLATEACCEL);
    // Nothing runs between these moves and the click, so x = 2 to 6 and the click's own position
    // collapse into one WM_MOUSEMOVE at 7,2.
    for (LONG x = 2; x <= 6; ++x) user->moveTo(child, x, 1);
    user->click(child, 7, 2);
    user->moveTo(child, 8, 3);
    user->key(VK_SHIFT);
    // This position is replaced by 10,5, but neither can replace 8,3, because the key was queued
    // in between.
    user->moveTo(child, 9, 4);
    user->moveTo(child, 10, 5);
    user->moveTo(top, 5, 5);  // another window: the child's motion stays as it is
    user->runUntilIdle();
    EXPECT_TRUE(spy.matches({
        {child, WM_MOUSEMOVE, E::Posted | E::Param1, MPFROM2SHORT(7, 2)},
        {child, WM_BUTTON1DOWN, E::Param1, MPFROM2SHORT(7, 2)},
        {child, WM_BUTTON1UP},
        {child, WM_BUTTON1CLICK},
        {child, WM_MOUSEMOVE, E::Param1, MPFROM2SHORT(8, 3)},
        {child, WM_CHAR},
        {child, WM_CHAR},
        {child, WM_MOUSEMOVE, E::Param1, MPFROM2SHORT(10, 5)},
        {child, WM_MOUSELEAVE},
    }));
}

// A display reports all that was typed or moved while the program was busy at once. A key that
// moves the focus (as a menu's mnemonic or a key that opens a dialog does) decides where the
// keys typed after it go.
TEST_F(InputTest, InputTypedAheadGoesWhereTheFocusIsWhenItsTurnComes) {
    WinSetFocus(HWND_DESKTOP, child);
    user->moveTo(child, 1, 1);
    user->runUntilIdle();
    // Only a press moves the focus, so the release of the same key already goes to top.
    Reactions::instance().on(child, WM_CHAR, [&](HWND, MPARAM mp1, MPARAM) {
        if (!(SHORT1FROMMP(mp1) & KC_KEYUP)) WinSetFocus(HWND_DESKTOP, top);
        return std::optional<MRESULT>(MRFROMLONG(TRUE));
    });
    auto key = [](bool down, std::uint8_t character) {
        display::InputEvent event;
        event.kind = display::InputKind::Key;
        event.keyDown = down;
        event.character = character;
        event.scanCode = 1;
        return event;
    };
    // Display events carry screen positions, so the point goes from child to desktop coordinates
    // and then through toScreen. The event's kind keeps its default, which has to mean motion.
    auto move = [&](LONG x, LONG y) {
        POINTL at{x, y};
        WinMapWindowPoints(child, HWND_DESKTOP, &at, 1);
        const POINTL screen = core::Desktop::toScreen(at);
        display::InputEvent event;
        event.x = screen.x;
        event.y = screen.y;
        return event;
    };
    MessageSpy spy;
    spy.ignore(WM_PAINT);
    spy.ignore(WM_TRANSLATEACCEL);
    spy.ignore(WM_FOCUSCHANGE);
    spy.ignore(WM_SETFOCUS);
    // One call queues six events, so they all wait before the first is handled. The press of 'a'
    // reaches the child and moves the focus; its release goes to top; the three moves merge into
    // 4,4 for the child under the pointer; 'b' goes to top.
    user->screen().queueInput(
        {key(true, 'a'), key(false, 'a'), move(2, 2), move(3, 3), move(4, 4), key(true, 'b')});
    user->runUntilIdle();
    EXPECT_TRUE(spy.matches({
        {child, WM_CHAR, E::Param2, nullptr, MPFROMSHORT('a')},
        {top, WM_CHAR},
        {child, WM_MOUSEMOVE, E::Param1, MPFROM2SHORT(4, 4)},
        {top, WM_CHAR, E::Param2, nullptr, MPFROMSHORT('b')},
    }));
}

}  // namespace
}  // namespace pm::testing
