/*
 * Drives button windows with scripted pointer and key input and with direct BM_ messages, then
 * checks what the owner hears, the check and hilite states, and the pixels drawn. Buttons are
 * children of the fixture's owner window, and a spy or owner reaction goes in before the input it
 * has to observe. Scripted input is followed by runUntilIdle or by a Snapshot before results are
 * read, while WinSendMsg has its answer when it returns. Notifications arrive in ownerProcedure,
 * which hands them to the reaction a test registered for that message.
 */
#include <vector>

#include "pm/core/ResourceRegistry.h"

#include "ControlsFixture.h"

namespace pm::testing {
namespace {

using E = Expected;

class ButtonTest : public ControlsTest {
  protected:
    // Tests lean on these defaults: id 10 turns up in expected messages, and (50, 12) is the
    // middle of the 100 x 24 button. Two buttons left at the default place would overlap, so tests
    // that click among several pass their own positions.
    HWND button(ULONG style, PCSZ text = "~Button", USHORT id = 10, LONG x = 20, LONG y = 20) {
        return control(WC_BUTTON, text, style, x, y, 100, 24, id);
    }
    // The state is in the low 16 bits: 0 unchecked, 1 checked, 2 the third state of a three-state
    // box.
    USHORT checkOf(HWND hwnd) {
        return SHORT1FROMMR(WinSendMsg(hwnd, BM_QUERYCHECK, nullptr, nullptr));
    }
};

TEST_F(ButtonTest, ClickingAnAutomaticCheckBoxTogglesItThenTellsTheOwner) {
    HWND box = button(BS_AUTOCHECKBOX);
    auto spy = ownerSpy();
    // 99 is no check state, so the test also fails if the reaction never runs.
    USHORT seenState = 99;
    onOwner(WM_CONTROL, [&](MPARAM, MPARAM) -> std::optional<MRESULT> {
        // Reading the state inside the notification is what proves the order: a box that told its
        // owner first would still show 0 here.
        seenState = checkOf(box);
        // This is an optional holding a null result, so ownerProcedure answers with it. Returning
        // std::nullopt would pass the message on to WinDefWindowProc.
        return nullptr;
    });
    user->click(box, 5, 12);
    user->runUntilIdle();
    EXPECT_TRUE(spy->matches({{owner, WM_CONTROL, E::Sent | E::Param1 | E::Param2,
                               MPFROM2SHORT(10, BN_CLICKED), MPFROMHWND(box)}}));
    EXPECT_EQ(seenState, 1);
    user->click(box, 5, 12);
    user->runUntilIdle();
    EXPECT_EQ(checkOf(box), 0);
}

TEST_F(ButtonTest, PushButtonPostsACommandFromAPushButtonToItsOwner) {
    HWND push = button(BS_PUSHBUTTON, "~Ok", DID_OK);
    auto spy = ownerSpy();
    user->click(push, 50, 12);
    user->runUntilIdle();
    // The command is posted, unlike the check box's WM_CONTROL, which is sent. TRUE in the high
    // half of the second parameter marks a pointer click; the space bar test expects FALSE there.
    EXPECT_TRUE(spy->matches({{owner, WM_COMMAND, E::Posted | E::Param1 | E::Param2,
                               MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE)}}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), push);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(push, BM_QUERYHILITE, nullptr, nullptr)));
}

