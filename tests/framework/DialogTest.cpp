// Dialog objects run from templates: modal and modeless runs, OK, Cancel and closing, the
// transfer between the controls and the caller's record, the place over the parent and the way
// scroll bar messages go.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>

#include "framework/Dialog.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/pmframe.h"
#include "pm/pmmenu.h"
#include "pm/testing/DialogDriver.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

using pm::display::ModAlt;
using pm::testing::DialogDriver;

constexpr ULONG testDialogId = 700;
constexpr ULONG oversizedDialogId = 701;
constexpr USHORT entryId = 100;
constexpr USHORT vertScrollId = 200;
constexpr USHORT horzScrollId = 201;

// The expected places near the screen edges are worked out from these two, so they have to match
// the display the tests run on.
constexpr LONG screenWidth = 1024;
constexpr LONG screenHeight = 768;

// Adds both templates to the shared registry under the program's module, where dialogs look them
// up by identifier. It runs once, before the first test of the suite.
void registerTestDialogs() {
    constexpr ULONG tabStop = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
    constexpr ULONG style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS;
    constexpr ULONG frame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    auto& resources = pm::core::ResourceRegistry::instance();
    resources.add(
        Application::programModule, testDialogId,
        pm::DialogTemplate{
            "Test",
            style,
            frame,
            20,
            20,
            160,
            100,
            {{WC_ENTRYFIELD, "", ES_LEFT | ES_MARGIN | tabStop, 10, 80, 100, 8, entryId},
             {WC_SCROLLBAR, "", SBS_VERT | tabStop, 140, 30, 10, 60, vertScrollId},
             {WC_SCROLLBAR, "", SBS_HORZ | tabStop, 10, 30, 100, 10, horzScrollId},
             {WC_BUTTON, "~Ok", BS_PUSHBUTTON | BS_DEFAULT | tabStop, 6, 4, 40, 14, USHORT(DID_OK)},
             {WC_BUTTON, "~Cancel", BS_PUSHBUTTON | tabStop, 49, 4, 40, 14, USHORT(DID_CANCEL)}}});
    // No controls are needed, since this dialog serves only to be larger than the screen in both
    // directions.
    resources.add(Application::programModule, oversizedDialogId,
                  pm::DialogTemplate{"Oversized", style, frame, 0, 0, 2000, 2000, {}});
}

// The record a caller keeps for the dialog: the entry field's text.
struct TextRecord {
    // Room for 15 characters and the closing null. The same size limits what is read from the
    // field and is what the field's transfer answers.
    char text[16];
};

// The object of the dialog's entry field, which moves its text to and from the record. It keeps
// no journal: the field's own notifications would crowd the dialog's.
class EntryObject : public TestWindow {
  public:
    explicit EntryObject(WindowObject* parent) : TestWindow(parent, entryId, nullptr) {
        // Has the field take part when the dialog transfers its data; the tests see the result in
        // the record's text.
        setFlag(transferEnabled, true);
    }
    // Every direction other than transferToControls reads the control. The answer is the 16 bytes
    // the field takes up in the record, whichever way the data went.
    ULONG transfer(BYTE* position, ULONG direction) override {
        char* text = reinterpret_cast<char*>(position);
        if (direction == transferToControls) {
            WinSetWindowText(handle(), text);
        } else {
            // The size passed includes the closing null, so a longer entry is cut to 15 characters
            // and cannot run past the record.
            WinQueryWindowText(handle(), sizeof(TextRecord::text), text);
        }
        return sizeof(TextRecord::text);
    }
};

// The object of a scroll bar, which takes the line-down command itself.
class ScrollBarObject : public TestWindow {
  public:
    // The journal is kept here as well as handed to the base, because lineDown writes its own line
    // with the prefix "bar" and the identifier.
    ScrollBarObject(WindowObject* parent, USHORT id, Journal* journal)
        : TestWindow(parent, id, journal), journal_(journal) {}
    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    // The first parameter of a scroll message carries the bar's identifier. The message ends here:
    // the dialog's journal gets no line for it.
    void lineDown(Message& message) {
        journal_->push_back("bar " + std::to_string(SHORT1FROMMP(message.param1)) + ": line down");
    }
    Journal* journal_;
};

