// The maximized child and the main menu bar: its system menu and its minimize and restore buttons
// move into the menu bar while it is the active child and maximized, what is chosen there acts
// on the child, and restoring it or activating a child that is not maximized takes them back.
#include <filesystem>
#include <string>
#include <vector>

#include "pm/testing/MessageSpy.h"
#include "pm/testing/ScreenSnapshot.h"
#include "tests/mdi/MdiFrameFixture.h"
#include "tests/pm/gpi/PixelCanvas.h"
#include "tests/support/ArtifactPath.h"

namespace quorvane::testing {
namespace {

// The two merged buttons have consecutive ids, minimize first, so restoreItem is the base plus
// one. The expected lists below give them in that order, left to right.
constexpr USHORT systemMenuItem = MergedMenuBar::firstMergedSystemId;
constexpr USHORT minimizeItem = MergedMenuBar::firstMergedButtonId;
constexpr USHORT restoreItem = MergedMenuBar::firstMergedButtonId + 1;

// A document that renames its Close item each time its system menu opens, and counts the
// openings and closings it hears.
class RenamingDocument : public Document {
  public:
    RenamingDocument(WindowObject* parent, PCSZ title) : Document(parent, title) {}

    // Both counters count only messages that name SC_SYSMENU, so opening or closing another menu
    // leaves them as they are.
    int openings = 0;
    int closings = 0;

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void wmInitMenu(Message& message) {
        if (SHORT1FROMMP(message.param1) == SC_SYSMENU) {
            // The count goes up before the text is built, so the first opening reads "~Close 1"
            // and the second "~Close 2". The test that uses this class compares its own round
            // number with both the count and the text.
            std::string text = "~Close " + std::to_string(++openings);
            Menu(systemMenuOf(handle_)).setItemText(SC_CLOSE, text.c_str());
        }
        // The message goes on to the default handling whichever menu it names, so the base class
        // still takes its part in the opening.
        defaultWindowProc(message);
    }
    void wmMenuEnd(Message& message) {
        if (SHORT1FROMMP(message.param1) == SC_SYSMENU) ++closings;
        defaultWindowProc(message);
    }
};
// constinit makes the compiler reject a table that would need run-time initialization, so a window
// created early cannot meet an unfilled one.
constinit const DispatchTable::Entry RenamingDocument::dispatchEntries[] = {
    handler<&RenamingDocument::wmInitMenu>(WM_INITMENU),
    handler<&RenamingDocument::wmMenuEnd>(WM_MENUEND),
};
// The first argument links this table to Document's, the second names the entries added here. A
// new handler needs a line in dispatchEntries as well as a member function.
constinit DispatchTable RenamingDocument::classDispatchTable{&Document::classDispatchTable,
                                                             RenamingDocument::dispatchEntries};

// The helpers read the menu bar through menu messages and drive it with clicks and keys. clickItem
// and pressCtrl both run the queue until it is idle, so an expectation after them sees the
// finished result. A test that changes a window directly has to call runUntilIdle itself.
class MergedMenuTest : public MdiFrameTest {
  protected:
    HWND bar() const { return menuBarWindow(); }
    // The ids come in bar order. Comparing the whole list therefore checks places as well as
    // presence, and shows an item left behind after a restore.
    std::vector<USHORT> barIds() const {
        std::vector<USHORT> ids;
        for (const Item& item : itemsOf(bar())) ids.push_back(item.id);
        return ids;
    }
    // The first list is taken by value, so a caller's ownItems stays unchanged and can be compared
    // again once the merged items are gone.
    static std::vector<USHORT> joined(std::vector<USHORT> first, const std::vector<USHORT>& last) {
        first.insert(first.end(), last.begin(), last.end());
        return first;
    }
    static MENUITEM itemOf(HWND menu, USHORT id) {
        // The item starts zeroed, so a field that the query does not fill reads as 0 and not as
        // stack contents.
        MENUITEM item{};
        Menu(menu).queryItem(id, false, item);
        return item;
    }
    static RECTL itemRect(HWND menu, USHORT id) {
        RECTL rect{};
        // FALSE keeps the search to this menu and out of its submenus. The caller must therefore
        // pass the window that holds the item directly, such as mergedPullDown() for SC_CLOSE and
        // not bar().
        WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), &rect);
        return rect;
    }
    void clickItem(HWND menu, USHORT id) {
        // The rectangle is asked for at each click because merging moves the bar's own items. An
        // item from 20 to 60 across and 0 to 18 up is clicked at (40, 9).
        RECTL rect = itemRect(menu, id);
        user->click(menu, (rect.xLeft + rect.xRight) / 2, (rect.yBottom + rect.yTop) / 2);
        user->runUntilIdle();
    }
    void pressCtrl(USHORT functionKey) {
        user->key(functionKey, pm::display::ModCtrl);
        user->runUntilIdle();
    }
    // This is looked up on each call, since the system menu item is in the bar only while a
    // maximized child is merged.
    HWND mergedPullDown() const { return Menu(bar()).submenuOf(systemMenuItem); }