TEST_F(ButtonTest, LettingGoAwayFromThePressedButtonCancelsTheClick) {
    HWND push = button(BS_PUSHBUTTON);
    auto spy = ownerSpy();
    user->press(push, 50, 12);
    user->runUntilIdle();
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(push, BM_QUERYHILITE, nullptr, nullptr)));
    // (300, 200) is outside the 100 x 24 button. The hilite must go while the pointer button is
    // still down, and the release out there must free the capture without a command.
    user->moveTo(push, 300, 200);
    user->runUntilIdle();
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(push, BM_QUERYHILITE, nullptr, nullptr)));
    user->release(push, 300, 200);
    user->runUntilIdle();
    EXPECT_EQ(spy->count(owner, WM_COMMAND), 0u);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(ButtonTest, SpaceBarPressesTheFocusedButton) {
    HWND push = button(BS_PUSHBUTTON, "~Ok", 7);
    HWND box = button(BS_AUTOCHECKBOX, "Box", 8, 20, 60);
    auto spy = ownerSpy();
    WinSetFocus(HWND_DESKTOP, push);
    // The key goes down and up in two steps so that the hilite can be seen in between; the command
    // belongs to the key coming up.
    user->keyDown(VK_SPACE, 0, ' ');
    user->runUntilIdle();
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(push, BM_QUERYHILITE, nullptr, nullptr)));
    user->keyUp(VK_SPACE, 0, ' ');
    user->runUntilIdle();
    WinSetFocus(HWND_DESKTOP, box);
    user->key(VK_SPACE, 0, ' ');
    user->runUntilIdle();
    EXPECT_TRUE(spy->matches({{owner, WM_COMMAND, E::Posted | E::Param1 | E::Param2, MPFROMSHORT(7),
                               MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)},
                              {owner, WM_CONTROL, E::Param1, MPFROM2SHORT(8, BN_CLICKED)}}));
    EXPECT_EQ(checkOf(box), 1);
}

TEST_F(ButtonTest, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroupOnly) {
    // A group runs from one WS_GROUP window to the next in z-order. The fixture puts each new
    // control at the bottom, so creation order is group order: a to d form one group and e starts
    // another.
    std::vector<HWND> first = {button(BS_AUTORADIOBUTTON | WS_GROUP, "a", 1, 20, 20),
                               button(BS_AUTORADIOBUTTON, "b", 2, 20, 50),
                               button(BS_AUTOCHECKBOX, "c", 3, 20, 80),
                               button(BS_AUTORADIOBUTTON, "d", 4, 20, 110)};
    HWND otherGroup = button(BS_AUTORADIOBUTTON | WS_GROUP, "e", 5, 200, 20);
    WinSendMsg(first[0], BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendMsg(first[2], BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendMsg(otherGroup, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    user->click(first[3], 5, 12);
    user->runUntilIdle();
    EXPECT_EQ(checkOf(first[0]), 0);
    EXPECT_EQ(checkOf(first[1]), 0);
    EXPECT_EQ(checkOf(first[2]), 1) << "a check box in the group is left alone";
    EXPECT_EQ(checkOf(first[3]), 1);
    EXPECT_EQ(checkOf(otherGroup), 1);
    // The index counts radio buttons only: a is 0, b is 1, and d is 2 because the check box c is
    // skipped. Asking c itself gives -1, which needs the SHORT cast since the extracted half is
    // unsigned.
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(first[1], BM_QUERYCHECKINDEX, nullptr, nullptr))), 2);
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(first[2], BM_QUERYCHECKINDEX, nullptr, nullptr))), -1);
}

