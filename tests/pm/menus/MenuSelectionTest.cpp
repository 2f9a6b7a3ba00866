/*
 * Drives menus by mouse and keyboard and checks what the user sees, what the owner is told and
 * which commands arrive. Input goes through the simulated user and takes effect when the queue is
 * run until idle, so each test runs it before looking at windows. A spy on the frame records the
 * menu messages, while the fixture collects the commands that reach the client. Expected message
 * runs are joined from shared sequences, since most choices start and end alike.
 */
#include "../frame/FrameFixture.h"
#include "pm/pmctls.h"

namespace pm::testing {
namespace {

using Talk = std::vector<std::pair<ULONG, ULONG>>;
using E = Expected;

ULONG selected(USHORT id, bool posted) {
    // The item is in the low word. The high word tells a final choice from a mere highlight.
    return MAKEULONG(id, posted ? TRUE : FALSE);
}

// What the owner of the menu bar hears, as sequences the tests put together. The spy records the
// owner's menu messages only, so that a line's window of 0 is the owner.
Expected told(ULONG msg, ULONG mp1, unsigned how = E::Sent) {
    // The first parameter is always part of the comparison, whatever delivery the caller names.
    return {0, msg, how | E::Param1, MPFROMLONG(mp1)};
}

// Outer before inner: the bar is announced, its item selected, and only then the pull-down, which
// goes by its item's identifier.
const Sequence kFileMenuOpens = {
    told(WM_INITMENU, FID_MENU),
    told(WM_MENUSELECT, selected(kFileMenu, false)),
    told(WM_INITMENU, kFileMenu),
};

// The item is reported twice, first as highlighted and then as chosen. The menus end from the
// inside out, and the command comes last because it is posted while the rest is sent.
const Sequence kOpenChosenAndMenusEnd = {
    told(WM_MENUSELECT, selected(kOpen, false)),
    told(WM_MENUSELECT, selected(kOpen, true)),
    told(WM_MENUEND, kFileMenu),
    told(WM_MENUEND, FID_MENU),
    told(WM_COMMAND, kOpen, E::Posted),
};

// The filter matters to tests that match a whole sequence, as any other message to the owner would
// break the match.
std::unique_ptr<MessageSpy> menuSpy(HWND owner) {
    auto spy = std::make_unique<MessageSpy>();
    spy->watch(owner);
    for (ULONG msg : {WM_INITMENU, WM_MENUSELECT, WM_MENUEND, WM_COMMAND, WM_SYSCOMMAND})
        spy->watchMessage(msg);
    return spy;
}

class MenuSelectionTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame = makeFrame();
        menu = WinWindowFromID(frame, FID_MENU);
        fileMenu = submenuOf(menu, kFileMenu);
        // Keys go to the window with the focus, so the frame must have it before a test presses
        // F10 or Alt.
        WinSetFocus(HWND_DESKTOP, frame);
        user->runUntilIdle();
        on(WM_COMMAND, [this](HWND, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
            // A command's first parameter carries the identifier and its second the source,
            // CMDSRC_MENU for a choice from a menu.
            commands.emplace_back(SHORT1FROMMP(mp1), SHORT1FROMMP(mp2));
            return nullptr;
        });
    }

    // Each key is taken before the next, as a person types: the menu takes the keys it opens for.
    void press(USHORT key, unsigned modifiers = 0, UCHAR character = 0) {
        user->key(key, modifiers, character);
        user->runUntilIdle();
    }

    HWND frame = 0, menu = 0, fileMenu = 0;
    std::vector<std::pair<USHORT, USHORT>> commands;  // command, source, as the client saw them
};

TEST_F(MenuSelectionTest, MouseChoiceTellsTheOwnerThenPostsTheCommand) {
    auto spy = menuSpy(frame);
    clickItem(menu, kFileMenu);
    EXPECT_TRUE(WinIsWindowVisible(fileMenu));
    // While open, the pull-down is a child of the desktop, so the frame's edges do not clip it.
    EXPECT_EQ(WinQueryWindow(fileMenu, QW_PARENT), HWND_DESKTOP);
    clickItem(fileMenu, kOpen);
    EXPECT_FALSE(WinIsWindowVisible(fileMenu));
    EXPECT_TRUE(spy->matches(kFileMenuOpens + kOpenChosenAndMenusEnd));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], std::make_pair(kOpen, CMDSRC_MENU));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "the focus comes back where it was";
}