// Only line-down is entered, so any other command from the bar, such as the closing SB_ENDSCROLL,
// finds no handler here and goes to the default.
constinit const DispatchTable::Entry ScrollBarObject::dispatchEntries[] = {
    handler<&ScrollBarObject::lineDown>(notificationIndex(SB_LINEDOWN)),
};
// Messages without an entry here are looked up in the Window table it is chained to. With
// constinit the compiler rejects a table that would need setting up at run time, so it is ready
// before any other initialiser could use it.
constinit DispatchTable ScrollBarObject::classDispatchTable{&Window::classDispatchTable,
                                                            ScrollBarObject::dispatchEntries};

// A dialog that answers canClose as told, writes what it does into a journal, and, given a
// record, transfers it through its entry field.
class TestDialog : public Dialog {
  public:
    // Without a record there is neither a buffer nor an entry object, yet transferData is still
    // called and noted, so "transfer 2" appears in journals of dialogs that move no data.
    TestDialog(WindowObject* parent, Journal* journal, ULONG id = testDialogId,
               TextRecord* record = nullptr)
        : Dialog(parent, id), journal_(journal) {
        if (record == nullptr) return;
        setTransferBuffer(reinterpret_cast<BYTE*>(record));
        // The pointer is not kept: the new object joins its parent's children, and the dialog
        // frees it.
        new EntryObject(this);
    }
    // This note is how the tests tell when a dialog is freed and how often, so the journal has to
    // outlive every dialog that writes to it.
    ~TestDialog() override { note("freed"); }

    // The question is noted even when the answer is no. A refusal stops at agreesToClose and does
    // not reach the inherited check.
    bool canClose() override {
        note("canClose");
        return agreesToClose && Dialog::canClose();
    }
    // In the expected journals 2 is the way into the controls at set-up and 1 the way back into
    // the record on OK.
    void transferData(ULONG direction) override {
        note("transfer " + std::to_string(direction));
        Dialog::transferData(direction);
    }
    // The inherited set-up runs first, so the transfer into the controls is noted before the
    // window goes. Nothing may follow the destroy, since the object can be gone with its window.
    void setupWindow() override {
        Dialog::setupWindow();
        if (closesInSetUp) WinDestroyWindow(handle());
    }

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

    bool agreesToClose = true;
    bool closesInSetUp = false;

  private:
    static const DispatchTable::Entry dispatchEntries[];
    // The first parameter holds the bar's identifier, and the upper half of the second the scroll
    // command; the lower half is the slider position, which is not noted.
    void scrollByIdentifier(Message& message) {
        note("scroll " + std::to_string(SHORT1FROMMP(message.param1)) + " command " +
             std::to_string(SHORT2FROMMP(message.param2)));
    }
    void note(const std::string& what) { journal_->push_back("dialog:" + what); }

    Journal* journal_;
};

// Only the horizontal bar is entered by identifier. The vertical one has an object of its own in
// the scroll bar test.
constinit const DispatchTable::Entry TestDialog::dispatchEntries[] = {
    handler<&TestDialog::scrollByIdentifier>(childIndex(horzScrollId)),
};
constinit DispatchTable TestDialog::classDispatchTable{&Dialog::classDispatchTable,
                                                       TestDialog::dispatchEntries};

// Maps the window's own origin to the desktop. This differs from positionOf for a child window,
// whose position is counted from its parent's corner.
POINTL screenCorner(HWND hwnd) {
    POINTL corner{0, 0};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &corner, 1);
    return corner;
}

SWP positionOf(HWND hwnd) {
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    return position;
}

class DialogTest : public FrameworkTest {
  protected:
    static void SetUpTestSuite() { registerTestDialogs(); }

    HWND mainHandle() const { return app->main()->handle(); }

    // The size a dialog of the test template comes up with.
    SIZEL dialogSize(ULONG id = testDialogId) {
        // Measured on a real window, because the template's size is in dialog units and the frame
        // adds to it. The journal is cleared afterwards so that this trial dialog leaves no trace
        // in what a test compares.
        auto* dialog = new TestDialog(nullptr, &journal, id);
        EXPECT_EQ(app->makeWindow(dialog), dialog);
        SWP position = positionOf(dialog->handle());
        dialog->closeWindow();
        journal.clear();
        return {position.cx, position.cy};
    }

    // Runs the dialog modally through the application; the step acts on the dialog's window.
    ULONG runWith(TestDialog* dialog, const std::function<void(HWND)>& step) {
        // The step is queued first because execDialog returns only once the dialog has ended. The
        // window does not exist yet at this point, so its handle is asked for when the step runs.
        user->whenIdle([=] { step(dialog->handle()); });
        return app->execDialog(dialog);
    }

