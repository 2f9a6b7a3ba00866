// A frame that is an MDI child: what it tells its MDI client, system keys that act on the main
// window, unique titles, the Ctrl keys in its system menu and its title bar while maximized.
#include <gtest/gtest.h>

#include <string>

#include "framework/Menu.h"
#include "framework/WindowUtilities.h"
#include "tests/mdi/MdiFixture.h"

namespace quorvane::testing {
namespace {

class MdiChildTest : public MdiTest {
  protected:
    // Makes the frame with the main window as its parent, which the first test relies on, and sets
    // the flag before the window is made. The local variable hides the fixture's made(), hence the
    // call through this.
    PlacedFrame* child(PCSZ title, bool mdi = true) {
        auto* frame = makeObject<PlacedFrame>(main(), title, 20, 20, 300, 200);
        frame->setFlag(mdiChild, mdi);
        PlacedFrame* made = this->made(frame);
        user->runUntilIdle();
        return made;
    }
    // A reference to the client's own journal, so clearing it here empties what the client goes on
    // writing to.
    Journal& journal() const { return main()->mdiClient()->journal; }
    static std::string textOf(HWND hwnd) {
        char text[128] = {};
        WinQueryWindowText(hwnd, sizeof text, text);
        return text;
    }
    static SWP positionOf(HWND hwnd) {
        SWP position{};
        WinQueryWindowPos(hwnd, &position);
        return position;
    }
};

TEST_F(MdiChildTest, ActivationShowingAndEveryMoveAreToldToTheMdiClient) {
    PlacedFrame* first = child("first");
    PlacedFrame* second = child("second");
    TestMdiClient* client = main()->mdiClient();
    // The main window was named as parent, yet the finished child hangs under the MDI client.
    EXPECT_EQ(second->parent(), client) << "an MDI child made with the main window as parent";

    WinSetFocus(HWND_DESKTOP, first->getClient()->handle());
    EXPECT_EQ(client->activeChild, first);
    WinSetFocus(HWND_DESKTOP, second->getClient()->handle());
    EXPECT_EQ(client->activeChild, second);

    // Making and activating the two children may already have left entries; clearing them lets the
    // exact comparison see the move alone.
    journal().clear();
    WinSetWindowPos(first->handle(), 0, 40, 50, 0, 0, SWP_MOVE);
    // The window's pair of calls encloses the frame's pair, so the order matters as much as the
    // names.
    EXPECT_EQ(journal(),
              (Journal{"beforeWindowPos", "beforeFramePos", "afterFramePos", "afterWindowPos"}));
    EXPECT_EQ(first->attributes().x, 40);
    EXPECT_EQ(first->attributes().y, 50);

    journal().clear();
    WinShowWindow(first->handle(), FALSE);
    WinShowWindow(first->handle(), TRUE);
    // Hiding and showing are reported alike, one entry for each.
    EXPECT_EQ(journal(), (Journal{"childShown", "childShown"}));
}

// Alt+F4 pressed while the child's client has the focus.
void pressAltF4In(FrameWindow* frame, pm::testing::ScriptedUser& user) {
    // The key goes to the window with the focus, so this decides which frame handles it first.
    WinSetFocus(HWND_DESKTOP, frame->getClient()->handle());
    user.key(VK_F4, pm::display::ModAlt);
    user.runUntilIdle();
}

TEST_F(MdiChildTest, AltF4InAnMdiChildClosesTheMainWindow) {
    // Both handles are kept beforehand, because after the key the frames themselves may be gone
    // and only the handles can still be asked about.
    HWND mainWindow = main()->handle();
    PlacedFrame* document = child("document");
    HWND documentWindow = document->handle();
    pressAltF4In(document, *user);
    EXPECT_FALSE(WinIsWindow(hab, mainWindow));
    EXPECT_FALSE(WinIsWindow(hab, documentWindow));
    EXPECT_EQ(app->mainWindow(), nullptr);
    EXPECT_TRUE(app->quitting());
}

TEST_F(MdiChildTest, AltF4InAFrameThatIsNoMdiChildClosesOnlyThatFrame) {
    PlacedFrame* frame = child("frame", false);
    HWND frameWindow = frame->handle();
    // The same key as for an MDI child, but without the flag the frame closes itself and the main
    // window stays.
    pressAltF4In(frame, *user);
    EXPECT_FALSE(WinIsWindow(hab, frameWindow));
    EXPECT_TRUE(WinIsWindow(hab, main()->handle()));
}

TEST_F(MdiChildTest, TheCaptionOfAnMdiChildIsMadeUniqueAndTheWindowListRebuilt) {
    PlacedFrame* document = child("document");
    PlacedFrame* frame = child("frame", false);
    journal().clear();
    // For an MDI child the %s is replaced, and "Text%s" becomes "Text:2" both on the window and in
    // the stored attributes. The other frame keeps the characters as they are.
    document->setCaption("Text%s");
    frame->setCaption("Text%s");
    EXPECT_EQ(textOf(document->handle()), "Text:2");
    EXPECT_STREQ(document->attributes().text.get(), "Text:2");
    EXPECT_EQ(textOf(frame->handle()), "Text%s");
    // Only one pair is expected for two setCaption calls: the frame that is no MDI child leaves
    // the window list alone.
    EXPECT_EQ(journal(), (Journal{"removeWindowEntries", "rebuildWindowEntries"}));
}

TEST_F(MdiChildTest, TheSystemMenuOfAnMdiChildNamesTheMainWindowsCtrlKeys) {
    PlacedFrame* document = child("document");
    PlacedFrame* frame = child("frame", false);
    Menu documentMenu(systemMenuOf(document->handle()));
    Menu frameMenu(systemMenuOf(frame->handle()));
    struct Case {
        USHORT command;
        const char* inMdiChild;
        const char* elsewhere;
    };
    // The text after the tab names the key. Both menus have the same commands and function keys
    // and differ only in Ctrl against Alt.
    for (Case c : {Case{SC_RESTORE, "~Restore\tCtrl+F5", "~Restore\tAlt+F5"},
                   Case{SC_MOVE, "~Move\tCtrl+F7", "~Move\tAlt+F7"},
                   Case{SC_SIZE, "~Size\tCtrl+F8", "~Size\tAlt+F8"},
                   Case{SC_MINIMIZE, "Mi~nimize\tCtrl+F9", "Mi~nimize\tAlt+F9"},
                   Case{SC_MAXIMIZE, "Ma~ximize\tCtrl+F10", "Ma~ximize\tAlt+F10"},
                   Case{SC_CLOSE, "~Close\tCtrl+F4", "~Close\tAlt+F4"}}) {
        char text[101] = {};
        documentMenu.itemText(c.command, sizeof text, text);
        EXPECT_STREQ(text, c.inMdiChild);
        frameMenu.itemText(c.command, sizeof text, text);
        EXPECT_STREQ(text, c.elsewhere);
    }
}

TEST_F(MdiChildTest, AMaximizedMdiChildHidesItsTitleBarUntilItIsRestored) {
    PlacedFrame* document = child("document");
    HWND hwnd = document->handle();
    HWND titleBar = titleBarOf(hwnd);
    // Kept for the end of the test, where the restored title bar must have this height again.
    LONG titleHeight = positionOf(titleBar).cy;
    ASSERT_GT(titleHeight, 0);

    WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    user->runUntilIdle();
    EXPECT_FALSE(WinIsWindowVisible(titleBar));
    EXPECT_FALSE(WinIsWindowVisible(systemMenuOf(hwnd)));
    EXPECT_FALSE(WinIsWindowVisible(minMaxOf(hwnd)));
    SWP frame = positionOf(hwnd), client = positionOf(document->getClient()->handle());
    LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    // With y counted from the bottom, y + cy is the client's top edge. It has to reach the frame's
    // inner top, leaving only the border and no room for a title bar.
    EXPECT_EQ(client.y + client.cy, frame.cy - border) << "the client takes the title's place";

    WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
    user->runUntilIdle();
    EXPECT_TRUE(WinIsWindowVisible(titleBar));
    EXPECT_TRUE(WinIsWindowVisible(minMaxOf(hwnd)));
    EXPECT_EQ(positionOf(titleBar).cy, titleHeight);
}

TEST_F(MdiChildTest, AMaximizedMdiChildKeepsItsTitleBarWhenTheMainWindowMergesNothing) {
    // Set before the child is made and maximized, so that maximizing already finds it.
    main()->merge = false;
    PlacedFrame* document = child("document");
    WinSetWindowPos(document->handle(), 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    user->runUntilIdle();
    EXPECT_TRUE(WinIsWindowVisible(titleBarOf(document->handle())));
}

}  // namespace
}  // namespace quorvane::testing