TEST_F(MenuSelectionTest, KeyboardWalksTheMenuWithArrowsAndEnter) {
    auto spy = menuSpy(frame);
    press(VK_F10);
    press(VK_DOWN);
    EXPECT_TRUE(WinIsWindowVisible(fileMenu));
    press(VK_DOWN);  // New -> Open
    press(VK_NEWLINE);
    user->runUntilIdle();
    // Two messages more than with the mouse: F10 arrives as a posted system command, and opening
    // by key highlights the first item, New, before the arrow moves on to Open.
    EXPECT_TRUE(spy->matches(Sequence{told(WM_SYSCOMMAND, SC_APPMENU, E::Posted)} + kFileMenuOpens +
                             Sequence{told(WM_MENUSELECT, selected(kNew, false))} +
                             kOpenChosenAndMenusEnd));
    EXPECT_EQ(commands, (std::vector<std::pair<USHORT, USHORT>>{{kOpen, CMDSRC_MENU}}));
}

TEST_F(MenuSelectionTest, AltAloneThenMnemonicsChooseAnItem) {
    press(VK_ALT);
    user->runUntilIdle();
    // Alt alone selects the first item of the bar without opening it. The letters that follow need
    // no Alt: e opens Edit and t picks Cut.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, nullptr, nullptr)), kFileMenu);
    press(0, 0, 'e');
    press(0, 0, 't');
    user->runUntilIdle();
    EXPECT_EQ(commands, (std::vector<std::pair<USHORT, USHORT>>{{kCut, CMDSRC_MENU}}));
}

TEST_F(MenuSelectionTest, AltWithALetterOpensThatPullDown) {
    user->chord('f', display::ModAlt);
    user->runUntilIdle();
    EXPECT_TRUE(WinIsWindowVisible(fileMenu));
    press(0, 0, 's');
    user->runUntilIdle();
    EXPECT_EQ(commands, (std::vector<std::pair<USHORT, USHORT>>{{kSave, CMDSRC_MENU}}));
}

// As a keyboard gives it: Alt goes down, the letter comes with Alt held, then both come up;
// the focus in an editor inside the client, which takes no Alt keys.
TEST_F(MenuSelectionTest, AltHeldWhileALetterIsTypedOpensThatPullDown) {
    HWND editMenu = submenuOf(menu, kEditMenu);
    HWND editor = WinCreateWindow(client, WC_MLE, "", WS_VISIBLE, 0, 0, 100, 100, client, HWND_TOP,
                                  1, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, editor);
    user->runUntilIdle();
    // No runUntilIdle between the four events, unlike press. Alt comes up before the letter does,
    // and neither release may close the pull-down or count as Alt pressed alone.
    user->keyDown(VK_ALT, display::ModAlt);
    user->keyDown(0, display::ModAlt, 'e');
    user->keyUp(VK_ALT);
    user->keyUp(0, 0, 'e');
    user->runUntilIdle();
    EXPECT_TRUE(WinIsWindowVisible(editMenu));
    EXPECT_FALSE(WinIsWindowVisible(fileMenu));
}

TEST_F(MenuSelectionTest, ArrowsWrapAndSkipSeparatorsAndLeftRightChangePullDowns) {
    press(VK_F10);
    // Opens the pull-down with New highlighted, which is the starting point for the two steps up.
    press(VK_DOWN);
    press(VK_UP);  // wraps from New to Quit
    user->runUntilIdle();
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(fileMenu, MM_QUERYSELITEMID, nullptr, nullptr)), kQuit);
    press(VK_UP);  // over the separator to Save
    user->runUntilIdle();
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(fileMenu, MM_QUERYSELITEMID, nullptr, nullptr)), kSave);
    press(VK_RIGHT);
    user->runUntilIdle();
    HWND editMenu = submenuOf(menu, kEditMenu);
    EXPECT_FALSE(WinIsWindowVisible(fileMenu));
    EXPECT_TRUE(WinIsWindowVisible(editMenu));
    // Moving sideways with a pull-down open opens the neighbour and highlights its first item.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(editMenu, MM_QUERYSELITEMID, nullptr, nullptr)), kCut);
}

