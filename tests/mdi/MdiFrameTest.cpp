// The MDI frame: its menu bar and Window pull-down, where new children go, their unique titles,
// the numbered window entries, the window-list pop-up and dialog.
#include <string>
#include <vector>

#include "framework/Commands.h"
#include "tests/mdi/MdiFrameFixture.h"

namespace quorvane::testing {
namespace {

// Runs an MDI frame on a headless screen and checks its menus, child titles, window places and
// focus against values worked out by hand. Children mostly enter through the fixture's insert,
// which lets the message queue run empty before it returns, so the checks that follow see a
// settled screen. Commands and input are sent in the same way and followed by runUntilIdle where
// their effects arrive through the queue. Window entries are numbered in the order the children
// were inserted, which ties an identifier to an index in the tests' document vectors.
constexpr USHORT entriesSeparator = 0x5F24;
constexpr USHORT moreSeparator = 0x5F25;

// The entries the Window pull-down and the pop-up show for children titled "Document".
Items entriesFor(int children) {
    Items items;
    // Identifiers count from 1 but labels from 0: the first child has 0x5F19 and "~0. Document",
    // the tenth 0x5F22 and "~9. Document". Eleven children give twelve items: ten entries, a
    // separator and "More...". Zero children give an empty list.
    for (int n = 1; n <= children && n <= 10; ++n) {
        items.push_back({USHORT(0x5F18 + n), "~" + std::to_string(n - 1) + ". Document"});
    }
    if (children > 10) {
        items.push_back({moreSeparator, ""});
        items.push_back({command::moreWindows, "More..."});
    }
    return items;
}

TEST_F(MdiFrameTest, TheWindowPullDownIsDisabledWithoutChildrenAndTheFirstChildEnablesIt) {
    EXPECT_EQ(main()->windowId(), LONG(MdiFrame::resourceId));
    EXPECT_EQ(main()->frameFlags() & (FCF_MENU | FCF_ACCELTABLE), FCF_MENU | FCF_ACCELTABLE);
    ASSERT_NE(menuBarWindow(), 0u) << "the menu bar of the frame's resource identifier";
    EXPECT_EQ(WinQueryAccelTable(hab, main()->handle()) != 0, true);
    EXPECT_TRUE(main()->isFlagSet(keepTopDistance));
    EXPECT_FALSE(windowMenuEnabled());
    // windowEntries skips the ten fixed commands, so empty also means that no separator is left
    // dangling below them.
    EXPECT_TRUE(windowEntries().empty());

    insert();
    EXPECT_TRUE(windowMenuEnabled());
    Items expected{{entriesSeparator, ""}};
    for (const Item& entry : entriesFor(1)) expected.push_back(entry);
    EXPECT_EQ(windowEntries(), expected);
}

// The client is 792 x 547 and the system menu 22 wide: children of Round(594) x Round(410.25).
TEST_F(MdiFrameTest, NewChildrenCascadeFromTheTopLeftAndStartOverWhereTheyWouldCrossAnEdge) {
    // The places below hold only for these sizes, so a mismatch ends the test here instead of
    // producing nine misleading differences.
    ASSERT_EQ(positionOf(clientWindow()).cx, 792);
    ASSERT_EQ(positionOf(clientWindow()).cy, 547);
    ASSERT_EQ(main()->cascadeStep(), 22);
    struct Place {
        LONG x, y, cx, cy;
        bool operator==(const Place&) const = default;
    };
    // The origin is the bottom left corner, so the first child touches the top at y = 547 - 410 =
    // 137. Each further child moves 22 right and 22 down. The seventh sits at y = 5; another step
    // would give -17, so the eighth starts over, although its right edge at 154 + 594 = 748 would
    // still fit.
    const std::vector<Place> expected{
        {0, 137, 594, 410}, {22, 115, 594, 410}, {44, 93, 594, 410},
        {66, 71, 594, 410}, {88, 49, 594, 410},  {110, 27, 594, 410},
        {132, 5, 594, 410}, {0, 137, 594, 410},  {22, 115, 594, 410},
    };
    std::vector<Place> places;
    for (Document* document : insertMany(int(expected.size()))) {
        SWP position = positionOf(document->handle());
        places.push_back({position.x, position.y, position.cx, position.cy});
    }
    EXPECT_EQ(places, expected) << "the eighth would reach below the bottom edge";
    // The offset is already that of the next child: the ninth was placed at 22, so a tenth would
    // go to 44.
    EXPECT_EQ(main()->cascadeOffset(), 44);
}

TEST_F(MdiFrameTest, ElevenChildrenShowTenEntriesASeparatorAndMoreInThePullDownAndThePopUp) {
    std::vector<Document*> documents = insertMany(11);
    Items expected{{entriesSeparator, ""}};
    for (const Item& entry : entriesFor(11)) expected.push_back(entry);
    EXPECT_EQ(windowEntries(), expected);

    WinSetFocus(HWND_DESKTOP, documents[2]->getClient()->handle());
    // The cascade reaches no further right than 132 + 594 = 726, so x = 780 hits the client itself
    // and not a child.
    user->click(clientWindow(), 780, 10, 2);
    user->runUntilIdle();
    HWND popup = main()->windowListPopup()->rootMenu();
    EXPECT_TRUE(main()->popupShown());
    EXPECT_TRUE(WinIsWindowVisible(popup));
    // Unlike the pull-down, the pop-up has no commands above its entries and so no leading
    // separator.
    EXPECT_EQ(itemsOf(popup), entriesFor(11));
    EXPECT_TRUE(isChecked(popup, 0x5F1B)) << "the active third child";
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(popup, MM_QUERYSELITEMID, nullptr, nullptr)), 0x5F1B);

