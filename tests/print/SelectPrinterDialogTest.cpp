// The "Select Printer" dialog: the printers it lists, and what OK, Setup, Enter in the list,
// Cancel and closing the dialog leave the printer with.
#include <optional>
#include <string>
#include <vector>

#include "print/SelectPrinterDialog.h"
#include "tests/print/PrinterFixture.h"
#include "tests/support/ArtifactPath.h"

namespace quorvane::testing {
namespace {

constexpr USHORT listId = SelectPrinterDialog::listId;
constexpr USHORT setupId = SelectPrinterDialog::setupId;

// Two PDF printers, so that each can have job properties of its own.
constexpr const char* twoPdfPrinters =
    "[PM_SPOOLER]\n"
    "PRINTER=PDF;\n"
    "[PM_SPOOLER_PRINTER]\n"
    "PDF=PDF;PDF.PDF file;;\n"
    "Null=LPT1;IBMNULL;LPT1Q;;\n"
    "Second=PDF2;PDF.Second PDF;;\n";

// The defaults describe a list with no entries and nothing selected, so an empty dialog compares
// equal to them without a special case.
struct ShownList {
    std::vector<std::string> entries;
    SHORT selected = LIT_NONE;
};

// Each test plans the user's steps first and calls printer.setup last. The steps run while setup
// has the dialog open, and setup comes back once a step has closed it, so a plan must end with a
// press or message that closes the dialog.
class SelectPrinterDialogTest : public PrinterTest {
  protected:
    ShownList readList(HWND dialog) const {
        HWND list = driver->control(dialog, listId);
        ShownList shown;
        const SHORT count = SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)));
        for (SHORT index = 0; index < count; ++index) {
            // The buffer size travels with the index in the message, which bounds the copy. The
            // longest entry used here has 40 + 2 + 40 + 1 = 83 characters and fits with its
            // terminator.
            char text[128] = {};
            WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), MPFROMP(text));
            shown.entries.push_back(text);
        }
        // Starting from LIT_FIRST asks for the first selected entry; the answer is LIT_NONE when
        // nothing is selected.
        shown.selected = SHORT(
            SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), 0)));
        return shown;
    }
    void select(HWND dialog, SHORT index) const {
        WinSendMsg(driver->control(dialog, listId), LM_SELECTITEM, MPFROMSHORT(index),
                   MPFROMSHORT(TRUE));
    }
    // The next step chooses the entry and presses the button.
    void chooseAndPress(SHORT index, USHORT button) {
        // Index and button are captured by value because the step runs after this method has
        // returned.
        user->whenIdle([this, index, button] {
            HWND dialog = driver->activeDialog();
            select(dialog, index);
            driver->press(dialog, button);
        });
    }
    // A printer on the PDF printer with Letter landscape confirmed.
    void setUpPdfWithLetter(Printer& printer) {
        // The profile must exist before a printer is chosen from it, and the answer must be
        // planned before setupJob opens the dialog it is for. A failing ASSERT here leaves only
        // this helper; the calling test goes on.
        writeProfile(twoPdfPrinters);
        printer.setPrinter("PDF");
        answerJobProperties(true);
        printer.setupJob();
        ASSERT_TRUE(jobPropertiesOf(printer).has_value());
    }
};

TEST_F(SelectPrinterDialogTest, ListsTheReadablePrintersByDeviceAndPortWithTheCurrentOneSelected) {
    // Device and port both start with these 40 characters and run on with "device" and "port", so
    // the expected entry shows that each part is cut at 40.
    const std::string forty = "0123456789012345678901234567890123456789";
    writeProfile(
        "[PM_SPOOLER]\nPRINTER=PDF;\n[PM_SPOOLER_PRINTER]\n"
        "Laser=LPT1;PSCRIPT.Laser;LPT1Q;;\n"
        "Null=LPT1;IBMNULL;LPT1Q;;\n"
        "PDF=PDF;PDF.PDF file;;\n"
        "Long=" +
        forty + "port;CUPS." + forty + "device;;\n");
    Printer printer;
    std::optional<ShownList> shown;
    std::string caption;
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        caption = driver->caption(dialog);
        shown = readList(dialog);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), driver->control(dialog, listId));
        EXPECT_TRUE(user->saveScreenshot(pm::testing::artifactPath("select-printer-dialog.png")));
        driver->press(dialog, USHORT(DID_CANCEL));
    });
    printer.setup(mainWindow());
    // The expectations inside the step count only if the step ran; an empty optional means it
    // never did.
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(caption, "Select Printer");
    EXPECT_EQ(shown->entries, (std::vector<std::string>{"Laser (LPT1)", "PDF file (PDF)",
                                                        forty + " (" + forty + ")"}));
    // The Null line gets no entry, so PDF, third in the profile, has index 1 after Laser at 0.
    EXPECT_EQ(shown->selected, 1);
}