    // Each pixel of the bitmap the bar item shows, centred in the item as menus draw program
    // bitmaps, against the system's own picture.
    void expectShowsPicture(USHORT id, ULONG picture) {
        SCOPED_TRACE(id);
        // For an item with MIS_BITMAP, hItem holds the bitmap's handle.
        HBITMAP shown = HBITMAP(itemOf(bar(), id).hItem);
        BITMAPINFOHEADER header{};
        // A failed ASSERT in this helper leaves only the helper. The calling test goes on to its
        // next picture.
        ASSERT_TRUE(GpiQueryBitmapParameters(shown, &header));
        pm::gpi::testing::PixelCanvas expected(header.cx, header.cy);
        const POINTL origin{0, 0};
        HBITMAP original = WinGetSysBitmap(HWND_DESKTOP, picture);
        ASSERT_NE(shown, original) << "the bar shows a copy of its own";
        ASSERT_TRUE(WinDrawBitmap(expected.ps(), original, nullptr, &origin, 0, 0, DBM_NORMAL));
        const RECTL rect = itemRect(bar(), id);
        // The spare room is halved and rounded down. A 20 pixel bitmap in an item 31 pixels wide
        // starts 5 pixels in, and the odd pixel is left on the right; in height it is left at the
        // top.
        const LONG left = rect.xLeft + (rect.xRight - rect.xLeft - header.cx) / 2;
        const LONG bottom = rect.yBottom + (rect.yTop - rect.yBottom - header.cy) / 2;
        const pm::testing::ScreenSnapshot screen(*user);
        int differences = 0, black = 0;
        for (LONG y = 0; y < header.cy; ++y) {
            for (LONG x = 0; x < header.cx; ++x) {
                // Black pixels are counted in the expected picture, so that two blank pictures
                // that agree everywhere cannot pass as a match.
                black += expected.pixel(x, y) == 0;
                differences += screen.pixel(bar(), left + x, bottom + y) != expected.pixel(x, y);
            }
        }
        EXPECT_EQ(differences, 0);
        EXPECT_GT(black, 0) << "the picture has its black lines";
    }
};

TEST_F(MergedMenuTest, MaximizingTheOnlyChildPutsItsSystemMenuFirstAndItsButtonsAtTheRightEnd) {
    Document* document = insert();
    // The bar's own ids are read before maximizing, since the expected list is built around them.
    const std::vector<USHORT> ownItems = barIds();
    clickItem(minMaxOf(document->handle()), SC_MAXIMIZE);

    ASSERT_TRUE(isMaximized(document->handle()));
    EXPECT_TRUE(client()->maximizedMode());
    EXPECT_EQ(barIds(), joined(joined({systemMenuItem}, ownItems), {minimizeItem, restoreItem}));
    EXPECT_EQ(main()->windowMenuPos(), 3) << "the Window pull-down moved one place right";
    // The styles are compared for equality and not tested bit by bit, so an additional style bit
    // fails here too.
    EXPECT_EQ(itemOf(bar(), systemMenuItem).afStyle, MIS_BITMAP | MIS_SUBMENU);
    EXPECT_EQ(itemOf(bar(), minimizeItem).afStyle, MIS_BITMAP | MIS_BUTTONSEPARATOR);
    EXPECT_EQ(itemOf(bar(), restoreItem).afStyle, MIS_BITMAP | MIS_BUTTONSEPARATOR);

    RECTL whole{};
    WinQueryWindowRect(bar(), &whole);
    // The system menu touches the left edge, the two buttons touch each other and restore ends at
    // the bar's right edge. Any free room must therefore lie before the minimize button.
    EXPECT_EQ(itemRect(bar(), systemMenuItem).xLeft, 0);
    EXPECT_EQ(itemRect(bar(), minimizeItem).xRight, itemRect(bar(), restoreItem).xLeft);
    EXPECT_EQ(itemRect(bar(), restoreItem).xRight, whole.xRight);
    EXPECT_TRUE(user->saveScreenshot(pm::testing::artifactPath("mdi-merged-menu-bar.png")));
    expectShowsPicture(systemMenuItem, SBMP_CHILDSYSMENU);
    expectShowsPicture(minimizeItem, SBMP_MINBUTTON);
    expectShowsPicture(restoreItem, SBMP_RESTOREBUTTON);
}