    user->key(VK_ESC);
    user->runUntilIdle();
    EXPECT_FALSE(main()->popupShown());
}

TEST_F(MdiFrameTest, ChildrenWithTheSameTitleAreNumberedFromTheSecondOn) {
    struct Case {
        const char* title;
        std::vector<std::string> titles;
    };
    // What counts is the run of percent signs before the s. In "%%%s" the first two make one
    // percent sign and the third begins the placeholder, giving "%" and then "%:2". In "100%%s"
    // the pair leaves no placeholder, so the title stays as it is and may repeat; "100%%s.txt%s"
    // stays whole too, despite its later "%s". In "A%sB%s" only the first placeholder is replaced.
    for (const Case& c :
         {Case{"Text%s", {"Text", "Text:2", "Text:3"}}, Case{"100%%s", {"100%%s", "100%%s"}},
          Case{"%%%s", {"%", "%:2"}}, Case{"100%%s.txt%s", {"100%%s.txt%s", "100%%s.txt%s"}},
          Case{"A%sB%s", {"AB%s", "A:2B%s"}}}) {
        std::vector<std::string> titles;
        for (size_t i = 0; i < c.titles.size(); ++i) {
            titles.push_back(insert(c.title)->attributes().text.get());
        }
        EXPECT_EQ(titles, c.titles) << c.title;
        // Titles are compared with those of the children still open. If the first case's children
        // stayed, "Text" would be taken when the steps after the loop ask for it again.
        client()->closeAll();
    }

    Document* first = insert("Text%s");
    insert("Text%s");
    // "Text:2" stays open, so the next child shows that the freed bare title is reused instead of
    // counting on to "Text:3".
    first->closeWindow();
    EXPECT_STREQ(insert("Text%s")->attributes().text.get(), "Text")
        << "the bare word is free again once its child has gone";
}