TEST_F(SelectPrinterDialogTest, WithoutPrintersTheListIsEmptyAndOkChangesNothing) {
    writeProfile("[OTHER]\nkey=value\n");
    Printer printer;
    ASSERT_EQ(printer.status(), Printer::noPrinter);
    std::optional<ShownList> shown;
    user->whenIdle([&] {
        shown = readList(driver->activeDialog());
        driver->press(driver->activeDialog(), USHORT(DID_OK));
    });
    printer.setup(mainWindow());
    // This tells a list that was read and found empty from one that was never read.
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->entries.empty());
    EXPECT_EQ(shown->selected, LIT_NONE);
    EXPECT_EQ(printer.status(), Printer::noPrinter);
}

TEST_F(SelectPrinterDialogTest, OkOnTheCurrentPrinterKeepsItsJobProperties) {
    Printer printer;
    setUpPdfWithLetter(printer);
    const std::vector<BYTE> before = printer.jobData();
    // With Null left out, PDF is entry 0 and Second is entry 1 in this profile.
    chooseAndPress(0, DID_OK);
    printer.setup(mainWindow());
    EXPECT_EQ(show(printer.name()), "PDF");
    EXPECT_EQ(printer.jobData(), before);
}

TEST_F(SelectPrinterDialogTest, OkOnAnotherPrinterChoosesItWithoutJobProperties) {
    Printer printer;
    setUpPdfWithLetter(printer);
    chooseAndPress(1, DID_OK);
    printer.setup(mainWindow());
    EXPECT_EQ(show(printer.name()), "Second");
    EXPECT_EQ(show(printer.device()), "Second PDF");
    EXPECT_EQ(show(printer.port()), "PDF2");
    EXPECT_EQ(printer.jobDataSize(), 0);
    // The width is 1900 here; Letter landscape carried over from the first printer would give
    // 2594.
    EXPECT_EQ(pageOf(printer).cx, 2100 - 200) << "the second printer's defaults";
}

// Setup changes the printer at once; Cancel, the system menu's Close alike, puts back the
// printer and the job properties the dialog found.
TEST_F(SelectPrinterDialogTest, CancelAndCloseUndoWhatSetupChanged) {
    for (const bool closeFromSystemMenu : {false, true}) {
        Printer printer;
        setUpPdfWithLetter(printer);
        const std::vector<BYTE> before = printer.jobData();
        std::string afterSetup;
        std::string stillShowing;
        // The steps are planned in the order the dialogs appear: Setup is pressed, the job
        // properties are answered, then the printer dialog is active again.
        chooseAndPress(1, setupId);
        answerJobProperties(true);
        user->whenIdle([&] {
            HWND dialog = driver->activeDialog();
            // The name has to be read before the dialog closes, since closing puts "PDF" back.
            afterSetup = show(printer.name());
            stillShowing = driver->caption(dialog);
            if (closeFromSystemMenu) {
                // Posting only queues the message, so this step finishes before the dialog handles
                // the close.
                WinPostMsg(dialog, WM_CLOSE, nullptr, nullptr);
            } else {
                driver->press(dialog, USHORT(DID_CANCEL));
            }
        });
        printer.setup(mainWindow());
        EXPECT_EQ(afterSetup, "Second") << closeFromSystemMenu;
        EXPECT_EQ(stillShowing, "Select Printer") << "Setup leaves the dialog open";
        EXPECT_EQ(show(printer.name()), "PDF") << closeFromSystemMenu;
        EXPECT_EQ(printer.jobData(), before) << closeFromSystemMenu;
        EXPECT_EQ(pageOf(printer).cx, 2794 - 200) << "Letter, landscape, again";
    }
}

TEST_F(SelectPrinterDialogTest, EnterInTheListSetsUpTheChosenPrinterAndOkKeepsIt) {
    Printer printer;
    writeProfile(twoPdfPrinters);
    printer.setPrinter("PDF");
    user->whenIdle([this] {
        HWND dialog = driver->activeDialog();
        select(dialog, 1);
        // Keys go to the window with the focus, so the list must have it before Enter is sent.
        WinSetFocus(HWND_DESKTOP, driver->control(dialog, listId));
        user->key(VK_NEWLINE);
    });
    answerJobProperties(true);
    user->whenIdle([this] { driver->press(driver->activeDialog(), USHORT(DID_OK)); });
    printer.setup(mainWindow());
    // Comparing the whole list also fails if Enter opens the job dialog twice.
    EXPECT_EQ(jobDialogCaptions, std::vector<std::string>{"Job Properties"});
    EXPECT_EQ(show(printer.name()), "Second");
    const auto properties = jobPropertiesOf(printer);
    ASSERT_TRUE(properties.has_value());
    EXPECT_EQ(properties->paper, letter);
    // The device name stored in the job data ties the properties to the second printer, which the
    // paper alone would not show.
    EXPECT_STREQ(reinterpret_cast<const DRIVDATA*>(printer.jobData().data())->szDeviceName,
                 "Second PDF");
}

}  // namespace
}  // namespace quorvane::testing
