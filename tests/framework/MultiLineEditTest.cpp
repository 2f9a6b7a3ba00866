// The multi-line editor control: the edit commands as they reach it from a menu, what it answers
// about the commands' availability, single lines read back into buffers of any size, the
// notifications its parent hears once the editor has acted, and the font chosen through the font
// dialog by the user.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/Commands.h"
#include "framework/MultiLineEdit.h"
#include "framework/WindowUtilities.h"
#include "pm/base/HandleTable.h"
#include "pm/dialogs/FontDialog.h"
#include "pm/gpi/DrawingTarget.h"
#include "pm/gpi/FontAttributes.h"
#include "pm/testing/DialogDriver.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

using pm::dialogs::FontDialog;
using pm::testing::DialogDriver;
using pm::testing::Expected;
using pm::testing::MessageSpy;

// These tests drive a MultiLineEdit through its own methods, menu commands and scripted keyboard
// and mouse input, then check its text, its answers and the order of the messages it causes. The
// fixture nests the editor in an EditorOwner, which sits in the main window, and gives the editor
// the focus so that commands and keys reach it. Each report from the editor arrives at the owner
// as WM_CONTROL, and the owner's dispatch table leads it to fromEditor, which stores the code with
// the text of that moment. The font tests queue their user steps first, because choosing a font
// does not return until the dialog has ended.
constexpr USHORT editorId = 5;
constexpr USHORT ownerId = 6;

