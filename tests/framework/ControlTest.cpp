// The common control base, static texts, check boxes and radio buttons: subclassing and the
// attributes read back, taking part in a dialog's transfer, the check operations and the way a
// click reaches the dialog.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "framework/BitmapButton.h"
#include "framework/CheckBox.h"
#include "framework/RadioButton.h"
#include "framework/StaticText.h"
#include "framework/WindowProcedure.h"
#include "tests/framework/ControlsFixture.h"

namespace quorvane::testing {
namespace {

constexpr ULONG controlsDialogId = 760;
constexpr USHORT textId = 10;
constexpr USHORT checkId = 11;
constexpr USHORT firstRadioId = 12;
constexpr USHORT secondRadioId = 13;
constexpr USHORT threeStateId = 14;
// This identifier has no item in the template: its button is made with a position of its own
// instead of being bound to an item.
constexpr USHORT pictureId = 15;

constexpr LONG textLimit = 8;

void registerControlsDialog() {
    constexpr ULONG stop = WS_VISIBLE | WS_TABSTOP;
    pm::DialogTemplate dialog;
    dialog.title = "Controls";
    dialog.style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS;
    dialog.frameFlags = FCF_TITLEBAR | FCF_DLGBORDER;
    dialog.cx = 160, dialog.cy = 100;
    // The two radio buttons form one group: the first starts it with WS_GROUP and the next item
    // with that style ends it. Checking one by a click therefore clears the other, and the
    // three-state box stays out of it.
    dialog.items = {
        {WC_STATIC, "", WS_VISIBLE | SS_TEXT | DT_LEFT, 5, 85, 100, 8, textId},
        {WC_BUTTON, "~Check", stop | BS_AUTOCHECKBOX, 5, 70, 80, 10, checkId},
        {WC_BUTTON, "~First", stop | WS_GROUP | BS_AUTORADIOBUTTON, 5, 55, 80, 10, firstRadioId},
        {WC_BUTTON, "~Second", stop | BS_AUTORADIOBUTTON, 5, 45, 80, 10, secondRadioId},
        {WC_BUTTON, "~Maybe", stop | WS_GROUP | BS_3STATE, 5, 30, 80, 10, threeStateId},
    };
    addTemplate(controlsDialogId, dialog);
}

// The controls' fields, one after the other as the dialog's children come.
#pragma pack(push, 1)
struct ControlsRecord {
    // The size counts the ending null, so at most 7 characters come back from the control. Packed,
    // the record is 8 + 3 x 2 = 14 bytes with no gaps between the fields.
    char text[textLimit];
    USHORT check;
    USHORT firstRadio;
    USHORT secondRadio;
};
#pragma pack(pop)

struct Place {
    LONG x, y, cx, cy;
    bool operator==(const Place&) const = default;
};

Place placeOf(const Window& window) {
    const WindowAttributes& a = window.attributes();
    return {a.x, a.y, a.cx, a.cy};
}

// Found by the test library through the type's namespace, so that a failed comparison prints the
// numbers and not raw bytes.
void PrintTo(const Place& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ", " << p.cx << " x " << p.cy << ")";
}

// A control of the platform's static class made with a position, as a filled rectangle so that
// its own painting shows.
class FilledRectangle : public Control {
  public:
    FilledRectangle(WindowObject* parent, ULONG identifier, Place place)
        : Control(parent, identifier, "rectangle", place.x, place.y, place.cx, place.cy) {
        addStyle(SS_FGNDRECT);
    }
    // Naming the platform's class and not one of the framework's is what makes the object take
    // over an existing kind of window, whose own procedure goes on painting it.
    PCSZ className() const override { return WC_STATIC; }
};

// A check box that notes when the button's own processing sees its click.
class NotingCheckBox : public CheckBox {
  public:
    NotingCheckBox(WindowObject* parent, ULONG identifier, Journal* journal)
        : CheckBox(parent, identifier), journal_(journal) {}
    // The entry is written before the base class gets the message, so whatever the base class sets
    // off afterwards stands later in the journal. Passing the message on is required, or the click
    // would end here.
    void defaultWindowProc(Message& message) override {
        if (message.msg == WM_CONTROL)
            journal_->push_back("default " + std::to_string(SHORT1FROMMP(message.param1)));
        CheckBox::defaultWindowProc(message);
    }

  private:
    Journal* journal_;
};

// The same observer for a radio button. It is a separate class because it must hand the message to
// the radio button's own processing and not to the plain check box's.
class NotingRadioButton : public RadioButton {
  public:
    NotingRadioButton(WindowObject* parent, ULONG identifier, Journal* journal)
        : RadioButton(parent, identifier), journal_(journal) {}
    void defaultWindowProc(Message& message) override {
        if (message.msg == WM_CONTROL)
            journal_->push_back("default " + std::to_string(SHORT1FROMMP(message.param1)));
        RadioButton::defaultWindowProc(message);
    }