TEST_F(MenuSelectionTest, EscapeClosesOneLevelAtATimeAndChoosesNothing) {
    MessageSpy spy;
    spy.watch(frame);
    press(VK_F10);
    press(VK_DOWN);
    press(VK_ESC);
    user->runUntilIdle();
    EXPECT_FALSE(WinIsWindowVisible(fileMenu));
    // The first Escape closes the pull-down but leaves File selected on the bar; the second one
    // leaves the menu altogether.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, nullptr, nullptr)), kFileMenu);
    press(VK_ESC);
    user->runUntilIdle();
    // MIT_NONE is negative, so the unsigned word needs the cast before it is compared.
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, nullptr, nullptr))), MIT_NONE);
    EXPECT_TRUE(commands.empty());
    Talk talk = menuTalk(spy, frame);
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // recorded.
    ASSERT_FALSE(talk.empty());
    // With the end of the bar as the last message, no command can have followed it.
    EXPECT_EQ(talk.back(), std::make_pair(WM_MENUEND, ULONG(FID_MENU)));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

TEST_F(MenuSelectionTest, DisabledItemsAndClicksOutsideChooseNothing) {
    clickItem(menu, kEditMenu);
    HWND editMenu = submenuOf(menu, kEditMenu);
    // Counted just before the click, so that only a beep caused by the disabled item raises it.
    size_t beeps = user->beepCount();
    clickItem(editMenu, kCopy);
    EXPECT_TRUE(WinIsWindowVisible(editMenu)) << "a disabled item keeps the menu open";
    EXPECT_GT(user->beepCount(), beeps);
    user->click(client, 300, 20);
    user->runUntilIdle();
    EXPECT_FALSE(WinIsWindowVisible(editMenu));
    EXPECT_TRUE(commands.empty());
}

TEST_F(MenuSelectionTest, DestroyingWindowsUnderAnOpenMenuClosesItWithoutHarm) {
    clickItem(menu, kFileMenu);
    ASSERT_TRUE(WinIsWindowVisible(fileMenu));
    HWND other = makeFrame(0x40001C3B, 600, 100, 200, 150);
    // The call above made client stand for the new frame's client. The first frame stays in the
    // member frame.
    HWND otherClient = client;
    // The focus is placed in the frame that is about to be destroyed, so the menu cannot simply
    // hand it back.
    WinSetFocus(HWND_DESKTOP, other);
    HWND popup = WinCreateWindow(HWND_OBJECT, WC_MENU, nullptr, 0, 0, 0, 0, 0, other, HWND_TOP, 1,
                                 nullptr, nullptr);
    MENUITEM item{MIT_END, MIS_TEXT, 0, 11, 0, 0};
    WinSendMsg(popup, MM_INSERTITEM, &item, const_cast<char*>("~Item"));
    ASSERT_TRUE(WinPopupMenu(otherClient, other, popup, 10, 10, 11, PU_KEYBOARD | PU_SELECTITEM));
    EXPECT_FALSE(WinIsWindowVisible(fileMenu)) << "one menu at a time";
    // The pop-up's owner goes while the menu is open. The menu must hide and release the mouse
    // capture, or later clicks would go to it.
    WinDestroyWindow(other);
    user->runUntilIdle();
    EXPECT_FALSE(WinIsWindowVisible(popup));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    clickItem(menu, kFileMenu);
    EXPECT_TRUE(WinIsWindowVisible(fileMenu));
    // The pull-down is open and so a child of the desktop, yet it has to go with the frame whose
    // menu it belongs to.
    WinDestroyWindow(frame);
    user->runUntilIdle();
    EXPECT_FALSE(WinIsWindow(hab, fileMenu));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    // The focus may be on no window at all or on one elsewhere; it just must not be a living
    // window inside the destroyed frame.
    EXPECT_FALSE(WinIsWindow(hab, WinQueryFocus(HWND_DESKTOP)) &&
                 WinIsChild(WinQueryFocus(HWND_DESKTOP), frame));
    WinDestroyWindow(popup);
}

TEST_F(MenuSelectionTest, SystemMenuItemsArriveAsSystemCommands) {
    HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU);
    MessageSpy spy;
    spy.watch(frame);
    clickItem(sysmenu, SC_SYSMENU);
    HWND pullDown = submenuOf(sysmenu, SC_SYSMENU);
    ASSERT_TRUE(WinIsWindowVisible(pullDown));
    char text[40];
    // For this message the second word is the size of the buffer. The item is found in the
    // pull-down although the bar is asked.
    WinSendMsg(sysmenu, MM_QUERYITEMTEXT, MPFROM2SHORT(SC_CLOSE, sizeof text), text);
    EXPECT_STREQ(text, "~Close\tAlt+F4");
    clickItem(pullDown, SC_MAXIMIZE);
    EXPECT_TRUE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED);
    Talk talk = menuTalk(spy, frame);
    ASSERT_FALSE(talk.empty());
    // Items of the system menu end in WM_SYSCOMMAND where those of the menu bar end in WM_COMMAND.
    EXPECT_EQ(talk.back(), std::make_pair(WM_SYSCOMMAND, ULONG(SC_MAXIMIZE)));
}

