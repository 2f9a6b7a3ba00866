// The MDI client: the Ctrl keys that act on the active child, what the last child's going
// leaves, the children's shadows on the background, children keeping their distance from the
// top edge, the window list on a right click and a chord, and closing all children or none.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Commands.h"
#include "tests/mdi/MdiFrameFixture.h"
#include "tests/support/ArtifactPath.h"

namespace quorvane::testing {
namespace {

constexpr std::uint32_t background = 0xCCCCCC;  // SYSCLR_DIALOGBACKGROUND
constexpr std::uint32_t shadow = 0x808080;      // CLR_DARKGRAY

// Most helpers run the queue empty before they return, so a test can read focus, state or pixels
// straight away. Coordinates are those of the client window, with y counted from its bottom edge.
class MdiClientTest : public MdiFrameTest {
  protected:
    void pressCtrl(USHORT functionKey) {
        // The key goes to whatever has the focus, so which child is active beforehand decides what
        // the key acts on.
        user->key(functionKey, pm::display::ModCtrl);
        user->runUntilIdle();
    }
    void place(Document* document, LONG x, LONG y, LONG cx, LONG cy) {
        WinSetWindowPos(document->handle(), 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
        user->runUntilIdle();
    }
    std::uint32_t pixel(LONG x, LONG y) { return user->pixel(clientWindow(), x, y); }

    // Whether any of the rectangle waits to be painted. The rest of the client is validated to
    // find out, so this is the last question about the pending paint.
    bool awaitsPaint(const RECTL& probe) {
        SWP client = positionOf(clientWindow());
        // The platform reports only the bounding rectangle of what is pending, which could span
        // the probe without touching it. So everything around the probe is validated, in
        // full-height strips at the left and right and the pieces below and above it, and whatever
        // is still pending must lie inside.
        const RECTL rest[] = {
            {0, 0, probe.xLeft, client.cy},
            {probe.xRight, 0, client.cx, client.cy},
            {probe.xLeft, 0, probe.xRight, probe.yBottom},
            {probe.xLeft, probe.yTop, probe.xRight, client.cy},
        };
        for (const RECTL& part : rest) WinValidateRect(clientWindow(), &part, FALSE);
        RECTL left{};
        return WinQueryUpdateRect(clientWindow(), &left);
    }
};

TEST_F(MdiClientTest, TheClientClipsItsChildrenAndFollowsTheActiveOne) {
    char name[64] = {};
    WinQueryClassName(clientWindow(), sizeof name, name);
    EXPECT_STREQ(name, "ZT PMApp MDIClient");
    ULONG style = WinQueryWindowULong(clientWindow(), QWL_STYLE);
    // Three style bits are looked at and only one may be set, so this also checks that the client
    // neither clips its siblings nor saves the bits beneath it.
    EXPECT_EQ(style & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_SAVEBITS), WS_CLIPCHILDREN);

    Document* first = insert();
    Document* second = insert();
    EXPECT_EQ(client()->mdiChildCount(), 2);
    EXPECT_EQ(client()->activeChild(), second) << "a new child comes with the focus";
    WinSetFocus(HWND_DESKTOP, first->getClient()->handle());
    EXPECT_EQ(client()->activeChild(), first);
}

TEST_F(MdiClientTest, TheCtrlKeysDoNothingWithoutAChildAndCtrlF6NothingWithOne) {
    // Ctrl+F4 and the state keys must not fall through to the main window when there is no child:
    // it stays open, visible and restored, and the focus stays on the client.
    for (USHORT key = VK_F4; key <= VK_F11; ++key) pressCtrl(key);
    EXPECT_TRUE(WinIsWindow(hab, main()->handle()));
    EXPECT_TRUE(WinIsWindowVisible(main()->handle()));
    EXPECT_FALSE(isMinimized(main()->handle()) || isMaximized(main()->handle()));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), clientWindow());