  private:
    Journal* journal_;
};

// A dialog that notes the clicks of its check box and first radio button.
class ClickDialog : public Dialog {
  public:
    ClickDialog(WindowObject* parent, Journal* journal)
        : Dialog(parent, controlsDialogId), journal_(journal) {}
    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    // The low half of the first parameter is the identifier of the control and the high half its
    // notification code; both go into the journal so that a click delivered under the wrong
    // identifier shows.
    void clicked(Message& message) {
        journal_->push_back("dialog " + std::to_string(SHORT1FROMMP(message.param1)) + " code " +
                            std::to_string(SHORT2FROMMP(message.param1)));
    }
    Journal* journal_;
};

// Only the check box and the first radio button have entries. Both arrays are built at compile
// time, so no table depends on the order in which static objects are set up.
constinit const DispatchTable::Entry ClickDialog::dispatchEntries[] = {
    handler<&ClickDialog::clicked>(childIndex(checkId)),
    handler<&ClickDialog::clicked>(childIndex(firstRadioId)),
};
// Linking to the Dialog table keeps the dialog's standard handling for whatever has no entry here.
constinit DispatchTable ClickDialog::classDispatchTable{&Dialog::classDispatchTable,
                                                        ClickDialog::dispatchEntries};

class ControlTest : public ControlsTest {
  protected:
    static void SetUpTestSuite() { registerControlsDialog(); }

    // Reads from the window and not from the object, so it also checks what the object's own text
    // calls did. Text beyond 63 characters would be cut.
    std::string textOf(HWND hwnd) {
        char text[64] = "";
        WinQueryWindowText(hwnd, sizeof text, text);
        return text;
    }
    // Gives the procedure the class was registered with, to be compared with the one a subclassed
    // control keeps for the messages it does not handle.
    PFNWP classProcedure(PCSZ name) {
        CLASSINFO info{};
        WinQueryClassInfo(hab, name, &info);
        return info.pfnWindowProc;
    }
    // Asks the button window directly, so a mistake in the object's getCheck() cannot hide itself.
    USHORT checkOf(HWND dialog, USHORT id) {
        return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, nullptr, nullptr));
    }
};

TEST_F(ControlTest, ControlMadeWithAPositionIsSubclassedAndReadsBackItsPlace) {
    struct Case {
        Place given;
        Place placed;
    };
    const Case cases[] = {
        {{5, 6, 40, 20}, {5, 6, 40, 20}},
        {{5, 6, -1, -1}, {5, 6, 0, 0}},  // an unset size is an empty window until placed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.cx);
        auto* control = open(new FilledRectangle(app->main(), 42, c.given));
        ASSERT_NE(control, nullptr);
        HWND hwnd = control->handle();
        EXPECT_EQ(objectOf(hwnd), control);
        EXPECT_EQ(control->defaultProc(), classProcedure(WC_STATIC))
            << "the platform's own procedure takes what the object leaves";
        // Subclassing has two halves: the window now calls the framework's procedure, and the
        // object remembers the class's original one. If either were missing, the object would hear
        // nothing or the control would lose its own behaviour.
        EXPECT_EQ(PFNWP(WinQueryWindowPtr(hwnd, QWP_PFNWP)), &windowProcedure);
        EXPECT_TRUE(control->isFlagSet(needsSubclass));
        // A control made with a position stays out of the transfer unless told otherwise, so it
        // takes no bytes of a dialog's record.
        EXPECT_FALSE(control->isFlagSet(transferEnabled));
        // The derived class adds only SS_FGNDRECT; the tab stop comes from the control base and
        // must survive the change of style.
        EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE) & (WS_TABSTOP | SS_FGNDRECT),
                  WS_TABSTOP | SS_FGNDRECT);
        EXPECT_TRUE(WinIsWindowVisible(hwnd));
        EXPECT_EQ(textOf(hwnd), "rectangle");
        EXPECT_EQ(placeOf(*control), c.placed);
        control->closeWindow();
    }
    auto* painted = open(new FilledRectangle(app->main(), 43, {10, 10, 40, 20}));
    EXPECT_EQ(user->pixel(painted->handle(), 20, 10), rgbOf(SYSCLR_WINDOWFRAME))
        << "the platform's static control paints itself";
}