// What the owner heard from its editor, with the editor's text as it was at that moment.
struct Heard {
    // The notification code, taken from the high half of WM_CONTROL's first parameter; the low
    // half holds the editor's identifier.
    USHORT code;
    std::string text;
    bool operator==(const Heard&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a readable pair when the
// lists of notifications differ.
void PrintTo(const Heard& heard, std::ostream* out) {
    *out << "{" << heard.code << ", \"" << heard.text << "\"}";
}

// The editor's parent: takes what its editor reports under the editor's identifier.
class EditorOwner : public TestWindow {
  public:
    // No journal is passed, so the notes TestWindow takes of its default operations go nowhere;
    // the owner keeps its record in heard instead.
    explicit EditorOwner(WindowObject* parent) : TestWindow(parent, "owner") {
        // The attributes have to be filled in before makeWindow creates the window from them. The
        // area of 500 by 350 leaves room for the editor the fixture places at 10, 10 with a size
        // of 400 by 300.
        creation().id = ownerId;
        creation().x = 0;
        creation().y = 0;
        creation().cx = 500;
        creation().cy = 350;
    }

    static DispatchTable classDispatchTable;
    // Hands out this class's table in place of the inherited one; without the override the entry
    // for the editor would not be found.
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

    // Set by the fixture once the editor exists. fromEditor uses it without a null check, so it
    // must be set before a notification is handled.
    MultiLineEdit* editor = nullptr;
    std::vector<Heard> heard;

  private:
    static const DispatchTable::Entry dispatchEntries[];
    // Reads the text while the notification is still being handled, so a later edit cannot change
    // what was recorded. The buffer has one byte more than the text for the terminating zero:
    // "xbc" needs 4 bytes, an empty text 1.
    void fromEditor(Message& message) {
        std::vector<char> text(size_t(editor->textLength()) + 1);
        WinQueryWindowText(editor->handle(), LONG(text.size()), text.data());
        heard.push_back({SHORT2FROMMP(message.param1), text.data()});
    }
};

// The entry is keyed by the editor's identifier as a child, so it must be the same identifier the
// editor is created with.
constinit const DispatchTable::Entry EditorOwner::dispatchEntries[] = {
    handler<&EditorOwner::fromEditor>(childIndex(editorId)),
};
// constinit makes the compiler reject run-time initialization, so the table is complete before any
// code can use it, whatever the order in which source files are initialized.
constinit DispatchTable EditorOwner::classDispatchTable{&Window::classDispatchTable,
                                                        EditorOwner::dispatchEntries};

class MultiLineEditTest : public FrameworkTest {
  protected:
    // The order matters: the base fixture starts the application and its main window, the owner
    // needs that window as its parent, and the editor needs the owner.
    void SetUp() override {
        FrameworkTest::SetUp();
        owner = static_cast<EditorOwner*>(app->makeWindow(new EditorOwner(app->main())));
        ASSERT_NE(owner, nullptr);
        editor = static_cast<MultiLineEdit*>(
            app->makeWindow(new MultiLineEdit(owner, editorId, "", 10, 10, 400, 300, -1)));
        ASSERT_NE(editor, nullptr);
        // Must come before the focus change below, which may itself be reported to the owner and
        // so run fromEditor.
        owner->editor = editor;
        WinSetFocus(HWND_DESKTOP, editor->handle());
        user->runUntilIdle();
        // Drops whatever creation and the focus change caused, so a test starts with an empty
        // record.
        owner->heard.clear();
    }

    void setText(const std::string& text) { WinSetWindowText(editor->handle(), text.c_str()); }
    // Sizes the buffer from the current length plus the terminating zero, so a long text is not
    // cut.
    std::string text() {
        std::vector<char> buffer(size_t(editor->textLength()) + 1);
        WinQueryWindowText(editor->handle(), LONG(buffer.size()), buffer.data());
        return buffer.data();
    }
    // A command from the main window's menu, which goes to the window with the focus first.
    void menuCommand(USHORT command) {
        // The message is sent, not posted: the command has been carried out when this returns, and
        // a test can check the result without running the loop.
        WinSendMsg(app->main()->handle(), WM_COMMAND, MPFROMSHORT(command),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
    }

    EditorOwner* owner = nullptr;
    MultiLineEdit* editor = nullptr;
};

// ---- Commands and their availability ---------------------------------------------------------

TEST_F(MultiLineEditTest, ClearEmptiesTheTextAndDeleteRemovesOnlyTheSelection) {
    setText("hello world");
    // Positions 0 to 6 cover "hello " with its space, which leaves "world".
    editor->setSelection(0, 6);
    menuCommand(command::deleteSelection);
    EXPECT_EQ(text(), "world");
    // Selects just the "o" of "world", to show that clear takes the whole text even when a part is
    // selected.
    editor->setSelection(1, 2);
    menuCommand(command::clear);
    EXPECT_EQ(text(), "");
}

// In the empty editor both ends of the selection stay at 0, which counts as no selection; with
// "abc" they are 0 and 3.
TEST_F(MultiLineEditTest, SelectAllSelectsTheWholeTextAndNothingInAnEmptyEditor) {
    menuCommand(command::selectAll);
    EXPECT_EQ(editor->querySelection(MLFQS_MINSEL), 0);
    EXPECT_EQ(editor->querySelection(MLFQS_MAXSEL), 0);
    EXPECT_FALSE(editor->hasSelection());

    setText("abc");
    menuCommand(command::selectAll);
    EXPECT_EQ(editor->querySelection(MLFQS_MINSEL), 0);
    EXPECT_EQ(editor->querySelection(MLFQS_MAXSEL), 3);
    EXPECT_TRUE(editor->hasSelection());
}

TEST_F(MultiLineEditTest, TheAvailabilityQueriesFollowTheEditorAndTheClipboard) {
    EXPECT_FALSE(editor->hasText());
    EXPECT_FALSE(editor->canUndo());
    setText("some text");
    editor->setSelection(0, 4);
    EXPECT_TRUE(editor->hasText());
    EXPECT_TRUE(editor->canCut());
    // Cutting positions 0 to 4 removes "some" and leaves the space in front of "text". This one
    // step gives the editor something to undo and the clipboard something to paste.
    menuCommand(command::cut);
    EXPECT_EQ(text(), " text");
    EXPECT_TRUE(editor->canUndo());
    EXPECT_TRUE(editor->canPaste()) << "the cut text is on the clipboard";
    menuCommand(command::undo);
    EXPECT_EQ(text(), "some text");

    // The clipboard decides alone: an emptied one offers nothing to paste whatever the editor
    // holds.
    ASSERT_TRUE(WinOpenClipbrd(hab));
    // The clipboard has to be open to be emptied, and is closed again before the editor is asked
    // about it.
    WinEmptyClipbrd(hab);
    WinCloseClipbrd(hab);
    EXPECT_FALSE(editor->canPaste());
}

// Positions past 65535 would look equal to small ones if they were compared on 16 bits.
TEST_F(MultiLineEditTest, HasSelectionComparesFullPositionsInALongText) {
    setText(std::string(70000, 'x'));
    // 5 and 65541 differ by exactly 65536, so their low 16 bits are equal, as are those of 65536
    // and 0, where the cursor also lies before the anchor. The pair at 40000 is an empty selection
    // at a high position, and the last pair selects the single final character.
    const struct {
        IPT anchor, cursor;
        bool selected;
    } cases[] = {{5, 65541, true}, {40000, 40000, false}, {65536, 0, true}, {69999, 70000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor) + " to " + std::to_string(c.cursor));
        editor->setSelection(c.anchor, c.cursor);
        EXPECT_EQ(editor->hasSelection(), c.selected);
        EXPECT_EQ(editor->canCopy(), c.selected);
    }
}

// ---- Lines -----------------------------------------------------------------------------------

TEST_F(MultiLineEditTest, GetLineCopiesTheLineWithoutItsEndIntoTheBufferItFits) {
    setText("abc\r\nsecond\nabc");
    // The size counts the terminating zero, so 3 bytes hold "ab" and 1 byte holds the empty text,
    // and both still answer true. With 5 bytes "abc" and its CR would fit, yet the CR must not
    // show. A size of 0 or a line past the last answers false and leaves the buffer alone.
    const struct {
        const char* what;
        LONG line;
        LONG size;
        bool answer;
        const char* text;  // what the buffer holds afterwards
    } cases[] = {
        {"a line ended by CR LF", 0, 16, true, "abc"},
        {"a line ended by a lone LF", 1, 16, true, "second"},
        {"the last line, without an end", 2, 16, true, "abc"},
        {"a buffer of 3 bytes", 0, 3, true, "ab"},
        {"a buffer that holds the line and its CR only", 0, 5, true, "abc"},
        {"a buffer of one byte", 0, 1, true, ""},
        {"a buffer of no bytes", 0, 0, false, "untouched"},
        {"a line the editor does not have", 3, 16, false, "untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char buffer[32] = "untouched";
        // "untouched" and its zero fill bytes 0 to 9; the rest become markers that show a write
        // past the given size.
        std::memset(buffer + 10, '#', sizeof buffer - 10);
        // getLine takes the size before the line number, the reverse of the table's columns.
        EXPECT_EQ(editor->getLine(buffer, c.size, c.line), c.answer);
        EXPECT_STREQ(buffer, c.text);
        // For a size of 16 this is byte 16, the first past the buffer. For sizes below 10 it is
        // byte 10, the first marker, since the bytes before it hold the initial text.
        EXPECT_EQ(buffer[std::max<LONG>(c.size, 10)], '#') << "nothing written past the buffer";
    }
}

// Only LF ends a line, so a lone CR is the line's own text and what is exported of a line can
// end in more than one line-end character: two are cut, and no more.
TEST_F(MultiLineEditTest, GetLineCutsTwoLineEndCharactersFromTheEndAndNoMore) {
    // The last line has no LF, so its three CRs all count as its text: two are cut and one remains
    // in the answer.
    setText("two\r\r\r\nthree\r\r\r");
    char buffer[16] = {};
    EXPECT_TRUE(editor->getLine(buffer, sizeof buffer, 0));
    EXPECT_STREQ(buffer, "two") << "a line whose text ends in two CRs";
    EXPECT_TRUE(editor->getLine(buffer, sizeof buffer, 1));
    EXPECT_STREQ(buffer, "three\r") << "the last line, ending in three CRs";
}

// ---- Notifications ---------------------------------------------------------------------------

TEST_F(MultiLineEditTest, TheOwnerHearsOfTypingAndClipboardWorkOnceTheEditorHasActed) {
    setText("abc");
    editor->setSelection(0, 1);
    // Setting the text and the selection may already have been reported; the list compared below
    // must start with the cut.
    owner->heard.clear();
    MessageSpy spy;
    // One spy watches both windows, so the record shows how the editor's messages and the owner's
    // notifications interleave.
    spy.watch(editor->handle());
    spy.watch(owner->handle());
    for (ULONG msg : {WM_CHAR, MLM_CUT, MLM_COPY, MLM_PASTE, WM_CONTROL}) spy.watchMessage(msg);

    // The text goes from "abc" to "bc" by the cut, to "xbc" by the typing, and to "xbxc" when the
    // copied "x" is pasted at position 2.
    editor->cutSelection();
    user->type("x");
    // Lets the typed key be handled before the selection moves; otherwise the "x" could land
    // elsewhere.
    user->runUntilIdle();
    editor->setSelection(0, 1);
    menuCommand(command::copy);
    editor->setSelection(2, 2);
    editor->pasteClipboard();

    const HWND mle = editor->handle(), parent = owner->handle();
    // Describes a notification sent to the owner, with the identifier in the low half of the first
    // parameter and the code in the high half.
    auto control = [&](USHORT code) {
        return Expected{parent, WM_CONTROL, Expected::Sent | Expected::Param1,
                        MPFROM2SHORT(editorId, code)};
    };
    // An action that alters the text yields MLN_CHANGE first and the notification for the action
    // after it; copying alters nothing and yields just its own.
    EXPECT_TRUE(spy.matches({
        {mle, MLM_CUT, Expected::Sent},
        control(MLN_CHANGE),
        control(mleNotification::cut),
        {mle, WM_CHAR},
        control(MLN_CHANGE),
        control(mleNotification::character),
        {mle, WM_CHAR},  // the key's release, which the editor leaves to its owner
        {parent, WM_CHAR, Expected::DefProc},
        control(mleNotification::character),
        {mle, MLM_COPY, Expected::Sent},
        control(mleNotification::copy),
        {mle, MLM_PASTE, Expected::Sent},
        control(MLN_CHANGE),
        control(mleNotification::paste),
    }));
    // The text is already the new one at MLN_CHANGE. The character code appears twice for one
    // typed key, once for the press and once for the release.
    EXPECT_EQ(owner->heard, (std::vector<Heard>{{MLN_CHANGE, "bc"},
                                                {mleNotification::cut, "bc"},
                                                {MLN_CHANGE, "xbc"},
                                                {mleNotification::character, "xbc"},
                                                {mleNotification::character, "xbc"},
                                                {mleNotification::copy, "xbc"},
                                                {MLN_CHANGE, "xbxc"},
                                                {mleNotification::paste, "xbxc"}}));
}

TEST_F(MultiLineEditTest, TheOwnerHearsOfTheMouseOnceTheEditorHasActed) {
    setText("one two three");
    // Created after the text is set, so the change that causes is not in the recorded sequence.
    MessageSpy spy;
    spy.watch(editor->handle());
    spy.watch(owner->handle());
    for (ULONG msg : {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1DBLCLK, WM_BEGINSELECT, WM_ENDSELECT,
                      WM_CONTROL}) {
        spy.watchMessage(msg);
    }
    RECTL rect{};
    WinQueryWindowRect(editor->handle(), &rect);
    // Window coordinates grow upwards from the bottom left corner, so 8 below the top edge falls
    // in the first line of text.
    const LONG row = rect.yTop - 8;
    user->drag(editor->handle(), {2, row}, {40, row});
    user->doubleClick(editor->handle(), 70, row);
    user->runUntilIdle();

    const HWND mle = editor->handle(), parent = owner->handle();
    auto control = [&](USHORT code) {
        return Expected{parent, WM_CONTROL, Expected::Sent | Expected::Param1,
                        MPFROM2SHORT(editorId, code)};
    };
    // Each mouse message is followed by its notification before the next one arrives. The second
    // press of the double click comes as WM_BUTTON1DBLCLK in place of a button-down.
    EXPECT_TRUE(spy.matches({
        {mle, WM_BUTTON1DOWN},
        control(mleNotification::buttonDown),
        {mle, WM_BEGINSELECT},
        control(mleNotification::beginSelect),
        {mle, WM_BUTTON1UP},
        control(mleNotification::buttonUp),
        {mle, WM_ENDSELECT},
        control(mleNotification::endSelect),
        // The double click.
        {mle, WM_BUTTON1DOWN},
        control(mleNotification::buttonDown),
        {mle, WM_BUTTON1UP},
        control(mleNotification::buttonUp),
        {mle, WM_BUTTON1DBLCLK},
        control(mleNotification::doubleClick),
        {mle, WM_BUTTON1UP},
        control(mleNotification::buttonUp),
    }));
    EXPECT_TRUE(editor->hasSelection()) << "the double click selected a word";
}

// ---- Font choice -----------------------------------------------------------------------------

// The presentation spaces open on a window, found by trying every handle a test run can have
// given out.
int presentationSpacesOf(HWND window) {
    using pm::base::HandleKind;
    using pm::base::HandleLayout;
    // Spaces in slots from 256 on would be missed, so this must stay above the number of slots a
    // run takes up.
    constexpr ULONG slotsInUse = 256;
    int count = 0;
    for (ULONG slot = 0; slot < slotsInUse; ++slot) {
        // The same slot gives a different handle for each generation, so all of them are tried.
        for (ULONG generation = 0; generation < HandleLayout::kGenerations; ++generation) {
            const HPS hps = HandleLayout::make(HandleKind::PresentationSpace, generation, slot);
            count += pm::gpi::windowOfPS(hps) == window;
        }
    }
    return count;
}

// The dialog runs its own loop inside the call that opens it, so these helpers only queue steps;
// they must be called before the dialog is opened, in the order the user would act.
class FontChoiceTest : public MultiLineEditTest {
  protected:
    // Looks the dialog up when a step runs, because it does not exist yet when the step is queued.
    HWND dialogItem(USHORT id) { return WinWindowFromID(driver.activeDialog(), id); }

    // As a user picks from a list: a click into it, then Home and down to the item.
    void choose(USHORT list, const char* item) {
        // The click is a step of its own so that the list has the focus before keys are typed. The
        // item's text is kept as a pointer and must outlive the queued steps, as a string literal
        // does.
        user->whenIdle([this, list] {
            RECTL rect{};
            WinQueryWindowRect(dialogItem(list), &rect);
            user->click(dialogItem(list), rect.xRight / 3, rect.yTop / 2);
        });
        user->whenIdle([this, list, item] {
            // A failed search gives a negative value once the result is read as a signed SHORT.
            // The assertion then leaves this step alone; the later steps still run and end the
            // dialog.
            const auto index =
                SHORT(SHORT1FROMMR(WinSendMsg(dialogItem(list), LM_SEARCHSTRING,
                                              MPFROM2SHORT(0, USHORT(LIT_FIRST)), MPFROMP(item))));
            ASSERT_GE(index, 0) << item << " is not offered";
            user->key(VK_HOME);
            // Home goes to item 0, so an item at index 3 takes three presses of Down, whichever
            // item the click hit.
            for (SHORT i = 0; i < index; ++i) user->key(VK_DOWN);
        });
    }
    void typeSize(const char* size) {
        user->whenIdle([this] { user->click(dialogItem(FontDialog::kSizeField), 3, 3); });
        user->whenIdle([this, size] {
            user->key(VK_END);
            // Six Backspaces from the end empty a field of up to six characters, more than the
            // starting "10" needs.
            for (int i = 0; i < 6; ++i) user->key(VK_BACKSPACE);
            user->type(size);
        });
    }
    // The structure starts zeroed, so a failed query returns zeros. EXPECT is used because ASSERT
    // cannot leave a function that returns a value.
    FATTRS editorFont() {
        FATTRS font{};
        EXPECT_TRUE(editor->queryFont(font));
        return font;
    }

    DialogDriver driver;
};

TEST_F(FontChoiceTest, TheUsersChoiceBecomesTheEditorsFont) {
    std::string startSize;
    int spacesWhileShown = 0;
    // Queued before the choices, so it sees the size the dialog opened with. Capturing by
    // reference works because the steps run inside chooseFont, while these locals still exist.
    user->whenIdle([&] {
        startSize = driver.controlText(driver.activeDialog(), FontDialog::kSizeField);
        spacesWhileShown = presentationSpacesOf(editor->handle());
    });
    choose(FontDialog::kFamilyList, "DejaVu Sans Mono");
    typeSize("20");
    user->whenIdle([&] { driver.press(driver.activeDialog(), USHORT(DID_OK)); });

    // Returns once the queued OK has ended the dialog, so the checks below see the final state.
    EXPECT_TRUE(editor->chooseFont());
    EXPECT_EQ(startSize, "10") << "the dialog starts at the editor's size";
    EXPECT_EQ(spacesWhileShown, 1) << "the dialog is given the editor's screen space";
    EXPECT_EQ(presentationSpacesOf(editor->handle()), 0) << "and it is released";
    const FATTRS chosen = editorFont();
    EXPECT_EQ(pm::gpi::FontAttributes::faceName(chosen), "DejaVu Sans Mono");
    EXPECT_EQ(pm::gpi::FontAttributes::pointSize(chosen), 20);
}

TEST_F(FontChoiceTest, CancelLeavesTheFontAndReleasesTheScreenSpace) {
    const FATTRS before = editorFont();
    // Family and size are both changed before Cancel, so an unchanged font shows that the choice
    // was really dropped.
    choose(FontDialog::kFamilyList, "DejaVu Serif");
    typeSize("30");
    user->whenIdle([&] { driver.press(driver.activeDialog(), USHORT(DID_CANCEL)); });
    EXPECT_FALSE(editor->chooseFont());
    const FATTRS after = editorFont();
    // Compares the whole structure, so a change in a field other than face or size would be
    // noticed too.
    EXPECT_EQ(std::memcmp(&after, &before, sizeof(FATTRS)), 0);
    EXPECT_EQ(presentationSpacesOf(editor->handle()), 0);

    // The utility alone, on attributes of the caller's own: untouched when cancelled.
    FATTRS mine = pm::gpi::FontAttributes::forFace("Courier", 12, 0);
    const FATTRS original = mine;
    // The earlier Cancel step is used up, so this second dialog needs its own.
    user->whenIdle([&] { driver.press(driver.activeDialog(), USHORT(DID_CANCEL)); });
    EXPECT_FALSE(fontDialog(editor->handle(), mine));
    EXPECT_EQ(std::memcmp(&mine, &original, sizeof(FATTRS)), 0);
    EXPECT_EQ(presentationSpacesOf(editor->handle()), 0);
}

}  // namespace
}  // namespace quorvane::testing