TEST_F(MergedMenuTest, TheMergedButtonsActOnTheChildAndRestoringTakesTheItemsBack) {
    Document* first = insert();
    Document* second = insert();
    const std::vector<USHORT> ownItems = barIds();
    clickItem(minMaxOf(second->handle()), SC_MAXIMIZE);
    // The bitmap handles are kept now because the items that hold them are gone after the restore.
    // The loop further down then uses a failing query as the sign that each bitmap was deleted.
    const std::vector<HBITMAP> copies = {HBITMAP(itemOf(bar(), systemMenuItem).hItem),
                                         HBITMAP(itemOf(bar(), minimizeItem).hItem),
                                         HBITMAP(itemOf(bar(), restoreItem).hItem)};

    // The Window pull-down is found where it moved: its active entry is checked while open.
    clickItem(bar(), MdiFrame::windowMenuId);
    EXPECT_EQ(main()->checkedWindowId(), 0x5F1A);
    user->key(VK_ESC);
    user->key(VK_ESC);
    user->runUntilIdle();

    // The spy starts only after the pull-down has been left, so the counts cover the click on the
    // restore button and nothing before it.
    pm::testing::MessageSpy spy;
    spy.watch(main()->handle());
    clickItem(bar(), restoreItem);
    EXPECT_TRUE(isRestored(second->handle()));
    EXPECT_EQ(spy.count(main()->handle(), WM_COMMAND), 0u) << "the choice went to the child only";
    EXPECT_EQ(spy.count(main()->handle(), WM_SYSCOMMAND), 0u);
    EXPECT_FALSE(client()->maximizedMode());
    EXPECT_EQ(barIds(), ownItems);
    EXPECT_EQ(main()->windowMenuPos(), 2);
    for (HBITMAP copy : copies) {
        BITMAPINFOHEADER header{};
        EXPECT_FALSE(GpiQueryBitmapParameters(copy, &header)) << "the copies went with the items";
    }

    // This click leaves the pull-down open, which the next click needs, as it goes into
    // windowMenu() itself.
    clickItem(bar(), MdiFrame::windowMenuId);
    EXPECT_EQ(main()->checkedWindowId(), 0x5F1A);
    clickItem(windowMenu(), 0x5F19);
    EXPECT_EQ(focusedFrame(), first->handle()) << "the Window pull-down works where it was";

    // The other way out of the merged state is tried with the other child: minimizing must take
    // the items back just as restoring does.
    clickItem(minMaxOf(first->handle()), SC_MAXIMIZE);
    clickItem(bar(), minimizeItem);
    EXPECT_TRUE(isMinimized(first->handle()));
    EXPECT_FALSE(client()->maximizedMode());
    EXPECT_EQ(barIds(), ownItems);
}