TEST_F(ButtonTest, ThreeStateBoxesCycleAndPlainBoxesLeaveTheirStateToTheOwner) {
    HWND three = button(BS_AUTO3STATE, "three", 1, 20, 20);
    HWND plain = button(BS_CHECKBOX, "plain", 2, 20, 60);
    std::vector<USHORT> states;
    for (int i = 0; i < 3; ++i) {
        WinSendMsg(three, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
        states.push_back(checkOf(three));
    }
    EXPECT_EQ(states, (std::vector<USHORT>{1, 2, 0}));
    WinSendMsg(plain, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
    EXPECT_EQ(checkOf(plain), 0);
    // BM_SETCHECK returns the state before the change, hence 0 when checking and 1 when unchecking
    // again. A push button has no check state and keeps answering 0.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(plain, BM_SETCHECK, MPFROMSHORT(1), nullptr)), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(plain, BM_SETCHECK, MPFROMSHORT(0), nullptr)), 1);
    HWND push = button(BS_PUSHBUTTON, "push", 3, 20, 100);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(push, BM_SETCHECK, MPFROMSHORT(1), nullptr)), 0);
    EXPECT_EQ(checkOf(push), 0);
    // The three clicks above left this box at 0, so a click that got through would show as 1.
    WinEnableWindow(three, FALSE);
    WinSendMsg(three, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
    EXPECT_EQ(checkOf(three), 0) << "a disabled button cannot be pressed";
}

TEST_F(ButtonTest, DialogCodesTellTheKindsApart) {
    struct Case {
        ULONG style;
        ULONG code;
    };
    for (Case c : {Case{BS_PUSHBUTTON, DLGC_BUTTON | DLGC_PUSHBUTTON},
                   Case{BS_PUSHBUTTON | BS_DEFAULT, DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_DEFAULT},
                   Case{BS_AUTOCHECKBOX, DLGC_BUTTON | DLGC_CHECKBOX},
                   Case{BS_3STATE, DLGC_BUTTON | DLGC_CHECKBOX},
                   Case{BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
                   Case{BS_USERBUTTON, DLGC_BUTTON}}) {
        HWND hwnd = button(c.style);
        // The whole code is compared, not single bits, so a flag too many fails as well. The style
        // is printed to tell which case broke.
        EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, nullptr, nullptr)), c.code)
            << c.style;
        WinDestroyWindow(hwnd);
    }
    HWND push = button(BS_PUSHBUTTON);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(push, BM_SETDEFAULT, MPFROMSHORT(TRUE), nullptr)));
    EXPECT_TRUE(WinQueryWindowULong(push, QWL_STYLE) & BS_DEFAULT);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(push, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_DEFAULT);
    WinSendMsg(push, BM_SETDEFAULT, MPFROMSHORT(FALSE), nullptr);
    EXPECT_FALSE(WinQueryWindowULong(push, QWL_STYLE) & BS_DEFAULT);
}

TEST_F(ButtonTest, MnemonicsMatchTheMarkedLetterInEitherCase) {
    HWND push = button(BS_PUSHBUTTON, "~Ok");
    HWND none = button(BS_PUSHBUTTON, "Cancel", 11, 20, 60);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(push, WM_MATCHMNEMONIC, MPFROMSHORT('o'), nullptr)));
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(push, WM_MATCHMNEMONIC, MPFROMSHORT('O'), nullptr)));
    // The k is in the text but does not follow the tilde, so it is no mnemonic; "Cancel" has no
    // tilde and matches nothing.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(push, WM_MATCHMNEMONIC, MPFROMSHORT('k'), nullptr)));
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(none, WM_MATCHMNEMONIC, MPFROMSHORT('c'), nullptr)));
}

TEST_F(ButtonTest, TheOwnerDrawsAUserButtonWithItsStateOnEveryChange) {
    HWND user1 = button(BS_USERBUTTON | BS_NOPOINTERFOCUS, "#100");
    std::vector<ULONG> states;
    onOwner(WM_CONTROL, [&](MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
        // The high half of the first parameter is the notification code. Only for BN_PAINT is the
        // second one read as a USERBUTTON record, so this check has to come before the cast.
        if (SHORT2FROMMP(mp1) != BN_PAINT) return std::nullopt;
        auto* record = static_cast<USERBUTTON*>(PVOIDFROMMP(mp2));
        EXPECT_EQ(record->hwnd, user1);
        states.push_back(record->fsState);
        RECTL rect;
        WinQueryWindowRect(record->hwnd, &rect);
        WinFillRect(record->hps, &rect, (record->fsState & BDS_HILITED) ? CLR_RED : CLR_BLUE);
        return nullptr;
    });
    std::vector<USHORT> commands;
    onOwner(WM_COMMAND, [&](MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
        EXPECT_EQ(SHORT1FROMMP(mp2), CMDSRC_PUSHBUTTON);
        commands.push_back(SHORT1FROMMP(mp1));
        return nullptr;
    });
    user->runUntilIdle();
    EXPECT_EQ(Snapshot(*user).pixel(user1, 50, 12), 0x0000FFu);
    user->press(user1, 50, 12);
    EXPECT_EQ(Snapshot(*user).pixel(user1, 50, 12), 0xFF0000u);
    user->release(user1, 50, 12);
    user->runUntilIdle();
    EXPECT_EQ(commands, std::vector<USHORT>{10}) << "a click is the button's command";
    WinEnableWindow(user1, FALSE);
    user->runUntilIdle();
    // Each BN_PAINT adds one entry, so this checks the number of paints as well as their order:
    // first showing, press, release, disabling. One redundant repaint would fail it.
    EXPECT_EQ(states, (std::vector<ULONG>{0, BDS_HILITED, 0, BDS_DISABLED}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), owner)
        << "BS_NOPOINTERFOCUS keeps the focus where it was";
}