    // Opens the dialog's system menu with a click on its icon and, once it shows, clicks its
    // Close item.
    void pickClose(HWND dialog) {
        HWND systemMenu = WinWindowFromID(dialog, FID_SYSMENU);
        clickItem(systemMenu, SC_SYSMENU);
        // The click has to be worked off before the submenu shows, so the second click waits for
        // the next idle moment instead of following directly.
        user->whenIdle([=, this] {
            MENUITEM item{};
            // Fills in the item, whose hwndSubMenu is the window of the opened menu; the Close
            // item has to be clicked there and not in the system menu's icon.
            WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), &item);
            ASSERT_TRUE(WinIsWindowVisible(item.hwndSubMenu));
            clickItem(item.hwndSubMenu, SC_CLOSE);
        });
    }

    // Clicks the middle of the item's rectangle, which the menu gives in its own coordinates. An
    // item from 10 to 50 across is clicked at x 30.
    void clickItem(HWND menu, USHORT id) {
        RECTL rect{0, 0, 0, 0};
        WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), &rect);
        user->click(menu, (rect.xLeft + rect.xRight) / 2, (rect.yBottom + rect.yTop) / 2);
    }

    Journal journal;
    DialogDriver driver;
};

// ---- Modal runs ------------------------------------------------------------------------------

TEST_F(DialogTest, OkTakesTheControlsIntoTheRecordAndAnswersOk) {
    TextRecord record{"before"};
    auto* dialog = new TestDialog(app->main(), &journal, testDialogId, &record);
    ULONG result = runWith(dialog, [&](HWND shown) {
        EXPECT_TRUE(dialog->isModal());
        // The record's text is already in the field when the dialog first falls idle, so the
        // transfer happened during set-up.
        EXPECT_EQ(driver.controlText(shown, entryId), "before");
        EXPECT_EQ(WinQueryWindow(shown, QW_PARENT), HWND_DESKTOP);
        EXPECT_EQ(WinQueryWindow(shown, QW_OWNER), mainHandle());
        EXPECT_FALSE(WinIsWindowEnabled(mainHandle())) << "the owner waits for the answer";
        EXPECT_EQ(creatingObject(), nullptr) << "the dialog is taken over by its window";
        driver.setControlText(shown, entryId, "after");
        driver.press(shown, USHORT(DID_OK));
    });
    EXPECT_EQ(result, DID_OK);
    EXPECT_TRUE(app->madeObjectFreed()) << "the caller must not free it";
    EXPECT_STREQ(record.text, "after");
    // canClose comes before the transfer back, which is why a refusal can leave the record
    // untouched. The object is freed before execDialog returns.
    EXPECT_EQ(journal, (Journal{"dialog:transfer 2", "dialog:canClose", "dialog:transfer 1",
                                "dialog:freed"}));
    EXPECT_TRUE(WinIsWindowEnabled(mainHandle()));
}