TEST_F(MergedMenuTest, AChildMaximizedWhileAnotherIsActiveMergesOnlyOnceItIsActivated) {
    Document* first = insert();
    Document* second = insert();
    const std::vector<USHORT> ownItems = barIds();
    // Without SWP_MOVE and SWP_SIZE the zero position and size are ignored, and without
    // SWP_ACTIVATE the second child stays active. That gives the state wanted here, a maximized
    // child in the background.
    WinSetWindowPos(first->handle(), 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    user->runUntilIdle();
    ASSERT_TRUE(isMaximized(first->handle()));
    EXPECT_EQ(client()->activeChild(), second);
    EXPECT_FALSE(client()->maximizedMode());
    EXPECT_EQ(barIds(), ownItems);

    // With two children the first Ctrl+F6 goes to the maximized one and the second comes back.
    // Merging and unmerging are thus both caused by activation alone.
    pressCtrl(VK_F6);
    EXPECT_EQ(client()->activeChild(), first);
    EXPECT_TRUE(client()->maximizedMode());
    EXPECT_EQ(barIds(), joined(joined({systemMenuItem}, ownItems), {minimizeItem, restoreItem}));
    EXPECT_EQ(main()->windowMenuPos(), 3);

    pressCtrl(VK_F6);
    EXPECT_EQ(client()->activeChild(), second);
    EXPECT_FALSE(client()->maximizedMode()) << "the child now active is not maximized";
    EXPECT_EQ(barIds(), ownItems);
    EXPECT_EQ(main()->windowMenuPos(), 2);
}

TEST_F(MergedMenuTest, CloseFromTheMergedSystemMenuClosesTheChildAndNotTheMainWindow) {
    Document* first = insert();
    Document* second = insert();
    // The handle is copied while the child exists. After the close the test asks about the window
    // by this handle and does not touch the object again.
    HWND closing = second->handle();
    const std::vector<USHORT> ownItems = barIds();
    pressCtrl(VK_F10);
    ASSERT_TRUE(client()->maximizedMode());

    clickItem(bar(), systemMenuItem);
    ASSERT_TRUE(WinIsWindowVisible(mergedPullDown()));
    // MIS_SYSCOMMAND makes the choice a system command and not a plain one. This is why the spy
    // below watches for WM_SYSCOMMAND at the main window, where closing would end the program.
    EXPECT_EQ(itemOf(mergedPullDown(), SC_CLOSE).afStyle, MIS_TEXT | MIS_SYSCOMMAND);
    pm::testing::MessageSpy spy;
    spy.watch(main()->handle());
    clickItem(mergedPullDown(), SC_CLOSE);

    EXPECT_FALSE(WinIsWindow(hab, closing));
    EXPECT_EQ(spy.count(main()->handle(), WM_SYSCOMMAND), 0u);
    EXPECT_EQ(spy.count(main()->handle(), WM_CLOSE), 0u);
    EXPECT_FALSE(app->quitting());
    EXPECT_TRUE(WinIsWindowVisible(main()->handle()));
    // The close leaves an active child that is not maximized, so the bar must return to its own
    // items although a child remains.
    EXPECT_EQ(client()->mdiChildCount(), 1);
    EXPECT_EQ(client()->activeChild(), first);
    EXPECT_FALSE(client()->maximizedMode());
    EXPECT_FALSE(client()->mergedMenuOpen());
    EXPECT_EQ(barIds(), ownItems);
    EXPECT_EQ(main()->windowMenuPos(), 2);

    // The second round closes the last child with the keyboard. No other child is activated then,
    // so the items must go because of the close itself.
    pressCtrl(VK_F10);
    ASSERT_TRUE(client()->maximizedMode());
    pressCtrl(VK_F4);
    EXPECT_EQ(client()->mdiChildCount(), 0);
    EXPECT_FALSE(client()->maximizedMode()) << "the last child took its items along";
    EXPECT_EQ(barIds(), ownItems);
    EXPECT_EQ(main()->windowMenuPos(), 2);
}

TEST_F(MergedMenuTest, TheMergedSystemMenuShowsTheChildsItemsAsTheChildMadeThemOnOpening) {
    auto* document = makeObject<RenamingDocument>(main(), "Document");
    ASSERT_EQ(main()->insertChild(document), document);
    pressCtrl(VK_F10);
    // The child's own pull-down is looked up once and read in both rounds, to be compared with the
    // copy shown in the bar.
    HWND childPullDown = Menu(systemMenuOf(document->handle())).submenuOf(SC_SYSMENU);

    // The second round matters most: a copy made once and kept would still say "~Close 1" where
    // "~Close 2" is expected.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        clickItem(bar(), systemMenuItem);
        EXPECT_TRUE(client()->mergedMenuOpen());
        EXPECT_EQ(document->openings, opening);
        EXPECT_EQ(document->closings, opening) << "the child's menu is over before it is copied";
        Items shown = itemsOf(mergedPullDown());
        EXPECT_EQ(shown, itemsOf(childPullDown));
        // Close must also be the last item, since only the back of the list is compared with the
        // new text.
        EXPECT_EQ(shown.back(), (Item{SC_CLOSE, "~Close " + std::to_string(opening)}));
        EXPECT_TRUE(itemOf(mergedPullDown(), SC_MOVE).afAttribute & MIA_DISABLED)
            << "a maximized child cannot be moved, and the copy says so";
        user->key(VK_ESC);
        user->key(VK_ESC);
        user->runUntilIdle();
        EXPECT_FALSE(client()->mergedMenuOpen());
    }
}

