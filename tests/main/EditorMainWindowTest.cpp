// The editor's main window as the user meets it: the tool bar and menu items that make sense
// with and without editor windows, the edit buttons following the editor's activity, a button
// raised only under the pointer, the Edit items set as the pull-down opens, hints in the status
// bar, New, Open and the About box.
#include <cstdint>
#include <vector>

#include "tests/main/EditorFixture.h"

namespace quorvane::testing {
namespace {

using Commands = std::vector<USHORT>;

constexpr USHORT aboutCommand = command::about;
// In bar order, since enabledButtons walks the bar from the left and the vectors are compared
// element by element. The same list serves for the start and for the state after the last editor
// window closes.
const Commands startButtons{command::newFile, command::open, aboutCommand};
// The Edit pull-down as a whole and the File items that need a text. itemEnabled also returns
// false for an item it cannot find, so an empty result alone does not prove that these are in the
// menu; the test that opens an editor window expects all four enabled and so proves it.
const std::initializer_list<USHORT> textItems{resource::editMenu, command::save, command::saveAs,
                                              command::print};

TEST_F(EditorTest, StartsWithTheNineButtonsAndOnlyNewOpenAndAboutEnabled) {
    struct Expected {
        USHORT command;
        const char* picture;
        bool joined;
    };
    // In bar order from the left. Tool bar positions start at 1, so position 1 is compared with
    // buttons[0] and position 9 with buttons[8].
    const Expected buttons[] = {
        {command::newFile, "#100", true},  // the first item always counts as joined
        {command::open, "#101", false},   {command::save, "#102", true},
        {command::cut, "#103", false},    {command::copy, "#104", true},
        {command::paste, "#105", true},   {command::undo, "#106", false},
        {command::print, "#107", false},  {aboutCommand, "#108", false},
    };
    const ToolBar& bar = *main()->toolBar();
    ASSERT_EQ(bar.itemCount(), 9);
    for (LONG position = 1; position <= 9; ++position) {
        const Expected& expected = buttons[position - 1];
        const ToolBarItem& item = *bar.item(position);
        char picture[16] = {};
        // The window text of a button is the name of its picture, such as "#100", not a label.
        WinQueryWindowText(item.window, sizeof picture, picture);
        EXPECT_EQ(WinQueryWindowUShort(item.window, QWS_ID),
                  expected.command + ToolBar::buttonIdOffset);
        EXPECT_STREQ(picture, expected.picture);
        EXPECT_EQ(item.joined, expected.joined) << "button " << position;
        EXPECT_EQ(item.width, 26);
        EXPECT_EQ(item.height, 26);
    }
    EXPECT_EQ(enabledButtons(), startButtons);
    EXPECT_EQ(enabledItems(textItems), Commands{});
    EXPECT_FALSE(itemEnabled(resource::windowMenu));
    // These two must be true, which shows that the lookup works and that the false answers above
    // are not just items that were not found.
    EXPECT_TRUE(itemEnabled(resource::fileMenu));
    EXPECT_TRUE(itemEnabled(command::open));
}

TEST_F(EditorTest, ShowsTheProgramAndCreditFieldsInTheStatusBarBelowTheToolBar) {
    const StatusBar& bar = *main()->statusBar();
    ASSERT_EQ(bar.fieldCount(), 2);
    EXPECT_EQ(bar.field(1)->width, 100);
    EXPECT_STREQ(bar.field(1)->textOf(), "Text Editor");
    EXPECT_EQ(bar.field(2)->width, 300);
    // Only the presence of the credit text is checked, so its wording can change without touching
    // this test.
    EXPECT_NE(bar.field(2)->textOf(), nullptr);
    // The order of the frame's children is fixed here: status bar first, tool bar right after it.
    // Creating or reordering them differently breaks this test even if the screen looks the same.
    EXPECT_EQ(main()->firstChild()->nextSibling(), main()->statusBar())
        << "the status bar is the frame's child before the tool bar";
    EXPECT_EQ(main()->statusBar()->nextSibling(), main()->toolBar());
}

TEST_F(EditorTest, TheFirstEditorWindowEnablesSaveAndPrintButLeavesTheEditButtons) {
    ASSERT_NE(newEditor(), nullptr);
    // Cut, Copy, Paste and Undo are missing from the list: the new text is empty, nothing was
    // typed and the clipboard was emptied at the start.
    EXPECT_EQ(enabledButtons(), (Commands{command::newFile, command::open, command::save,
                                          command::print, aboutCommand}));
    EXPECT_EQ(enabledItems(textItems), Commands(textItems));
    EXPECT_TRUE(itemEnabled(resource::windowMenu));
}

TEST_F(EditorTest, TypingEnablesUndoAndTheMouseSelectionEnablesCutAndCopyUntilTheNextPress) {
    EditorChild* child = newEditor();
    ASSERT_NE(child, nullptr);
    type("hello world");
    EXPECT_TRUE(buttonEnabled(command::undo));
    EXPECT_FALSE(buttonEnabled(command::cut)) << "typing leaves nothing selected";

    HWND text = editorOf(child);
    SWP size{};
    WinQueryWindowPos(text, &size);
    // Presentation Manager counts y from the bottom edge, so cy - 8 lies 8 pels below the top, on
    // the first line of text. A small constant would land at the bottom of the window instead.
    const LONG line = size.cy - 8;
    user->drag(text, {3, line}, {40, line});
    user->runUntilIdle();
    // The two ends of the selection differ only if something is selected. Without this check, a
    // drag that missed the text would look like a fault of the buttons.
    ASSERT_NE(child->editor()->querySelection(MLFQS_MINSEL),
              child->editor()->querySelection(MLFQS_MAXSEL));
    EXPECT_TRUE(buttonEnabled(command::cut));
    EXPECT_TRUE(buttonEnabled(command::copy));

    // Press and release are separate steps so that the state between them can be seen: Cut and
    // Copy must go off on the press already, not only when the button comes up.
    user->press(text, 60, line);
    user->runUntilIdle();
    EXPECT_FALSE(buttonEnabled(command::cut)) << "a press starts a new selection";
    EXPECT_FALSE(buttonEnabled(command::copy));
    user->release(text, 60, line);
    user->runUntilIdle();
    EXPECT_FALSE(buttonEnabled(command::cut)) << "a click selects nothing";
}

// Loading a file and the unsaved-changes question both leave the editor with nothing to undo.
TEST_F(EditorTest, TheUndoButtonIsOnOnlyWhileTheEditorCanUndo) {
    const std::string file = writeFile("loaded.txt", "one\r\ntwo\r\n");
    restart({file});
    ASSERT_NE(activeChild(), nullptr);
    // The editor itself is asked first, so the check of the button compares it with a known state
    // rather than with an assumption about loading.
    ASSERT_FALSE(activeChild()->editor()->canUndo());
    EXPECT_FALSE(buttonEnabled(command::undo)) << "started with a file";
    main()->openFile(file.c_str());
    user->runUntilIdle();
    EXPECT_FALSE(buttonEnabled(command::undo)) << "opened";

    EditorChild* child = newEditor();
    ASSERT_NE(child, nullptr);
    type("unsaved");
    ASSERT_TRUE(buttonEnabled(command::undo));
    // Cancel keeps the window, which lets the test look at the same editor after the question. The
    // step has to be queued before closeAll, since command does not return until the program is
    // idle.
    user->whenIdle([this] { driver->press(driver->activeDialog(), USHORT(MBID_CANCEL)); });
    command(command::closeAll);
    ASSERT_EQ(activeChild(), child) << "the text the user kept";
    ASSERT_FALSE(child->editor()->canUndo());
    EXPECT_FALSE(buttonEnabled(command::undo)) << "after the question";
}

TEST_F(EditorTest, CutFromTheToolBarDisablesCutAndCopyAndEnablesPaste) {
    EditorChild* child = newEditor();
    ASSERT_NE(child, nullptr);
    type("text some");
    // Four steps back from the end of "text some" select "some", so the cut leaves "text " with
    // its trailing blank.
    selectBack(4);
    ASSERT_TRUE(buttonEnabled(command::cut));
    // Paste is off beforehand because the clipboard was emptied, which makes its being on after
    // the cut the effect of this cut.
    ASSERT_FALSE(buttonEnabled(command::paste));

    clickButton(command::cut);
    char remaining[32] = {};
    WinQueryWindowText(editorOf(child), sizeof remaining, remaining);
    EXPECT_STREQ(remaining, "text ");
    EXPECT_FALSE(buttonEnabled(command::cut));
    EXPECT_FALSE(buttonEnabled(command::copy));
    EXPECT_TRUE(buttonEnabled(command::paste));
}

TEST_F(EditorTest, TheEditItemsFollowTheActiveEditorWhenThePullDownOpens) {
    // enabledItems keeps this order, so the expected lists below must follow it. searchAgain is
    // listed but expected in none of the three states; nothing is searched for here.
    const std::initializer_list<USHORT> editItems{
        command::cut,  command::copy, command::paste,   command::deleteSelection, command::clear,
        command::undo, command::find, command::replace, command::searchAgain};
    EditorChild* child = newEditor();
    ASSERT_NE(child, nullptr);
    // The items are set as the pull-down opens, so each state is read with the menu open. It is
    // closed again before the next typing, which would otherwise go to the menu.
    openPullDown('e');
    EXPECT_EQ(enabledItems(editItems), (Commands{command::find, command::replace}))
        << "an empty text";
    closeMenu();

    type("some text");
    openPullDown('e');
    EXPECT_EQ(enabledItems(editItems),
              (Commands{command::clear, command::undo, command::find, command::replace}))
        << "text without a selection";
    closeMenu();

    selectBack(4);
    // Copying "text" puts text on the clipboard, which adds Paste to the items that the selection
    // itself turns on.
    clickButton(command::copy);
    openPullDown('e');
    EXPECT_EQ(enabledItems(editItems),
              (Commands{command::cut, command::copy, command::paste, command::deleteSelection,
                        command::clear, command::undo, command::find, command::replace}))
        << "a selection, and text on the clipboard";
    closeMenu();
}

TEST_F(EditorTest, ClosingTheLastEditorWindowRestoresTheStartingStates) {
    EditorChild* first = newEditor();
    ASSERT_NE(first, nullptr);
    type("typed");
    selectBack(2);
    // Cuts "ed" from "typed", so the clipboard holds text from here on. Paste must still be off at
    // the end, which shows that it needs an editor window as well as something to paste.
    clickButton(command::cut);
    ASSERT_NE(newEditor(), nullptr);
    ASSERT_TRUE(buttonEnabled(command::paste));

    // The texts are changed; the user lets them go.
    user->whenIdle([this] { driver->press(driver->activeDialog(), USHORT(MBID_NO)); });
    command(command::closeAll);
    // One queued step answers one question. If windows are left after the first round, a second
    // answer and a second Close All take them away.
    if (client()->mdiChildCount() != 0) {
        user->whenIdle([this] { driver->press(driver->activeDialog(), USHORT(MBID_NO)); });
        command(command::closeAll);
    }
    ASSERT_EQ(client()->mdiChildCount(), 0);
    EXPECT_EQ(enabledButtons(), startButtons);
    EXPECT_EQ(enabledItems(textItems), Commands{});
    EXPECT_FALSE(itemEnabled(resource::windowMenu));
}

// A click that came without a move first (from Xvfb, a touch screen or a remote desktop) takes
// the pointer off the button it was on, and the windows Close All takes away do not raise it again.
TEST_F(EditorTest, AToolBarButtonIsRaisedOnlyWhileThePointerIsOnIt) {
    restart({writeFile("first.txt", "one\r\n"), writeFile("second.txt", "two\r\n")});
    // The presentation space serves only to turn system colours into RGB values that can be
    // compared with pixels. The lambda holds its handle, so it must not be called after
    // WinReleasePS.
    HPS hps = WinGetPS(main()->handle());
    const auto rgb = [hps](LONG color) { return std::uint32_t(GpiQueryRGBColor(hps, 0, color)); };
    // Left edge first, then right: a raised button is light on the left and dark on the right,
    // while a flat one has the middle colour on both.
    const std::vector<std::uint32_t> raised{rgb(SYSCLR_BUTTONLIGHT), rgb(SYSCLR_BUTTONDARK)},
        flat(2, rgb(SYSCLR_BUTTONMIDDLE));
    WinReleasePS(hps);
    const HWND open = button(command::open);
    const auto edges = [this, open] {
        // The button is 26 pels wide, so x 0 and x 25 are its outermost columns; y 13 is halfway
        // up, away from the corners.
        return std::vector<std::uint32_t>{user->pixel(open, 0, 13), user->pixel(open, 25, 13)};
    };

    user->moveTo(open, 13, 13);
    user->runUntilIdle();
    ASSERT_EQ(edges(), raised);
    // tap clicks without moving the pointer there first, unlike moveTo above, so the button gets
    // no ordinary move that would tell it the pointer has left.
    user->tap(editorOf(activeChild()), 40, 40);
    user->runUntilIdle();
    EXPECT_EQ(edges(), flat) << "the pointer is in the text";
    openPullDown('w');
    // Picks Close All from the open Window pull-down by its mnemonic. Going through the keyboard
    // leaves the pointer where the tap put it.
    type("l");
    ASSERT_EQ(client()->mdiChildCount(), 0);
    EXPECT_EQ(edges(), flat) << "after Close All";
}

TEST_F(EditorTest, MenuItemsShowTheirHintsAndTheHintGoesWithTheMenu) {
    // The window is needed further down: its numbered entry is the last item of the Window menu.
    ASSERT_NE(newEditor(), nullptr);
    EXPECT_EQ(shownHint(), "");
    openPullDown('f');
    EXPECT_EQ(shownHint(), "Create new editor window");
    pressKey(VK_DOWN);
    EXPECT_EQ(shownHint(), "Open a text file");
    // Right goes on to the Edit menu and its first item, Cut. Nothing is selected, so the item is
    // disabled, and its hint is shown all the same.
    pressKey(VK_RIGHT);
    EXPECT_EQ(shownHint(), "Remove selected text and insert it into the clipboard");
    closeMenu();
    EXPECT_EQ(shownHint(), "") << "closing the menu clears the hint";

    openPullDown('h');
    EXPECT_EQ(shownHint(), "") << "Help index has no hint";
    // Up from the first item wraps round to the last, which is About here and the numbered window
    // entry in the Window menu below.
    pressKey(VK_UP);
    EXPECT_EQ(shownHint(), "About this application");
    closeMenu();

    openPullDown('w');
    EXPECT_EQ(shownHint(), "Cascade all editor windows");
    pressKey(VK_UP);
    EXPECT_EQ(shownHint(), "") << "a numbered window entry has no hint";
    closeMenu();
    EXPECT_EQ(shownHint(), "");
}

TEST_F(EditorTest, TheAboutBoxHasOneOkButtonNoIconAndItsTitle) {
    std::vector<std::string> buttons;
    user->whenIdle([this, &buttons] {
        HWND box = driver->activeDialog();
        // The button texts are read before the press, because the box is gone afterwards; its
        // caption, text, style and owner stay in the driver's record.
        buttons = driver->buttonTexts(box);
        driver->press(box, USHORT(MBID_OK));
    });
    clickButton(aboutCommand);
    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    const auto& box = driver->messageBoxes().front();
    EXPECT_EQ(box.caption, "About Quorvane");
    // "Quorvane 1.10" and the line break are 14 characters; what follows them in the box is left
    // open.
    EXPECT_EQ(box.text.substr(0, 14), "Quorvane 1.10\n");
    // Compared for equality, so an icon flag or another button set added to the style fails the
    // test.
    EXPECT_EQ(box.style, MB_OK | MB_MOVEABLE);
    EXPECT_EQ(box.owner, main()->handle());
    EXPECT_EQ(buttons, std::vector<std::string>{"OK"});
}

TEST_F(EditorTest, OpenMakesAnEditorWindowForTheChosenFileAndCancelMakesNone) {
    const std::string file = writeFile("chosen.txt", "chosen text\r\n");
    // The name is filled in even though Cancel is pressed, so the test shows that a valid name
    // alone opens nothing.
    answerFileDialog(file, USHORT(DID_CANCEL));
    command(command::open);
    EXPECT_EQ(client()->mdiChildCount(), 0);

    // The second round chooses the same file again and must make a second window, not bring the
    // first to the front. The first attempt came through the menu command, these two through the
    // tool bar button.
    for (int time = 1; time <= 2; ++time) {
        answerFileDialog(file);
        clickButton(command::open);
        ASSERT_EQ(client()->mdiChildCount(), time);
        EditorChild* child = activeChild();
        ASSERT_NE(child, nullptr);
        // Holds in both rounds: the number of the second window is part of its caption, never of
        // the file name.
        EXPECT_STREQ(child->fileName(), file.c_str());
        char shown[64] = {};
        WinQueryWindowText(editorOf(child), sizeof shown, shown);
        // "chosen text" is 11 characters; the line end after it is left out of the comparison.
        EXPECT_EQ(std::string(shown).substr(0, 11), "chosen text");
    }
    char caption[300] = {};
    WinQueryWindowText(activeChild()->handle(), sizeof caption, caption);
    EXPECT_EQ(std::string(caption), file + ":2") << "the same file twice, told apart";
}

}  // namespace
}  // namespace quorvane::testing