TEST_F(ButtonTest, ACheckedBoxShowsItsMarkAndADefaultButtonItsSecondOutline) {
    HWND box = button(BS_AUTOCHECKBOX, "Box", 1, 20, 20);
    HWND push = button(BS_PUSHBUTTON, "Push", 2, 20, 60);
    Snapshot before(*user);
    RECTL mark{3, 8, 10, 15};  // inside the 13-pixel box, centred in the 24-pixel button
    EXPECT_EQ(before.count(box, mark, kBlack), 0);
    EXPECT_EQ(before.pixel(push, 1, 12), kWhite) << "the bevel just inside the outline";
    WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendMsg(push, BM_SETDEFAULT, MPFROMSHORT(TRUE), nullptr);
    Snapshot after(*user);
    // The rectangle holds 7 x 7 = 49 pixels, and more than 10 of them must have turned black.
    EXPECT_GT(after.count(box, mark, kBlack), 10);
    EXPECT_EQ(after.pixel(push, 0, 12), kBlack);
    // Column 0 is the ordinary outline; column 1 was white before and turns black as the second
    // outline.
    EXPECT_EQ(after.pixel(push, 1, 12), kBlack);
}

TEST_F(ButtonTest, ABitmapButtonShowsThePictureItsTextNamesAndPressesItIn) {
    PixelArt red{std::vector<std::string>(8, "rrrrrrrr"), {{'r', 0xFF0000}}};
    // The registry is shared by the whole process, so the entry is removed again at the end of the
    // test. Nothing is added under 9199, which gives the missing picture.
    core::ResourceRegistry::instance().add(0, 9101, BitmapTemplate{red});
    HWND picture = control(WC_BUTTON, "#9101", BS_PUSHBUTTON | BS_BITMAP, 20, 20, 30, 30, 1);
    HWND missing = control(WC_BUTTON, "#9199", BS_PUSHBUTTON | BS_BITMAP, 60, 20, 30, 30, 2);
    Snapshot shot(*user);
    // The 8 x 8 picture sits in the middle of the 30 x 30 button, at (11, 11).
    EXPECT_EQ(shot.pixel(picture, 11, 11), 0xFF0000u);
    // The picture covers 11 to 18 both ways, as (30 - 8) / 2 = 11 and 11 + 8 - 1 = 18; column 19
    // is already background.
    EXPECT_EQ(shot.pixel(picture, 18, 18), 0xFF0000u);
    EXPECT_EQ(shot.pixel(picture, 19, 15), kGrey);
    EXPECT_EQ(shot.countInk(missing, {4, 4, 26, 26}), 0) << "no picture and no text";
    user->press(picture, 15, 15);
    Snapshot pressed(*user);
    EXPECT_EQ(pressed.pixel(picture, 11, 11), kGrey);
    // Window coordinates grow upwards, so one right and one down moves the picture to columns 12
    // to 19 and rows 10 to 17. That uncovers (11, 11) and makes (19, 10) its lower right corner.
    EXPECT_EQ(pressed.pixel(picture, 19, 10), 0xFF0000u) << "one right and one down";
    user->release(picture, 15, 15);
    core::ResourceRegistry::instance().remove<BitmapTemplate>(0, 9101);
}

TEST_F(ButtonTest, AnOwnerMayDestroyTheButtonWhileItNotifies) {
    HWND box = button(BS_AUTOCHECKBOX);
    onOwner(WM_CONTROL, [&](MPARAM, MPARAM) -> std::optional<MRESULT> {
        // The notification is sent, so control returns from here into the button's own click
        // handling with its window already gone. The capture must still end up released.
        WinDestroyWindow(box);
        return nullptr;
    });
    user->click(box, 5, 12);
    user->runUntilIdle();
    EXPECT_FALSE(WinIsWindow(hab, box));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

}  // namespace
}  // namespace pm::testing