// One row of the table: the flags the child's frame is made with, and the ids expected on either
// side of the bar's own items.
struct Decorations {
    const char* name;
    ULONG frameFlags;
    std::vector<USHORT> before;  // merged items before the bar's own
    std::vector<USHORT> after;   // and after them
};

TEST_F(MergedMenuTest, AChildMergesOnlyTheSystemMenuAndButtonsItHas) {
    const ULONG all = FrameWindow::defaultFrameFlags;
    // Each row clears only the named bits from the default flags, so the remaining decorations are
    // those of an ordinary child.
    const Decorations cases[] = {
        {"no buttons", all & ~(FCF_MINBUTTON | FCF_MAXBUTTON), {systemMenuItem}, {}},
        {"no system menu", all & ~FCF_SYSMENU, {}, {minimizeItem, restoreItem}},
    };
    // The list is read before any child exists and serves every round, so each round has to end
    // with its child closed.
    const std::vector<USHORT> ownItems = barIds();
    for (const Decorations& decorations : cases) {
        SCOPED_TRACE(decorations.name);
        auto* document = makeObject<Document>(main(), "Document");
        document->setFrameFlags(decorations.frameFlags);
        ASSERT_EQ(main()->insertChild(document), document);
        user->runUntilIdle();

        pressCtrl(VK_F10);
        ASSERT_TRUE(isMaximized(document->handle()));
        EXPECT_EQ(barIds(), joined(joined(decorations.before, ownItems), decorations.after));
        // Only items put in front move the Window pull-down: 2 + 1 gives 3 without the buttons,
        // and 2 + 0 stays 2 without the system menu, where both merged items come after it.
        EXPECT_EQ(main()->windowMenuPos(), 2 + LONG(decorations.before.size()));

        pressCtrl(VK_F5);
        EXPECT_EQ(barIds(), ownItems);
        EXPECT_EQ(main()->windowMenuPos(), 2);
        // Closing the child lets the next round start with no child, as the first one did.
        pressCtrl(VK_F4);
    }
}

// In a narrow main window the merged items push the menu bar into a second row: the maximized
// child is made as much shorter as the client area is.
TEST_F(MergedMenuTest, AMenuBarMadeTallerByTheMergedItemsLeavesTheChildInsideTheClient) {
    Document* document = insert();
    const SWP frame = positionOf(main()->handle());
    const SWP barBefore = positionOf(bar());
    // The right edge of the last own item is the width the bar needs for a single row of its own
    // items.
    const LONG ownWidth = itemRect(bar(), itemsOf(bar()).back().id).xRight;
    // The frame keeps what it has beyond the bar's width and adds room for the own items and 10
    // pixels. With a frame of 600, a bar of 590 and items ending at 200 the new width is 220,
    // leaving the bar 210. SWP_SIZE alone leaves the position as it is.
    WinSetWindowPos(main()->handle(), 0, 0, 0, frame.cx - barBefore.cx + ownWidth + 10, frame.cy,
                    SWP_SIZE);
    user->runUntilIdle();
    // The height is taken after narrowing and before merging, so the comparison below measures
    // only the effect of the merged items.
    const LONG clientHeight = positionOf(clientWindow()).cy;

    pressCtrl(VK_F10);
    ASSERT_TRUE(client()->maximizedMode());
    // Without a second row both heights would stay the same and the next expectation would prove
    // nothing.
    ASSERT_GT(positionOf(bar()).cy, barBefore.cy) << "the bar takes a second row";
    const SWP client = positionOf(clientWindow());
    EXPECT_EQ(client.cy, clientHeight - (positionOf(bar()).cy - barBefore.cy));
    const SWP child = positionOf(document->handle());
    // The child overlaps the client equally below and above. With child.y at -4 and a client 200
    // high its top is at 204, so its height is 208.
    EXPECT_EQ(child.y + child.cy, client.cy - child.y) << "its border just beyond the top edge";
}

}  // namespace
}  // namespace quorvane::testing