TEST_F(MenuSelectionTest, WindowButtonsAreBitmapItemsThatSendSystemCommands) {
    HWND minmax = WinWindowFromID(frame, FID_MINMAX);
    MENUITEM item{};
    ASSERT_TRUE(WinSendMsg(minmax, MM_QUERYITEM, MPFROM2SHORT(SC_MAXIMIZE, FALSE), &item));
    EXPECT_TRUE(item.afStyle & MIS_BITMAP);
    EXPECT_EQ(item.hItem, WinGetSysBitmap(HWND_DESKTOP, SBMP_MAXBUTTON));
    clickItem(minmax, SC_MAXIMIZE);
    EXPECT_TRUE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED);
    // The button changes its identifier with the frame's state, so the click that undoes the
    // maximizing must aim at SC_RESTORE.
    EXPECT_TRUE(WinSendMsg(minmax, MM_QUERYITEM, MPFROM2SHORT(SC_RESTORE, FALSE), &item))
        << "maximize became restore";
    clickItem(minmax, SC_RESTORE);
    EXPECT_FALSE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED);
    EXPECT_EQ(positionOf(frame).cx, 400);
}

TEST_F(MenuSelectionTest, PopUpMenuWithTheWindowListFlagsChoosesByKeyboard) {
    HWND popup = WinCreateWindow(HWND_OBJECT, WC_MENU, nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP,
                                 0xFFFF, nullptr, nullptr);
    for (USHORT id : {USHORT(501), USHORT(502), USHORT(503)}) {
        // Gives "~0. Window" to "~2. Window". The string is a named local because the message
        // needs a writable buffer that lasts until the send returns.
        std::string text = "~" + std::to_string(id - 501) + ". Window";
        MENUITEM item{MIT_END, MIS_TEXT, 0, id, 0, 0};
        WinSendMsg(popup, MM_INSERTITEM, &item, text.data());
    }
    MessageSpy spy;
    spy.watch(frame);
    ASSERT_TRUE(WinPopupMenu(client, frame, popup, 50, 150, 502, 0x0266));
    user->runUntilIdle();
    EXPECT_TRUE(WinIsWindowVisible(popup));
    // The identifier passed to WinPopupMenu is highlighted from the start, so one step down
    // reaches 503.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(popup, MM_QUERYSELITEMID, nullptr, nullptr)), 502);
    press(VK_DOWN);
    press(VK_NEWLINE);
    user->runUntilIdle();
    EXPECT_FALSE(WinIsWindowVisible(popup));
    EXPECT_EQ(commands, (std::vector<std::pair<USHORT, USHORT>>{{503, CMDSRC_MENU}}));
    Talk talk = menuTalk(spy, frame);
    ASSERT_GE(talk.size(), 3u);
    // A pop-up is announced by its own window identifier, here 0xFFFF, as the bar is by FID_MENU.
    EXPECT_EQ(talk.front(), std::make_pair(WM_INITMENU, ULONG(0xFFFF)));
    EXPECT_FALSE(WinPopupMenu(client, frame, client, 0, 0, 0, 0)) << "a window that is no menu";
}

// The procedure that WinSubclassWindow replaced. It is kept outside the fixture because a window
// procedure is a plain function with no access to the test object.
PFNWP plainFrame = nullptr;

// A frame that carries a chosen item out itself answers FALSE, as the MDI frame does for the
// items it merged from a child.
MRESULT frameThatKeepsChoices(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Only the final choice is answered here. A highlight has 0 in the second word and goes on to
    // the frame's own procedure, so the menu opens and moves as usual.
    if (msg == WM_MENUSELECT && SHORT2FROMMP(mp1)) return MRFROMLONG(FALSE);
    return plainFrame(hwnd, msg, mp1, mp2);
}

TEST_F(MenuSelectionTest, OwnerThatCarriesTheChoiceOutItselfStopsTheCommand) {
    plainFrame = WinSubclassWindow(frame, frameThatKeepsChoices);
    clickItem(menu, kFileMenu);
    clickItem(fileMenu, kNew);
    // The FALSE answer holds back the command but not the end of the menu, which closes as after
    // any choice.
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(WinIsWindowVisible(fileMenu));
}

}  // namespace
}  // namespace pm::testing