TEST_F(ControlTest, ControlsBoundToDialogItemsMoveTheRecordBothWays) {
    // The check box and the second radio button start checked and the first radio button does not,
    // so a field read at the wrong offset would show up as a wrong state.
    ControlsRecord record{"Hello", 1, 0, 1};
    auto* dialog = new RecordDialog(app->main(), controlsDialogId, &record);
    // The order in which the objects are made is the order in which they take their fields: 8
    // bytes of text, then the check box and the two radio buttons with 2 bytes each. Changing it
    // would shift the fields.
    auto* text = new StaticText(dialog, textId, textLimit);
    // Made with a position, the picture button is no part of the record.
    new BitmapButton(dialog, pictureId, "#1", 120, 10, 20, 20, true);
    auto* check = new CheckBox(dialog, checkId);
    new RadioButton(dialog, firstRadioId);
    new RadioButton(dialog, secondRadioId);
    ASSERT_EQ(open(dialog), dialog);
    HWND shown = dialog->handle();

    EXPECT_TRUE(text->isFlagSet(transferEnabled));
    EXPECT_EQ(text->defaultProc(), classProcedure(WC_STATIC));
    SWP placed{};
    WinQueryWindowPos(text->handle(), &placed);
    EXPECT_EQ(placeOf(*text), (Place{placed.x, placed.y, placed.cx, placed.cy}))
        << "the template's place is read back";
    EXPECT_EQ(textOf(text->handle()), "Hello");
    EXPECT_EQ(checkOf(shown, checkId), 1);
    EXPECT_EQ(checkOf(shown, firstRadioId), 0);
    EXPECT_EQ(checkOf(shown, secondRadioId), 1);

    // "A long text" has 11 characters, but the field holds 8 bytes, so 7 characters and the null
    // are stored. The control itself keeps the full text, which is why its length is still 11
    // after the transfer.
    text->setText("A long text");
    check->setCheck(0);
    // Clicking the first radio button also clears the second one, which started checked, so both
    // fields change in the record.
    WinSendDlgItemMsg(shown, firstRadioId, BM_CLICK, nullptr, nullptr);
    dialog->transferData(transferFromControls);
    EXPECT_STREQ(record.text, "A long ") << "cut at the text limit less one";
    EXPECT_EQ(record.check, 0);
    EXPECT_EQ(record.firstRadio, 1);
    EXPECT_EQ(record.secondRadio, 0);
    EXPECT_EQ(text->textLength(), 11);
    text->clearText();
    EXPECT_EQ(textOf(text->handle()), "");
}

TEST_F(ControlTest, StaticTextTakesAFieldFilledToItsEndWithoutReadingPastIt) {
    // The eight letters leave no room for a null. The next field, 0x4949, is the bytes of "II", so
    // reading on past the limit would show as "ABCDEFGHII".
    ControlsRecord record{{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, 0x4949, 0, 0};
    auto* dialog = new RecordDialog(app->main(), controlsDialogId, &record);
    auto* text = new StaticText(dialog, textId, textLimit);
    ASSERT_EQ(open(dialog), dialog);
    EXPECT_EQ(textOf(text->handle()), "ABCDEFGH") << "the next field is not part of the text";
}

TEST_F(ControlTest, CheckOperationsPassTheButtonsAnswersOn) {
    auto* dialog = new Dialog(app->main(), controlsDialogId);
    auto* box = new CheckBox(dialog, threeStateId);
    ASSERT_EQ(open(dialog), dialog);
    struct Case {
        USHORT before;
        USHORT afterToggle;
    };
    // The mixed state 2 goes to 0 and not on to a further state: toggling sets an unchecked box
    // and clears one in either of the other states.
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
        SCOPED_TRACE(c.before);
        box->setCheck(c.before);
        box->toggle();
        EXPECT_EQ(box->getCheck(), c.afterToggle);
    }
    // The last round left the box at 0, so that is the answer to setting 2; check() then answers 2
    // and leaves the box at 1.
    EXPECT_EQ(box->setCheck(2), 0) << "answers the previous state";
    EXPECT_EQ(box->check(), 2);
    EXPECT_EQ(box->getCheck(), 1);
}

TEST_F(ControlTest, ClickReachesTheDialogUnderTheButtonsIdentifierAfterItsOwnProcessing) {
    Journal journal;
    auto* dialog = new ClickDialog(app->main(), &journal);
    auto* check = new NotingCheckBox(dialog, checkId, &journal);
    auto* radio = new NotingRadioButton(dialog, firstRadioId, &journal);
    ASSERT_EQ(open(dialog), dialog);
    // The casts give both pointers one type, since a radio button here is a check box too. The
    // click goes to the middle of each button, by the size read back from the template.
    for (auto* button : {static_cast<CheckBox*>(check), static_cast<CheckBox*>(radio)}) {
        const WindowAttributes& a = button->attributes();
        user->click(button->handle(), a.cx / 2, a.cy / 2);
        user->runUntilIdle();
    }
    // For each button its own processing comes first and the dialog's handler second. A dialog
    // that asks for the state in its handler relies on this order.
    EXPECT_EQ(journal,
              (Journal{"default 11", "dialog 11 code 1", "default 12", "dialog 12 code 1"}));
    // The journal proves only that the messages arrived; these two lines show that noting them did
    // not keep the buttons from changing state.
    EXPECT_EQ(check->getCheck(), 1);
    EXPECT_EQ(radio->getCheck(), 1);
}

}  // namespace
}  // namespace quorvane::testing