    Document* only = insert();
    // The next child after the only one is that child itself, so focus and active child stay put.
    pressCtrl(VK_F6);
    EXPECT_EQ(focusedFrame(), only->handle());
    EXPECT_EQ(client()->activeChild(), only);
}

TEST_F(MdiClientTest, TheCtrlKeysActOnTheActiveChild) {
    Document* first = insert();
    Document* second = insert();
    // The second child came with the focus, so the first press wraps round to the first child and
    // the next one returns to the second.
    pressCtrl(VK_F6);
    EXPECT_EQ(focusedFrame(), first->handle()) << "Ctrl+F6: the next child, from the last round";
    pressCtrl(VK_F6);
    EXPECT_EQ(focusedFrame(), second->handle());

    HWND hwnd = second->handle();
    pressCtrl(VK_F10);
    EXPECT_TRUE(isMaximized(hwnd));
    pressCtrl(VK_F5);
    EXPECT_TRUE(isRestored(hwnd));
    pressCtrl(VK_F9);
    EXPECT_TRUE(isMinimized(hwnd));
    EXPECT_TRUE(isRestored(first->handle())) << "only the active child";

    // The second child is minimized by now, so the first is made active explicitly before Ctrl+F11
    // hides it.
    WinSetFocus(HWND_DESKTOP, first->getClient()->handle());
    pressCtrl(VK_F11);
    EXPECT_FALSE(WinIsWindowVisible(first->handle()));
    // Hidden is not closed: the window still exists.
    EXPECT_TRUE(WinIsWindow(hab, first->handle()));
}

TEST_F(MdiClientTest, ClosingTheLastChildEmptiesTheActiveChildResetsTheCascadeAndDisablesTheMenu) {
    Document* first = insert();
    Document* last = insert();
    HWND lastWindow = last->handle();
    pressCtrl(VK_F4);
    EXPECT_FALSE(WinIsWindow(hab, lastWindow)) << "Ctrl+F4 closes the active child";
    EXPECT_EQ(client()->mdiChildCount(), 1);
    EXPECT_TRUE(windowMenuEnabled());
    // An item without text stands before the children, and these are numbered from 0. With the
    // last child gone this item goes too, as the empty list below shows.
    EXPECT_EQ(windowEntries(), (Items{{0x5F24, ""}, {0x5F19, "~0. Document"}}));
    // One child is still there, so the cascade goes on from where it was; only an empty client
    // sets the offset back to 0.
    EXPECT_NE(main()->cascadeOffset(), 0);
    EXPECT_EQ(client()->activeChild(), first) << "the child left takes over, as a user expects";

    pressCtrl(VK_F4);
    EXPECT_EQ(client()->mdiChildCount(), 0);
    EXPECT_EQ(client()->activeChild(), nullptr);
    EXPECT_EQ(main()->cascadeOffset(), 0);
    EXPECT_FALSE(windowMenuEnabled());
    EXPECT_TRUE(windowEntries().empty());
    EXPECT_EQ(positionOf(insert()->handle()).x, 0) << "the next child starts the cascade again";
}

