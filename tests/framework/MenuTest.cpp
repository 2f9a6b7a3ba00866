// Menu objects: items by identifier on a real menu window, one level of submenu descent, the
// menus made from a handle, and pop-up menus that own their window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/Menu.h"
#include "framework/PopupMenu.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

// The identifier after firstRecentId is used for a second item in the pull-down, and 99 must stay
// unused because the tests take it as missing.
constexpr USHORT openId = 10, saveId = 11, separatorId = 12, recentId = 13, firstRecentId = 20;

class MenuTest : public FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // A pop-up menu creates its own window, so the item operations can be tested without a
        // menu bar or a resource.
        menu = std::make_unique<PopupMenu>(app->main(), 7, 0);
        ASSERT_NE(menu->rootMenu(), 0u);
    }
    void TearDown() override {
        // The menu goes first because its owner is the main window, which the base class destroys.
        menu.reset();
        FrameworkTest::TearDown();
    }

    // The buffer starts zeroed, so an item that is not found reads as an empty text.
    std::string textOf(Menu& target, USHORT identifier) {
        char text[64] = {};
        target.itemText(identifier, sizeof text, text);
        return text;
    }
    USHORT attributesOf(USHORT identifier) {
        MENUITEM item{};
        // The true makes the search include pull-downs, which firstRecentId needs.
        EXPECT_TRUE(menu->queryItem(identifier, true, item));
        return item.afAttribute;
    }

    // Open, Save, a separator and a Recent pull-down holding one item.
    HWND fillMenu() {
        // Save is appended first and Open then inserted at position 0, so the final order depends
        // on the position being respected.
        menu->appendTextItem(saveId, "~Save");
        menu->insertTextItem(openId, 0, "~Open");
        menu->appendSeparator(separatorId);
        HWND recent = WinCreateWindow(HWND_OBJECT, WC_MENU, nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP,
                                      recentId, nullptr, nullptr);
        // The pull-down window is created on its own first and becomes a submenu through its
        // handle in this item together with MIS_SUBMENU.
        MENUITEM item{MIT_END, MIS_TEXT | MIS_SUBMENU, 0, recentId, recent, 0};
        menu->insertItem(item, "~Recent");
        // This object only wraps the handle: it ends with the function, while the window stays in
        // use as the returned submenu.
        Menu inRecent(recent);
        inRecent.appendTextItem(firstRecentId, "a.txt");
        return recent;
    }

    std::unique_ptr<PopupMenu> menu;
};

TEST_F(MenuTest, AMenuOfAnOwnerNeedsTheOwner) {
    EXPECT_EQ(Menu::ofOwner(nullptr), nullptr);
    std::unique_ptr<Menu> ofMain = Menu::ofOwner(app->main());
    ASSERT_NE(ofMain, nullptr);
    EXPECT_EQ(ofMain->owner(), app->main());
    EXPECT_EQ(ofMain->currentMenu(), 0u) << "nothing is attached before it is asked for";
}

// Attaching the menu bar or system menu must not replace the handle given at construction. Showing
// it is refused, since only the pop-up kind supports that.
TEST_F(MenuTest, AMenuMadeFromAHandleKeepsItsMenuAndCannotPopUp) {
    Menu fromHandle(menu->rootMenu());
    fromHandle.attachMenuBar();
    fromHandle.attachSystemMenu();
    EXPECT_EQ(fromHandle.currentMenu(), menu->rootMenu());
    EXPECT_EQ(fromHandle.rootMenu(), menu->rootMenu());
    EXPECT_FALSE(fromHandle.popup(0, PU_KEYBOARD));
}

TEST_F(MenuTest, ItemsAreInsertedQueriedRenamedAndDeletedByIdentifier) {
    fillMenu();
    ASSERT_EQ(menu->itemCount(), 4);
    EXPECT_EQ(menu->itemIdAt(0), openId);
    EXPECT_EQ(menu->itemIdAt(1), saveId);
    EXPECT_EQ(menu->itemIdAt(2), separatorId);
    EXPECT_EQ(textOf(*menu, openId), "~Open");
    // The tilde that marks the mnemonic counts as a character, so "~Save" has five.
    EXPECT_EQ(menu->itemTextLength(saveId), 5);
    EXPECT_EQ(textOf(*menu, firstRecentId), "a.txt") << "texts are found in pull-downs too";

    char shortBuffer[4] = {};
    // The size includes the terminator, so four bytes hold three characters.
    EXPECT_EQ(menu->itemText(openId, sizeof shortBuffer, shortBuffer), 3);
    EXPECT_STREQ(shortBuffer, "~Op");

    EXPECT_TRUE(menu->setItemText(saveId, "Save ~as"));
    EXPECT_EQ(textOf(*menu, saveId), "Save ~as");
    EXPECT_FALSE(menu->setItemText(99, "nothing"));

    MENUITEM separator{};
    // With false only the top level is searched, which is enough for the separator.
    ASSERT_TRUE(menu->queryItem(separatorId, false, separator));
    EXPECT_EQ(separator.afStyle, MIS_SEPARATOR);
    EXPECT_EQ(separator.iPosition, 2);

    // Deleting answers how many items remain: 3 of 4, then 2. With Save and Open gone, the
    // separator moves up to position 0.
    EXPECT_EQ(menu->deleteItem(saveId, false), 3);
    EXPECT_EQ(menu->deleteItemAt(0), 2);
    EXPECT_EQ(menu->itemIdAt(0), separatorId);
}