TEST_F(MdiFrameTest, ChoosingEntryThreeFocusesTheFourthChildAndTheActiveEntryIsCheckedMeanwhile) {
    std::vector<Document*> documents = insertMany(5);
    WinSetFocus(HWND_DESKTOP, documents[1]->getClient()->handle());
    user->runUntilIdle();

    user->chord('w', pm::display::ModAlt);
    user->runUntilIdle();
    // The check mark is looked at while the pull-down is open, so the test stops if the chord did
    // not open it.
    ASSERT_TRUE(WinIsWindowVisible(windowMenu()));
    EXPECT_TRUE(isChecked(windowMenu(), 0x5F1A)) << "the second child is the active one";
    EXPECT_EQ(main()->checkedWindowId(), 0x5F1A);

    // The digit matches the label "~3. Document", and labels count from 0, so it picks
    // documents[3].
    user->key(0, 0, '3');
    user->runUntilIdle();
    EXPECT_EQ(focusedFrame(), documents[3]->handle());
    EXPECT_EQ(client()->activeChild(), documents[3]);
    EXPECT_FALSE(isChecked(windowMenu(), 0x5F1A)) << "unchecked when the pull-down closed";
}

TEST_F(MdiFrameTest, TheWindowListDialogIsTitledAfterTheMainWindowAndFocusesTheChosenChild) {
    Document* first = insert("First");
    insert("Second");
    Document* third = insert("Third");
    // OK pressed, and Enter in the list, each after choosing the other end of the list.
    for (bool byEnter : {false, true}) {
        SHORT choice = byEnter ? 2 : 0;
        std::string caption, list;
        SHORT selectedAtStart = LIT_NONE;
        // Registered before the command is sent, so that the steps are waiting when the dialog
        // comes up. They fill the locals captured by reference, which are checked further down.
        user->whenIdle([&] {
            HWND dialog = dialogs.activeDialog();
            caption = dialogs.caption(dialog);
            HWND listBox = dialogs.control(dialog, 100);
            for (SHORT i = 0; i < 3; ++i) {
                char text[32] = {};
                WinSendMsg(listBox, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), text);
                list += std::string(text) + ";";
            }
            selectedAtStart = SHORT(
                SHORT1FROMMR(WinSendMsg(listBox, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)));
            WinSendMsg(listBox, LM_SELECTITEM, MPFROMSHORT(choice), MPFROMSHORT(TRUE));
            if (byEnter) {
                user->key(VK_ENTER);
            } else {
                dialogs.press(dialog, DID_OK);
            }
        });
        WinSendMsg(main()->handle(), WM_COMMAND, MPFROMSHORT(command::moreWindows),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
        user->runUntilIdle();
        EXPECT_EQ(caption, "Quorvane Windows");
        EXPECT_EQ(list, "First;Second;Third;");
        EXPECT_EQ(focusedFrame(), (byEnter ? third : first)->handle()) << byEnter;
        EXPECT_EQ(selectedAtStart, byEnter ? 0 : 2) << "the child active when it opened";
    }
}

