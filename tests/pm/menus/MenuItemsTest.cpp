/*
 * Exercises the menu messages that query, insert, rename, delete and change items, mostly on a
 * menu loaded from resources and never shown. The fixture loads a fresh menu for each test and
 * destroys it afterwards, so tests may change it freely. The last two tests use the menu bar of a
 * real frame instead, where the layout and the presentation parameters matter.
 */
#include <cstring>

#include "../frame/FrameFixture.h"

namespace pm::testing {
namespace {

class MenuItemsTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The object window as parent keeps the menu off the screen; the messages work without it
        // being visible.
        menu = WinLoadMenu(HWND_OBJECT, 0, kResources);
        ASSERT_NE(menu, 0u);
    }
    void TearDown() override {
        // The menu goes before the base class takes down what it was made in.
        WinDestroyWindow(menu);
        FrameTest::TearDown();
    }

    SHORT send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        // The macro yields an unsigned word. The cast to SHORT lets a result be compared with
        // negative constants such as MIT_ERROR.
        return SHORT(SHORT1FROMMR(WinSendMsg(menu, msg, mp1, mp2)));
    }
    // The capacity must not exceed 64, the size of the local buffer. It includes the terminating
    // null, so 4 leaves room for three characters. The length the menu returns is checked against
    // what it wrote, and an unknown identifier gives 0 and an empty string.
    std::string text(USHORT id, USHORT capacity = 64) {
        char buffer[64] = "";
        SHORT length = send(MM_QUERYITEMTEXT, MPFROM2SHORT(id, capacity), buffer);
        EXPECT_EQ(length, SHORT(std::strlen(buffer)));
        return buffer;
    }

    HWND menu = 0;
};

TEST_F(MenuItemsTest, LoadedMenuHasTheTemplatesItemsAndPullDowns) {
    EXPECT_EQ(send(MM_QUERYITEMCOUNT), 2);
    EXPECT_EQ(send(MM_ITEMIDFROMPOSITION, MPFROMSHORT(1)), kEditMenu);
    EXPECT_EQ(send(MM_ITEMIDFROMPOSITION, MPFROMSHORT(2)), MIT_ERROR);
    MENUITEM item{};
    // The second word of the parameter says whether submenus are searched too; with FALSE only the
    // bar's own items are found.
    ASSERT_TRUE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(kFileMenu, FALSE), &item));
    EXPECT_EQ(item.iPosition, 0);
    EXPECT_TRUE(item.afStyle & MIS_SUBMENU);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(item.hwndSubMenu, MM_QUERYITEMCOUNT, nullptr, nullptr)), 5);
    EXPECT_FALSE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(kOpen, FALSE), &item))
        << "not without submenus";
    ASSERT_TRUE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(kOpen, TRUE), &item));
    EXPECT_EQ(item.iPosition, 1);
    EXPECT_EQ(text(kSave), "~Save\tF2");
    // The tilde and the tab count as characters: 1 + 4 + 1 + 2 = 8.
    EXPECT_EQ(send(MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(kSave)), 8);
    EXPECT_EQ(text(kSave, 4), "~Sa") << "cut to the buffer";
    EXPECT_EQ(text(999), "");
}

TEST_F(MenuItemsTest, InsertDeleteAndRenameItemsByIdentifier) {
    HWND file = 0;
    MENUITEM probe{};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(kFileMenu, FALSE), &probe);
    // The pull-down's handle comes out of the queried item, so it is needed before messages can go
    // to the pull-down itself.
    file = probe.hwndSubMenu;
    MENUITEM item{MIT_END, MIS_TEXT, 0, 150, 0, 0};
    // Five items hold positions 0 to 4, so the one added at the end gets 5.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_INSERTITEM, &item, const_cast<char*>("~Print"))), 5);
    item = {1, MIS_SEPARATOR, 0, 151, 0, 0};
    // Inserting at 1 pushes the items from there on down by one, which is why Open is found at 2
    // next.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_INSERTITEM, &item, nullptr)), 1);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_ITEMIDFROMPOSITION, MPFROMSHORT(2), nullptr)),
              kOpen);
    EXPECT_TRUE(
        WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(150), const_cast<char*>("P~rint...\tCtrl+P")));
    EXPECT_EQ(text(150), "P~rint...\tCtrl+P");
    // Sent to the bar with submenus searched, yet the answer counts the pull-down: seven items
    // less one.
    EXPECT_EQ(send(MM_DELETEITEM, MPFROM2SHORT(151, TRUE)), 6)
        << "what is left of the pull-down that held it";
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_DELETEITEM, MPFROM2SHORT(150, FALSE), nullptr)), 5);
    // An unknown identifier deletes nothing and returns the unchanged count.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_DELETEITEM, MPFROM2SHORT(4242, FALSE), nullptr)), 5);
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(file, MM_INSERTITEM, nullptr, nullptr))), MIT_ERROR);
}

TEST_F(MenuItemsTest, DeletingAPullDownItemDestroysItsWindow) {
    MENUITEM item{};
    // The handle has to be fetched first, as the item can no longer be queried once it is deleted.
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(kEditMenu, FALSE), &item);
    EXPECT_EQ(send(MM_DELETEITEM, MPFROM2SHORT(kEditMenu, FALSE)), 1);
    EXPECT_FALSE(WinIsWindow(hab, item.hwndSubMenu));
    MENUITEM file{};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(kFileMenu, FALSE), &file);
    EXPECT_EQ(send(MM_REMOVEITEM, MPFROM2SHORT(kFileMenu, FALSE)), 0);
    EXPECT_TRUE(WinIsWindow(hab, file.hwndSubMenu)) << "removing keeps the pull-down";
    // No item refers to the pull-down any more, so destroying the menu in TearDown would not reach
    // it.
    WinDestroyWindow(file.hwndSubMenu);
}