TEST_F(DialogTest, CancelEscapeAndClosingAnswerCancelAndLeaveTheRecordAlone) {
    struct Way {
        const char* what;
        std::function<void(HWND)> act;
        // Cancel and Escape end the dialog without asking; the two ways through the system menu
        // ask canClose first, though the answer is the same.
        bool asksCanClose;
    };
    const Way ways[] = {
        {"Cancel button", [&](HWND shown) { driver.press(shown, USHORT(DID_CANCEL)); }, false},
        {"Escape", [&](HWND) { user->key(VK_ESC); }, false},
        {"Alt+F4 from the system menu", [&](HWND) { user->key(VK_F4, ModAlt); }, true},
        {"Close picked from the system menu", [&](HWND shown) { pickClose(shown); }, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        journal.clear();
        TextRecord record{"before"};
        auto* dialog = new TestDialog(app->main(), &journal, testDialogId, &record);
        ULONG result = runWith(dialog, [&](HWND shown) {
            // The field has to differ from the record, or a wrong transfer back would go
            // unnoticed.
            driver.setControlText(shown, entryId, "typed");
            way.act(shown);
        });
        EXPECT_EQ(result, DID_CANCEL);
        EXPECT_STREQ(record.text, "before");
        Journal expected{"dialog:transfer 2"};
        if (way.asksCanClose) expected.push_back("dialog:canClose");
        expected.push_back("dialog:freed");
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(DialogTest, OkWhileCanCloseRefusesKeepsTheDialogOpenAndTheRecordUnchanged) {
    TextRecord record{"before"};
    auto* dialog = new TestDialog(app->main(), &journal, testDialogId, &record);
    dialog->agreesToClose = false;
    HWND shown = 0;
    user->whenIdle([&] {
        shown = dialog->handle();
        driver.setControlText(shown, entryId, "after");
        driver.press(shown, USHORT(DID_OK));
    });
    // The refused OK leaves the dialog running, so it falls idle again and this second step gets
    // its turn within the same execDialog call.
    user->whenIdle([&] {
        EXPECT_TRUE(WinIsWindowVisible(shown));
        EXPECT_STREQ(record.text, "before");
        EXPECT_EQ(journal, (Journal{"dialog:transfer 2", "dialog:canClose"}));
        dialog->agreesToClose = true;
        driver.press(shown, USHORT(DID_OK));
    });
    EXPECT_EQ(app->execDialog(dialog), DID_OK);
    // Had the first OK ended the dialog, the second step would still be waiting here.
    EXPECT_FALSE(user->hasPendingSteps());
    EXPECT_STREQ(record.text, "after");
}

// The dialog's controls never got windows either, and go with it.
TEST_F(DialogTest, MissingTemplateAnswersErrorAndLeavesTheObjectToItsMaker) {
    // The failure is reported in a message box that waits for an answer, so the answer is queued
    // before the dialog is run. No template is registered under 4711.
    user->whenIdle([&] { driver.press(driver.activeDialog(), MBID_YES); });
    auto* dialog = new TestDialog(app->main(), &journal, 4711);
    new TestWindow(dialog, "control", &journal);
    EXPECT_EQ(app->execDialog(dialog), DID_ERROR);
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    EXPECT_EQ(app->exitCode(), 300);
    EXPECT_FALSE(app->madeObjectFreed());
    EXPECT_EQ(dialog->handle(), 0u);
    // The failed dialog must not stay noted as the object being created, or the next window made
    // could be taken for its own.
    EXPECT_EQ(creatingObject(), nullptr);
    EXPECT_TRUE(journal.empty());
    delete dialog;
    // The dialog comes first because its destructor's body runs before the base class destructor,
    // which frees the children.
    EXPECT_EQ(journal, (Journal{"dialog:freed", "control:freed"}));
}

// A caller done with the dialog once it has its answer: one that got no window goes with its
// controls, one whose window came is freed by it and only once.
TEST_F(DialogTest, ExecDialogOrFreeLeavesTheCallerNothingToFree) {
    user->whenIdle([&] { driver.press(driver.activeDialog(), MBID_YES); });
    auto* unmade = new TestDialog(app->main(), &journal, 4711);
    new TestWindow(unmade, "control", &journal);
    EXPECT_EQ(execDialogOrFree(unmade), DID_ERROR);
    EXPECT_EQ(journal, (Journal{"dialog:freed", "control:freed"}));

    journal.clear();
    auto* closing = new TestDialog(app->main(), &journal);
    // This dialog gives the same DID_ERROR as the one without a template, but its window has
    // already freed it. The single "dialog:freed" shows that it is not deleted a second time.
    closing->closesInSetUp = true;
    EXPECT_EQ(execDialogOrFree(closing), DID_ERROR);
    EXPECT_EQ(journal, (Journal{"dialog:transfer 2", "dialog:freed"}));

    journal.clear();
    auto* answered = new TestDialog(app->main(), &journal);
    user->whenIdle([&] { driver.press(answered->handle(), USHORT(DID_OK)); });
    EXPECT_EQ(execDialogOrFree(answered), DID_OK);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "dialog:freed"), 1);
}

// A control that no memory can be found for, as when the store is exhausted.
class UnallocatableControl : public TestWindow {
  public:
    explicit UnallocatableControl(WindowObject* parent) : TestWindow(parent, "unallocatable") {}
    // A new expression whose non-throwing operator new gives null skips the constructor and yields
    // null. Declaring this form in the class hides the global ones, so a plain new of this class
    // does not compile.
    static void* operator new(std::size_t, const std::nothrow_t&) noexcept { return nullptr; }
    static void operator delete(void* memory) { ::operator delete(memory); }
};

// A dialog whose second control cannot be allocated.
class DialogShortOfMemory : public TestDialog {
  public:
    // Neither call throws, so the constructor runs to its end with one control made and one
    // lacking. It is left to makeObject to notice this and free the dialog.
    explicit DialogShortOfMemory(Journal* journal) : TestDialog(nullptr, journal) {
        makeControl<TestWindow>("made", journal);
        makeControl<UnallocatableControl>();
    }
};

TEST_F(DialogTest, DialogLackingAControlIsFreedWithTheControlsItHadAndNotHandedOut) {
    EXPECT_EQ(makeObject<DialogShortOfMemory>(&journal), nullptr);
    EXPECT_EQ(journal, (Journal{"dialog:freed", "made:freed"}));
    // The counterpart: a dialog with nothing lacking is handed out by the same function, and then
    // belongs to the caller, who deletes it.
    auto* whole = makeObject<TestDialog>(nullptr, &journal);
    ASSERT_NE(whole, nullptr);
    delete whole;
}

// The platform answers DID_ERROR for these too, but each made a window, which freed the dialog as
// it went: there is no creation error to report and nothing left for the caller to free.
TEST_F(DialogTest, DialogWhoseWindowIsDestroyedBeforeItsAnswerIsFreedAndNotReported) {
    // Answers a mistaken report, so that it shows as a failure and not as a hang. Unused, it
    // waits harmlessly behind the next case's steps.
    auto answerReport = [&] { driver.press(driver.activeDialog(), MBID_YES); };
    struct Way {
        const char* what;
        bool inSetUp;
    };
    for (const Way& way : {Way{"destroyed from outside while it runs", false},
                           Way{"destroyed in its own set-up", true}}) {
        SCOPED_TRACE(way.what);
        journal.clear();
        auto* dialog = new TestDialog(app->main(), &journal);
        dialog->closesInSetUp = way.inSetUp;
        // In the set-up case the dialog destroys its own window, so no step is queued that would
        // later reach for a freed object.
        if (!way.inSetUp) user->whenIdle([&] { WinDestroyWindow(dialog->handle()); });
        user->whenIdle(answerReport);
        EXPECT_EQ(app->execDialog(dialog), DID_ERROR);
        EXPECT_TRUE(app->madeObjectFreed());
        // Destroying the window is not closing it: canClose is not asked and nothing is
        // transferred back.
        EXPECT_EQ(journal, (Journal{"dialog:transfer 2", "dialog:freed"}));
        EXPECT_TRUE(WinIsWindowEnabled(mainHandle()));
        EXPECT_EQ(app->main()->childCount(), 0);
    }
    EXPECT_TRUE(driver.messageBoxes().empty());
    EXPECT_EQ(app->exitCode(), 0);
}

// ---- Modeless runs ---------------------------------------------------------------------------

TEST_F(DialogTest, ModelessDialogIsAChildOfItsParentAndEndsByCloseWindowOkOrCancel) {
    struct Way {
        const char* what;
        std::function<void(TestDialog*)> act;
    };
    const Way ways[] = {
        {"closeWindow", [](TestDialog* dialog) { dialog->closeWindow(); }},
        {"OK", [&](TestDialog* dialog) { driver.press(dialog->handle(), USHORT(DID_OK)); }},
        {"Cancel", [&](TestDialog* dialog) { driver.press(dialog->handle(), USHORT(DID_CANCEL)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        auto* dialog = new TestDialog(app->main(), &journal);
        ASSERT_EQ(app->makeWindow(dialog), dialog);
        HWND hwnd = dialog->handle();
        ASSERT_NE(hwnd, 0u);
        EXPECT_FALSE(dialog->isModal());
        EXPECT_EQ(objectOf(hwnd), dialog);
        EXPECT_EQ(creatingObject(), nullptr);
        EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT), mainHandle());
        EXPECT_TRUE(WinIsWindowVisible(hwnd));
        EXPECT_TRUE(WinIsWindowEnabled(mainHandle())) << "the caller carries on";
        // The entry field tells the dialog it loses the focus while it is destroyed, after
        // the dialog's own WM_DESTROY.
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, entryId));
        // Drops the set-up's entry. Only the last line is compared below, since the three ways of
        // ending need not note the same things before the dialog is freed.
        journal.clear();
        way.act(dialog);
        user->runUntilIdle();
        EXPECT_FALSE(WinIsWindow(hab, hwnd));
        EXPECT_EQ(journal.back(), "dialog:freed");
        EXPECT_EQ(app->main()->childCount(), 0);
    }
}