TEST_F(MenuTest, CheckingAndDisablingReachItemsInPullDowns) {
    fillMenu();
    EXPECT_TRUE(menu->checkItem(firstRecentId));
    EXPECT_TRUE(menu->disableItem(openId));
    // The comparison is exact, so it also shows that no other attribute was set along the way.
    EXPECT_EQ(attributesOf(firstRecentId), MIA_CHECKED);
    EXPECT_EQ(attributesOf(openId), MIA_DISABLED);
    EXPECT_TRUE(menu->uncheckItem(firstRecentId));
    EXPECT_TRUE(menu->enableItem(openId));
    EXPECT_EQ(attributesOf(firstRecentId), 0);
    EXPECT_EQ(attributesOf(openId), 0);
    EXPECT_FALSE(menu->checkItem(99));
}

TEST_F(MenuTest, ItemOperationsGoToTheEnteredSubmenuUntilItIsLeft) {
    HWND recent = fillMenu();
    EXPECT_EQ(menu->submenuOf(recentId), recent);
    EXPECT_EQ(menu->submenuOf(openId), 0u);

    // A failed entry must leave the current menu alone, or later item operations would go to the
    // wrong window.
    EXPECT_FALSE(menu->enterSubmenu(openId)) << "a plain item has no submenu";
    EXPECT_EQ(menu->currentMenu(), menu->rootMenu());

    ASSERT_TRUE(menu->enterSubmenu(recentId));
    EXPECT_EQ(menu->currentMenu(), recent);
    // Goes to the pull-down, which then has two items, while the root still counts four after
    // leaving.
    menu->appendTextItem(firstRecentId + 1, "b.txt");
    EXPECT_EQ(menu->itemCount(), 2);
    menu->leaveSubmenu();
    EXPECT_EQ(menu->currentMenu(), menu->rootMenu());
    EXPECT_EQ(menu->itemCount(), 4);
}

// The spy has to watch before the first call, because the empty case is judged by the messages
// sent and not by the item count, which is zero either way.
TEST_F(MenuTest, DeleteAllEmptiesTheMenuAndSendsNothingForAnEmptyOne) {
    pm::testing::MessageSpy spy;
    spy.watch(menu->rootMenu());
    spy.watchMessage(MM_DELETEITEM);
    menu->deleteAll();
    EXPECT_EQ(spy.count(menu->rootMenu(), MM_DELETEITEM), 0u);

    fillMenu();
    menu->deleteAll();
    EXPECT_EQ(menu->itemCount(), 0);
}

TEST_F(MenuTest, APopupMenuShowsOverItsOwnerAndDestroysItsWindowWhenFreed) {
    fillMenu();
    // Kept in a local because the menu object is gone when the window is checked after the reset.
    HWND window = menu->rootMenu();
    EXPECT_EQ(WinQueryWindow(window, QW_OWNER), app->main()->handle());
    EXPECT_TRUE(menu->popup(openId, PU_KEYBOARD | PU_SELECTITEM));
    // Showing and dismissing take effect through queued messages, so the queue must be drained
    // before visibility is checked.
    user->runUntilIdle();
    EXPECT_TRUE(WinIsWindowVisible(window));
    user->key(VK_ESC);
    user->runUntilIdle();
    EXPECT_FALSE(WinIsWindowVisible(window));

    menu.reset();
    EXPECT_FALSE(WinIsWindow(hab, window));

    // Without an owner object the desktop becomes the window's owner.
    PopupMenu withoutOwner(nullptr, 8, 0);
    EXPECT_EQ(WinQueryWindow(withoutOwner.rootMenu(), QW_OWNER), HWND_DESKTOP);
}

}  // namespace
}  // namespace quorvane::testing