// In the 792 x 547 client: two columns of 396, the second split in two when a third child comes.
TEST_F(MdiFrameTest, AnAutoArrangingFrameTilesNewRemainingAndRestoredChildrenOnceTileWasChosen) {
    main()->setFlag(autoArrange, true);
    std::vector<Document*> documents = insertMany(2);
    // The flag alone names no layout; this command sets the arrangement that later insertions,
    // closings and minimizing repeat.
    WinSendMsg(main()->handle(), WM_COMMAND, MPFROMSHORT(command::tile),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
    user->runUntilIdle();
    EXPECT_EQ(main()->lastArrangement(), Arrangement::tile);
    auto places = [&] {
        std::vector<std::vector<LONG>> result;
        client()->forEachMdiChild([&](FrameWindow* child) {
            SWP position = positionOf(child->handle());
            result.push_back({position.x, position.y, position.cx, position.cy});
        });
        return result;
    };
    using Places = std::vector<std::vector<LONG>>;
    EXPECT_EQ(places(), (Places{{0, 0, 396, 547}, {396, 0, 396, 547}}));

    Document* third = insert();
    // The rows are 547 / 2 = 273 high, rounded down, and the second child takes the upper one
    // because y grows upwards.
    EXPECT_EQ(places(), (Places{{0, 0, 396, 547}, {396, 273, 396, 273}, {396, 0, 396, 273}}));
    third->closeWindow();
    user->runUntilIdle();
    EXPECT_EQ(places(), (Places{{0, 0, 396, 547}, {396, 0, 396, 547}}));

    WinSetWindowPos(documents[1]->handle(), 0, 0, 0, 0, 0, SWP_MINIMIZE);
    user->runUntilIdle();
    // Only the first child is compared, since the minimized one is still among the client's
    // children with a place of its own.
    SWP first = positionOf(documents[0]->handle());
    EXPECT_EQ((std::vector<LONG>{first.x, first.y, first.cx, first.cy}),
              (std::vector<LONG>{0, 0, 792, 547}))
        << "the restored child alone takes the client once the other is minimized";
}

// Restored together after the main window shrank, the children are tiled in the smaller client
// instead of coming back at their old, larger places.
TEST_F(MdiFrameTest, RestoreAllTilesTheChildrenAgainInTheClientAsItIsNow) {
    main()->setFlag(autoArrange, true);
    std::vector<Document*> documents = insertMany(2);
    auto send = [&](USHORT command) {
        WinSendMsg(main()->handle(), WM_COMMAND, MPFROMSHORT(command),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
        user->runUntilIdle();
    };
    send(command::tile);
    send(command::maximizeAll);
    SWP frame = positionOf(main()->handle());
    // With SWP_SIZE alone the zero position and sibling are ignored. The client loses the same 200
    // in width, 792 to 592, which makes two columns of 296.
    WinSetWindowPos(main()->handle(), 0, 0, 0, frame.cx - 200, frame.cy - 100, SWP_SIZE);
    user->runUntilIdle();
    send(command::restoreAll);
    SWP area = positionOf(clientWindow());
    ASSERT_EQ(area.cx, 592);
    for (size_t column = 0; column < documents.size(); ++column) {
        SWP place = positionOf(documents[column]->handle());
        EXPECT_TRUE(isRestored(documents[column]->handle()));
        EXPECT_EQ((std::vector<LONG>{place.x, place.y, place.cx, place.cy}),
                  (std::vector<LONG>{LONG(column) * 296, 0, 296, area.cy}))
            << "column " << column;
    }
}

TEST_F(MdiFrameTest, InsertingNoChildReportsThatNoWindowWasInitialized) {
    // The error box waits for an answer inside insertChild, so the press must be arranged
    // beforehand.
    user->whenIdle([&] { dialogs.press("Yes"); });
    EXPECT_EQ(main()->insertChild(nullptr), nullptr);
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    // rfind with position 0 tests for a prefix, leaving the rest of the box's text open.
    EXPECT_EQ(dialogs.messageBoxes()[0].text.rfind("Window not initialized", 0), 0u);
    EXPECT_EQ(client()->mdiChildCount(), 0);
}

// The client and its children outlive a frame object freed before its window: the children that
// go then must not reach the freed frame.
TEST_F(MdiFrameTest, ChildrenGoingAfterTheirFrameObjectWasFreedLeaveTheFrameAlone) {
    auto* frame = static_cast<MdiFrame*>(app->makeWindow(makeObject<MdiFrame>(nullptr, "Other")));
    ASSERT_NE(frame, nullptr);
    // The fixture's insert works on the main window, so this child is inserted directly and the
    // queue is run by hand.
    ASSERT_NE(frame->insertChild(makeObject<Document>(frame, "Document")), nullptr);
    user->runUntilIdle();
    // Taken now because the frame cannot be asked for its handle once it is deleted.
    HWND frameWindow = frame->handle();
    delete frame;
    // Destroying the window also destroys its descendants, so the client and the document go here,
    // after the frame object.
    EXPECT_TRUE(WinDestroyWindow(frameWindow));
    user->runUntilIdle();
    EXPECT_FALSE(WinIsWindow(hab, frameWindow));
}

}  // namespace
}  // namespace quorvane::testing