TEST_F(DialogTest, ModelessDialogWithoutATemplateIsReportedByTheApplication) {
    user->whenIdle([&] { driver.press(driver.activeDialog(), MBID_YES); });
    // The dialog can live on the stack here because its window is never made, so nothing but the
    // end of the test frees it.
    TestDialog dialog(app->main(), &journal, 4711);
    EXPECT_EQ(app->makeWindow(&dialog), nullptr);
    EXPECT_EQ(dialog.handle(), 0u);
    EXPECT_EQ(app->exitCode(), 300);
    EXPECT_EQ(creatingObject(), nullptr);
}

// ---- Placement -------------------------------------------------------------------------------

TEST_F(DialogTest, ModelessDialogIsCentredOverItsParentAndKeptOnTheScreen) {
    const SIZEL size = dialogSize();
    // The first case makes its parent 101 lower than the dialog, which needs a dialog higher than
    // that.
    ASSERT_GT(size.cy, 101);
    struct Case {
        const char* what;
        RECTL parent;  // x, y, cx, cy on the screen
        POINTL expected;
        bool insideAnother = false;  // the parent is a child window, as a document window is
    };
    // The dialog starts at the parent's corner plus half the difference in size: 101 / 2 gives 50
    // and -101 / 2 gives -50, so 200, 300 becomes 250, 250. Near the right edge the centre of the
    // parent is at 924 + 150 = 1074, beyond the screen's 1024, so the dialog is pushed back until
    // its right side meets the edge. A start of -300 is raised to 0.
    const Case cases[] = {
        {"odd differences are halved toward zero",
         {200, 300, size.cx + 101, size.cy - 101},
         {200 + 50, 300 - 50}},
        {"near the right edge",
         {screenWidth - 100, 200, 300, size.cy + 20},
         {screenWidth - size.cx, 210}},
        {"inside another window near the right edge",
         {screenWidth - 150, 250, 300, size.cy + 30},
         {screenWidth - size.cx, 265},
         true},
        {"near the top edge",
         {100, screenHeight - 50, size.cx, 200},
         {100, screenHeight - size.cy}},
        {"partly off the left and bottom", {-300, -300, size.cx, size.cy}, {0, 0}},
    };
    // Where the enclosing window starts, seen from the parent, so that the parent's own position
    // differs from its place on the screen.
    constexpr POINTL enclosingOffset{70, 40};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWindow* enclosing = nullptr;
        POINTL origin{0, 0};
        // The enclosing window starts 70 left of and 40 below the parent's place on the screen.
        // For a parent at 874, 250 that is 804, 210, and the parent then sits at 70, 40 inside it.
        if (c.insideAnother) {
            enclosing = new TestWindow(nullptr, "enclosing", &journal);
            enclosing->creation().x = c.parent.xLeft - enclosingOffset.x;
            enclosing->creation().y = c.parent.yBottom - enclosingOffset.y;
            enclosing->creation().cx = 600;
            enclosing->creation().cy = 500;
            ASSERT_EQ(app->makeWindow(enclosing), enclosing);
            origin = {enclosing->creation().x, enclosing->creation().y};
        }
        auto* parent = new TestWindow(enclosing, "parent", &journal);
        // Creation coordinates count from the enclosing window, so its origin is taken off; for a
        // parent directly on the desktop the origin is 0, 0 and changes nothing.
        parent->creation().x = c.parent.xLeft - origin.x;
        parent->creation().y = c.parent.yBottom - origin.y;
        parent->creation().cx = c.parent.xRight;
        parent->creation().cy = c.parent.yTop;
        ASSERT_EQ(app->makeWindow(parent), parent);
        auto* dialog = new TestDialog(parent, &journal);
        ASSERT_EQ(app->makeWindow(dialog), dialog);
        POINTL corner = screenCorner(dialog->handle());
        EXPECT_EQ(corner.x, c.expected.x);
        EXPECT_EQ(corner.y, c.expected.y);
        // The same place again, now counted from the parent, as the dialog is its child. The first
        // case gives 50, -50, so part of the dialog lies outside the parent.
        SWP relative = positionOf(dialog->handle());
        EXPECT_EQ(relative.x, c.expected.x - c.parent.xLeft)
            << "placed in the parent's coordinates";
        EXPECT_EQ(relative.y, c.expected.y - c.parent.yBottom);
        // A child window is not itself the active one; showing the dialog activates the top-level
        // window around it.
        HWND topLevel = enclosing != nullptr ? enclosing->handle() : parent->handle();
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), topLevel);
        // Takes the parent and the dialog with it, so the next case starts with none of these
        // windows on the screen.
        WinDestroyWindow(topLevel);
    }
}