// The Ctrl keys act on the active child, so the client never keeps the focus while a child
// shows: the topmost child that shows takes it, and the one that was active comes back with the
// main window.
TEST_F(MdiClientTest, AfterAHideOrTheMainWindowsRestoreTheTopmostShownChildIsActive) {
    std::vector<Document*> documents = insertMany(3);
    // The third child is put where its shadow can be probed. The shadow is the window's rectangle
    // moved 10 right and 10 down, here x 610 to 759 and y 30 to 89, so (755, 60) lies in its side
    // strip and (680, 35) in the one below.
    place(documents[2], 600, 40, 150, 60);
    pressCtrl(VK_F11);
    ASSERT_FALSE(WinIsWindowVisible(documents[2]->handle()));
    EXPECT_EQ(client()->activeChild(), documents[1]) << "the topmost child that shows";
    EXPECT_EQ(focusedFrame(), documents[1]->handle());
    EXPECT_EQ(pixel(755, 60), background) << "a hidden child casts no shadow";
    EXPECT_EQ(pixel(680, 35), background);
    // The main window made active again, then another child chosen in it.
    WinSetFocus(HWND_DESKTOP, 0);
    WinSetActiveWindow(HWND_DESKTOP, main()->handle());
    ASSERT_EQ(client()->activeChild(), documents[1]);
    pressCtrl(VK_F6);
    EXPECT_EQ(client()->activeChild(), documents[0]) << "Ctrl+F6 passes over the hidden child";

    // Minimizing and restoring the main window must bring back documents[0], the child chosen
    // last, and not the one active earlier.
    for (ULONG state : {SWP_MINIMIZE, SWP_RESTORE}) {
        WinSetWindowPos(main()->handle(), 0, 0, 0, 0, 0, state);
        user->runUntilIdle();
    }
    EXPECT_EQ(client()->activeChild(), documents[0]) << "the main window restored";
    EXPECT_EQ(focusedFrame(), documents[0]->handle());

    // Entries count from 0 in child order, so + 2 is the third, hidden child. The message is
    // posted as a menu choice would be.
    WinPostMsg(main()->handle(), WM_COMMAND, MPFROMSHORT(command::firstWindowEntry + 2),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
    user->runUntilIdle();
    EXPECT_TRUE(WinIsWindowVisible(documents[2]->handle())) << "its entry shows it again";
    EXPECT_EQ(client()->activeChild(), documents[2]);
    EXPECT_EQ(WinQueryWindow(clientWindow(), QW_TOP), documents[2]->handle());
    EXPECT_EQ(pixel(755, 60), shadow);
}

TEST_F(MdiClientTest, AChildCastsItsShadowBesideAndBelowItAndNoneWhileMinimized) {
    Document* document = insert();
    place(document, 50, 60, 200, 100);
    EXPECT_TRUE(user->saveScreenshot(pm::testing::artifactPath("mdi-child-shadow.png")));
    struct Probe {
        LONG x, y;
        std::uint32_t colour;
    };
    // The child covers x 50 to 249 and y 60 to 159, so its shadow covers x 60 to 259 and y 50 to
    // 149, less what the child hides. The shadow probes sit at the ends of the two strips. Most of
    // the others lie just outside: x 260 is past the right edge, y 150 above the side strip, x 59
    // left of the bottom strip and y 49 beneath it.
    const Probe probes[] = {
        {250, 50, shadow},    {259, 149, shadow},     {60, 50, shadow},
        {249, 59, shadow},    {260, 100, background}, {255, 150, background},
        {59, 55, background}, {150, 49, background},  {300, 300, background},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(pixel(probe.x, probe.y), probe.colour) << probe.x << ", " << probe.y;
    }

    WinSetWindowPos(document->handle(), 0, 0, 0, 0, 0, SWP_MINIMIZE);
    user->runUntilIdle();
    EXPECT_EQ(pixel(255, 100), background) << "the shadow goes with the window";
    EXPECT_EQ(pixel(150, 55), background);
    // The whole client is painted again. This shows that painting itself leaves out the shadow of
    // a minimized child, and not just that the old one was wiped away once.
    WinInvalidateRect(clientWindow(), nullptr, FALSE);
    user->runUntilIdle();
    EXPECT_EQ(pixel(255, 100), background) << "a minimized child casts none";

    // Turned off before the child is restored, so the pixel would turn dark again if the setting
    // were not heeded.
    main()->setDrawShadows(false);
    WinSetWindowPos(document->handle(), 0, 0, 0, 0, 0, SWP_RESTORE);
    user->runUntilIdle();
    EXPECT_EQ(pixel(255, 100), background) << "a frame that draws no shadows";
}

// Minimized in an auto-arranging frame, the child's shadow goes although the arrangement that
// follows moves the other children meanwhile.
TEST_F(MdiClientTest, AMinimizedChildsShadowGoesWhileTheOthersAreArrangedAgain) {
    main()->setFlag(autoArrange, true);
    std::vector<Document*> documents = insertMany(3);
    // The position is read before minimizing, since the probes must stay where the old shadow was:
    // 5 pixels right of the child at half its height, and 5 below it, 20 in from its right edge.
    SWP last = positionOf(documents[2]->handle());
    const POINTL side{last.x + last.cx + 5, last.y + last.cy / 2};
    const POINTL bottom{last.x + last.cx - 20, last.y - 5};
    // The shadow has to be there first, or finding background afterwards would prove nothing.
    ASSERT_EQ(pixel(side.x, side.y), shadow);
    ASSERT_EQ(pixel(bottom.x, bottom.y), shadow);
    // The child inserted last is the active one, so the key minimizes documents[2].
    pressCtrl(VK_F9);
    ASSERT_TRUE(isMinimized(documents[2]->handle()));
    EXPECT_EQ(pixel(side.x, side.y), background);
    EXPECT_EQ(pixel(bottom.x, bottom.y), background);
}

// Moved 20 pixels up, the child's new side strip covers most of its old one: only the old
// shadow that nothing covers now waits to be painted again, and the picture ends right.
TEST_F(MdiClientTest, MovingAChildRepaintsOnlyTheUncoveredPartOfItsOldShadow) {
    Document* document = insert();
    struct Case {
        const char* part;
        RECTL probe;
        bool repainted;
    };
    // A RECTL lists left, bottom, right, top. The old side strip is x 250 to 259, y 50 to 149, and
    // the new one y 70 to 169. They share y 70 to 149, which holds the first probe; y 50 to 69,
    // with the second, is uncovered. The old bottom strip, y 50 to 59, lies wholly below the new
    // one, y 70 to 79.
    for (const Case& c : {
             Case{"old side strip beside the new one", {252, 90, 258, 140}, false},
             Case{"old side strip's lower end", {252, 52, 258, 68}, true},
             Case{"old bottom strip", {70, 52, 240, 58}, true},
         }) {
        place(document, 50, 60, 200, 100);
        // Called directly and not through place(), which would run the queue empty and paint
        // before the question could be asked.
        WinSetWindowPos(document->handle(), 0, 50, 80, 0, 0, SWP_MOVE);
        EXPECT_EQ(awaitsPaint(c.probe), c.repainted) << c.part;
    }

    // awaitsPaint() validated areas that were never painted, so the same move is made again with
    // the painting let through, and the pixels are read afterwards.
    place(document, 50, 60, 200, 100);
    place(document, 50, 80, 200, 100);
    EXPECT_EQ(pixel(255, 60), background);
    EXPECT_EQ(pixel(100, 55), background);
    EXPECT_EQ(pixel(255, 160), shadow);
    EXPECT_EQ(pixel(100, 75), shadow);
}

TEST_F(MdiClientTest, AClient30PixelsTallerKeepsEveryChildsDistanceFromTheTopEdge) {
    Document* restored = insert();
    Document* maximized = insert();
    place(restored, 40, 200, 300, 150);
    // Placed while still restored, so y 100 is what the window remembers for later. That
    // remembered place has to move up as well.
    place(maximized, 100, 100, 300, 200);
    WinSetWindowPos(maximized->handle(), 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    user->runUntilIdle();
    LONG clientHeight = positionOf(clientWindow()).cy;
    LONG maximizedHeight = positionOf(maximized->handle()).cy;

    SWP frame = positionOf(main()->handle());
    // Only the height grows. With y counted from the bottom, a child has to rise by the same 30
    // pixels to keep its distance from the top: 200 becomes 230.
    WinSetWindowPos(main()->handle(), 0, 0, 0, frame.cx, frame.cy + 30, SWP_SIZE);
    user->runUntilIdle();
    ASSERT_EQ(positionOf(clientWindow()).cy, clientHeight + 30);
    SWP moved = positionOf(restored->handle());
    EXPECT_EQ(moved.x, 40);
    EXPECT_EQ(moved.y, 230) << "30 pixels up, as far from the top edge as before";
    EXPECT_EQ(positionOf(maximized->handle()).cy, maximizedHeight + 30);
    // The remembered y is kept in an unsigned window word; the cast lets a place below the bottom
    // edge read as negative.
    EXPECT_EQ(SHORT(WinQueryWindowUShort(maximized->handle(), QWS_YRESTORE)), 130);

    WinSetWindowPos(maximized->handle(), 0, 0, 0, 0, 0, SWP_RESTORE);
    user->runUntilIdle();
    EXPECT_EQ(positionOf(maximized->handle()).y, 130) << "restored under the same top distance";
}

TEST_F(MdiClientTest, ARightClickWithTwoChildrenPopsUpTheWindowListToChooseFrom) {
    Document* first = insert("First");
    // The last argument is the mouse button, 2 being the right one, and the click goes to the
    // client window itself.
    user->click(clientWindow(), 780, 10, 2);
    user->runUntilIdle();
    EXPECT_FALSE(main()->popupShown()) << "nothing to choose with one child";

    insert("Second");
    user->click(clientWindow(), 780, 10, 2);
    user->runUntilIdle();
    ASSERT_TRUE(main()->popupShown());
    HWND popup = main()->windowListPopup()->rootMenu();
    EXPECT_EQ(itemsOf(popup), (Items{{0x5F19, "~0. First"}, {0x5F1A, "~1. Second"}}));
    // The digit after the tilde is the item's mnemonic, so typing 0 chooses "~0. First" and that
    // child gets the focus.
    user->key(0, 0, '0');
    user->runUntilIdle();
    EXPECT_FALSE(main()->popupShown());
    EXPECT_EQ(focusedFrame(), first->handle());
}

TEST_F(MdiClientTest, AChordWithTwoChildrenOpensTheWindowListDialog) {
    // Both buttons are held down together before the queue runs, which is what makes it a chord,
    // and are released in reverse order.
    auto chord = [&] {
        user->press(clientWindow(), 780, 10, 1);
        user->press(clientWindow(), 780, 10, 2);
        user->runUntilIdle();
        user->release(clientWindow(), 780, 10, 2);
        user->release(clientWindow(), 780, 10, 1);
        user->runUntilIdle();
    };
    insert();
    std::string caption;
    // The step is queued before the first chord and has to outlast it, since no dialog opens then.
    // During the second it reads the title and cancels the dialog, so that the test can go on.
    user->whenIdle([&] {
        caption = dialogs.caption(dialogs.activeDialog());
        dialogs.press(dialogs.activeDialog(), DID_CANCEL);
    });
    chord();
    EXPECT_EQ(caption, "") << "no dialog with one child";

    insert();
    chord();
    EXPECT_EQ(caption, "Quorvane Windows");
    // A step still waiting would mean that the dialog never came.
    EXPECT_FALSE(user->hasPendingSteps());
}

TEST_F(MdiClientTest, CloseAllClosesEveryChildOrNoneWhenOneRefuses) {
    std::vector<Document*> documents = insertMany(3);
    // The middle child refuses, so there is one child before it that agrees and one after it that
    // should not even be asked.
    documents[1]->agreesToClose = false;
    std::vector<SWP> before;
    for (Document* document : documents) before.push_back(positionOf(document->handle()));

    WinSendMsg(main()->handle(), WM_COMMAND, MPFROMSHORT(command::closeAll),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
    user->runUntilIdle();
    // The first child agreed, yet it is still there: nothing is closed until all have been asked.
    EXPECT_EQ(client()->mdiChildCount(), 3);
    for (size_t i = 0; i < documents.size(); ++i) {
        SWP now = positionOf(documents[i]->handle());
        EXPECT_TRUE(WinIsWindow(hab, documents[i]->handle())) << i;
        EXPECT_EQ(now.x, before[i].x) << i;
        EXPECT_EQ(now.y, before[i].y) << i;
    }
    EXPECT_EQ(documents[2]->closeQuestions, 0) << "no one is asked after the first refusal";

    documents[1]->agreesToClose = true;
    EXPECT_TRUE(client()->closeAll());
    EXPECT_EQ(client()->mdiChildCount(), 0);
    // Counts the client's children of any kind, so nothing is left behind under it.
    EXPECT_EQ(client()->childCount(), 0);
    EXPECT_FALSE(windowMenuEnabled());
}

TEST_F(MdiClientTest, ANotificationNobodyTakesGoesToTheActiveChildsClient) {
    Document* first = insert();
    Document* second = insert();
    // The child inserted last is active, so its client has to count the notification once and the
    // other child's not at all.
    WinSendMsg(clientWindow(), WM_CONTROL, MPFROM2SHORT(77, 1), nullptr);
    EXPECT_EQ(second->countingClient()->notifications, 1);
    EXPECT_EQ(first->countingClient()->notifications, 0);
}

TEST_F(MdiClientTest, ARightClickShowsNoWindowListOnceThePopUpWasDestroyed) {
    insertMany(2);
    // This message makes the main window give up its pop-up. The right click afterwards would show
    // it with two children, and must now do nothing.
    WinSendMsg(main()->handle(), WM_SAVEAPPLICATION, nullptr, nullptr);
    ASSERT_EQ(main()->windowListPopup(), nullptr);
    user->click(clientWindow(), 780, 10, 2);
    user->runUntilIdle();
    EXPECT_FALSE(main()->popupShown());
}

// A main window whose children are there before its windows are made: two MDI children and a
// frame that is none.
class FrameWithChildren : public MainFrame {
  public:
    FrameWithChildren() {
        // The flags and children are set while no window exists yet, so making the main window has
        // to move the children to the client, count them and arrange them by itself.
        setFlag(autoArrange, true);
        for (PCSZ title : {"First", "Second"}) {
            if (auto* child = makeObject<Document>(this, title)) child->setFlag(mdiChild, true);
        }
        // Kept without the mdiChild flag, so that the test can tell what is done for MDI children
        // only.
        other = makeObject<Document>(this, "Other");
    }
    Document* other = nullptr;
};

class PresetChildrenTest : public MdiFrameTest {
  protected:
    // Replaces the usual main window with the one that brings its own children; the rest of the
    // fixture is used as it is.
    std::unique_ptr<MdiFrameApplication> makeApplication() const override {
        return std::make_unique<MdiFrameApplication>(
            [] { return makeObject<FrameWithChildren>(); });
    }
};

TEST_F(PresetChildrenTest, ChildrenPresentAtSetUpAreMadeCountedListedAndArranged) {
    EXPECT_EQ(client()->mdiChildCount(), 2);
    EXPECT_EQ(itemsOf(windowMenu()).size(), 13u) << "the pull-down's own items are all there";
    EXPECT_EQ(windowEntries(),
              (Items{{0x5F24, ""}, {0x5F19, "~0. First"}, {0x5F1A, "~1. Second"}}));
    EXPECT_TRUE(windowMenuEnabled());

    const LONG width = positionOf(clientWindow()).cx;
    int arranged = 0;
    client()->forEachMdiChild([&](FrameWindow* child) {
        EXPECT_TRUE(WinIsWindow(hab, child->handle()));
        // The comparison adds 1 for a child that has the cascade's width, three quarters of the
        // client's, rounded to the nearest pixel. A child left at its own size adds 0.
        arranged += positionOf(child->handle()).cx == std::lround(width * 0.75);
    });
    EXPECT_EQ(arranged, 2) << "cascaded at three quarters of the client's size";
    Document* other = static_cast<FrameWithChildren*>(main())->other;
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(WinIsWindow(hab, other->handle())) << "a frame that is no MDI child is only made";
    // 0 is the answer for a frame that has no place among the MDI children.
    EXPECT_EQ(client()->placeOf(other), 0);
}

}  // namespace
}  // namespace quorvane::testing