TEST_F(MenuItemsTest, AttributesCheckAndDisableItemsInSubmenus) {
    auto attribute = [&](USHORT id, USHORT mask) {
        // Only the bits in the mask come back, so a result can be compared with the mask itself.
        return USHORT(send(MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(mask)));
    };
    EXPECT_EQ(attribute(kCopy, MIA_DISABLED), MIA_DISABLED);
    EXPECT_EQ(attribute(kPaste, MIA_CHECKED), MIA_CHECKED);
    EXPECT_TRUE(
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kCopy, TRUE), MPFROM2SHORT(MIA_DISABLED, 0)));
    EXPECT_TRUE(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kNew, TRUE),
                           MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED)));
    EXPECT_EQ(attribute(kCopy, MIA_DISABLED), 0);
    // Asking for both bits also shows that checking the item did not disable it.
    EXPECT_EQ(attribute(kNew, MIA_CHECKED | MIA_DISABLED), MIA_CHECKED);
    EXPECT_TRUE(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(kCopy, TRUE), nullptr));
    EXPECT_FALSE(
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kCopy, FALSE), MPFROM2SHORT(MIA_DISABLED, 0)))
        << "not found without submenus";
    EXPECT_FALSE(
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(4242, TRUE), MPFROM2SHORT(MIA_DISABLED, 0)));
}

TEST_F(MenuItemsTest, MenusAreBuiltFromTemplatesInHandAndRefuseWhatIsMissing) {
    MenuTemplate popup;
    popup.items = {{MIS_TEXT, 0, 1, "~One", {}}, {MIS_TEXT, 0, 2, "~Two", {}}};
    HWND made = WinCreateMenu(HWND_OBJECT, &popup);
    ASSERT_NE(made, 0u);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(made, MM_QUERYITEMCOUNT, nullptr, nullptr)), 2);
    WinDestroyWindow(made);
    EXPECT_EQ(WinCreateMenu(HWND_OBJECT, nullptr), 0u);
    EXPECT_EQ(WinLoadMenu(HWND_OBJECT, 0, 4242), 0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_RESOURCE_NOT_FOUND);
    // Neither the client nor the desktop is a menu, so the message gets a null answer.
    EXPECT_EQ(WinSendMsg(client ? client : HWND_DESKTOP, MM_QUERYITEMCOUNT, nullptr, nullptr),
              nullptr);
}

TEST_F(MenuItemsTest, MenuBarWrapsIntoRowsAndKeepsButtonsAtTheRightEnd) {
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MENU, 100, 200, 400, 300);
    HWND bar = WinWindowFromID(frame, FID_MENU);
    // The height of a single row has to be read before the titles below are added.
    LONG oneRow = positionOf(bar).cy;
    // The bitmap handle goes in the last field, and the item needs no text.
    MENUITEM button{MIT_END, MIS_BITMAP | MIS_BUTTONSEPARATOR | MIS_SYSCOMMAND, 0, SC_CLOSE,
                    0,       WinGetSysBitmap(HWND_DESKTOP, SBMP_MINBUTTON)};
    WinSendMsg(bar, MM_INSERTITEM, &button, nullptr);
    RECTL buttonRect{};
    WinSendMsg(bar, MM_QUERYITEMRECT, MPFROM2SHORT(SC_CLOSE, FALSE), &buttonRect);
    EXPECT_EQ(buttonRect.xRight, positionOf(bar).cx);
    // Ten titles of 17 characters cannot fit in one row of a frame 400 pixels wide.
    for (USHORT id = 300; id < 310; ++id) {
        MENUITEM item{MIT_END, MIS_TEXT, 0, id, 0, 0};
        WinSendMsg(bar, MM_INSERTITEM, &item, const_cast<char*>("A long menu title"));
    }
    user->runUntilIdle();
    EXPECT_GE(positionOf(bar).cy, 2 * oneRow) << "the frame made room for more rows";
    SWP c = positionOf(client);
    EXPECT_EQ(c.y + c.cy, positionOf(bar).y);
}

TEST_F(MenuItemsTest, MenuBarFontIsAPresentationParameter) {
    HWND frame = makeFrame();
    HWND bar = WinWindowFromID(frame, FID_MENU);
    char font[101] = "";
    EXPECT_EQ(WinQueryPresParam(bar, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, QPF_NOINHERIT),
              0u);
    // An array and not a pointer, so that sizeof gives 8: seven characters and the terminating
    // null.
    const char wanted[] = "10.Helv";
    EXPECT_TRUE(WinSetPresParam(bar, PP_FONTNAMESIZE, sizeof wanted, const_cast<char*>(wanted)));
    ULONG found = 0;
    EXPECT_EQ(WinQueryPresParam(bar, PP_FONTNAMESIZE, 0, &found, sizeof font, font, QPF_NOINHERIT),
              sizeof wanted);
    EXPECT_STREQ(font, "10.Helv");
    EXPECT_EQ(found, PP_FONTNAMESIZE);
    EXPECT_TRUE(WinRemovePresParam(bar, PP_FONTNAMESIZE));
    // Without QPF_NOINHERIT the search may go on to other windows, and still finds no font.
    EXPECT_EQ(WinQueryPresParam(bar, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0), 0u);
    // A length of zero is refused, and so is a handle that belongs to no window.
    EXPECT_FALSE(WinSetPresParam(bar, PP_FONTNAMESIZE, 0, font));
    EXPECT_FALSE(WinSetPresParam(4242, PP_FONTNAMESIZE, sizeof wanted, const_cast<char*>(wanted)));
}

}  // namespace
}  // namespace pm::testing