TEST_F(DialogTest, DialogWithoutParentIsCentredOnTheScreenAndOneLargerThanTheScreenAtItsCorner) {
    const SIZEL size = dialogSize();
    struct Case {
        const char* what;
        ULONG id;
        POINTL expected;
    };
    const Case cases[] = {
        {"centred", testDialogId, {(screenWidth - size.cx) / 2, (screenHeight - size.cy) / 2}},
        {"larger than the screen", oversizedDialogId, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* dialog = new TestDialog(nullptr, &journal, c.id);
        ASSERT_EQ(app->makeWindow(dialog), dialog);
        SWP position = positionOf(dialog->handle());
        EXPECT_EQ(position.x, c.expected.x);
        EXPECT_EQ(position.y, c.expected.y);
        dialog->closeWindow();
    }
    // Confirms that the corner case was a real one. For a width of 2000 pixels, centring would
    // give (1024 - 2000) / 2 = -488, which has to be raised to 0.
    ASSERT_GT(dialogSize(oversizedDialogId).cx, screenWidth);
}

TEST_F(DialogTest, ModalDialogIsCentredOverItsParentOnTheDesktopOrInsideItWhenItKeepsIt) {
    const SIZEL size = dialogSize();
    const SWP main = positionOf(mainHandle());
    // The main window lies directly on the desktop, so its position is already in screen
    // coordinates and can be compared with the dialog's corner in both cases.
    const POINTL expected{main.x + (main.cx - size.cx) / 2, main.y + (main.cy - size.cy) / 2};
    for (bool keepsParent : {false, true}) {
        SCOPED_TRACE(keepsParent ? "keeps its parent" : "on the desktop");
        auto* dialog = new TestDialog(app->main(), &journal);
        // Set before the run, because the parent is chosen when the window is made.
        dialog->setFlag(modalKeepsParent, keepsParent);
        ULONG result = runWith(dialog, [&](HWND shown) {
            EXPECT_EQ(WinQueryWindow(shown, QW_PARENT), keepsParent ? mainHandle() : HWND_DESKTOP);
            // Mapped to the screen because the dialog's own position would count from the main
            // window when it keeps its parent, and the two cases could not share one expected
            // place.
            POINTL corner = screenCorner(shown);
            EXPECT_EQ(corner.x, expected.x);
            EXPECT_EQ(corner.y, expected.y);
            driver.press(shown, USHORT(DID_CANCEL));
        });
        EXPECT_EQ(result, DID_CANCEL);
    }
}

// ---- Scroll bars -----------------------------------------------------------------------------

TEST_F(DialogTest, ScrollBarMessageReachesTheBarsObjectOrTheDialogByIdentifier) {
    auto* dialog = new TestDialog(nullptr, &journal);
    // Only the vertical bar gets an object. The horizontal one has none, so its messages can only
    // be answered by the dialog, through the identifier.
    new ScrollBarObject(dialog, vertScrollId, &journal);
    ASSERT_EQ(app->makeWindow(dialog), dialog);
    journal.clear();
    for (auto [id, key] : {std::pair{vertScrollId, VK_DOWN}, std::pair{horzScrollId, VK_RIGHT}}) {
        HWND bar = WinWindowFromID(dialog->handle(), id);
        ASSERT_NE(bar, 0u);
        // Puts the slider at 0 in a range of 0 to 10, so that a step down or to the right has
        // somewhere to go.
        WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 10));
        WinSetFocus(HWND_DESKTOP, bar);
        // The key goes to the bar because it has the focus. Right arrives at the dialog as command
        // 2, followed by 7 when the scrolling ends.
        user->key(key);
        user->runUntilIdle();
    }
    // Each key ends with SB_ENDSCROLL, which the bar's object does not take: it falls back to
    // the object's defaultNotification.
    EXPECT_EQ(journal, (Journal{"bar 200: line down", "?:defaultNotification",
                                "dialog:scroll 201 command 2", "dialog:scroll 201 command 7"}));
    dialog->closeWindow();
}

}  // namespace
}  // namespace quorvane::testing
