// The printer: its choice from the system profile, the job properties kept from the driver's
// dialog, the device context it opens, and the printer selection it offers.
#include <optional>
#include <string>
#include <vector>

#include "tests/print/PrinterFixture.h"

namespace quorvane::testing {
namespace {

// These tests run Printer against a profile file that the fixture writes and a test may rewrite,
// and check what it chooses, opens and shows. Each test makes its own Printer, selects by name
// with setPrinter, and then reads the status, the texts, the job data or the page that openDC
// gives. Tests that open a dialog queue the answer with whenIdle first, because setupJob, setup
// and reportPrintError return only after their dialogs close. A queued step that is still pending
// afterwards is the proof that no further dialog appeared.
struct ProfileCase {
    const char* what;
    const char* name;  // none: the default printer
    const char* profile;
    LONG status;
    const char* chosenName = nullptr;  // what the printer is called afterwards; none for none
    const char* port = nullptr;
    const char* driver = nullptr;
    const char* device = nullptr;
};

// Each row writes its own default section, if it has one, in front of the shared printer entries.
// A null name asks for the profile's default, so only those rows depend on the PRINTER key.
TEST_F(PrinterTest, ChoosesThePrinterTheProfileDescribes) {
    // An entry reads as port, then driver and device joined by the first '.', with ';' closing
    // each field. P1 thus gives port LPT2, driver IBM4019 and device "IBM 4019 LaserPrinter".
    // DotLater has its only '.' in the third field, where it must not count as the separator.
    const std::string printers =
        "[PM_SPOOLER_PRINTER]\n"
        "Laser=LPT1;PSCRIPT.Laser;LPT1Q;;\n"
        "P1=LPT2;IBM4019.IBM 4019 LaserPrinter;Q;;\n"
        "Null=LPT1;IBMNULL;LPT1Q;;\n"
        "DotLater=LPT1;IBMNULL;Q.1;;\n"
        "NoPort=LPT2\n"
        "NoDeviceEnd=LPT1;PSCRIPT.Laser\n"
        "Empty=\n";
    // Rows that stop early leave the remaining texts null, which show turns into "(none)". A
    // failed choice must therefore leave no name, port, driver or device, not even the name that
    // was asked for.
    const std::vector<ProfileCase> cases = {
        {"port, driver and device", "Laser", "", Printer::usable, "Laser", "LPT1", "PSCRIPT",
         "Laser"},
        {"a device with blanks and dots", "P1", "", Printer::usable, "P1", "LPT2", "IBM4019",
         "IBM 4019 LaserPrinter"},
        {"no '.' after the driver", "Null", "", Printer::missingEntry, nullptr},
        {"a '.' only in a later field", "DotLater", "", Printer::missingEntry, nullptr},
        {"no ';' after the port", "NoPort", "", Printer::missingEntry, nullptr},
        {"no ';' after the device", "NoDeviceEnd", "", Printer::missingEntry, nullptr},
        {"an empty description", "Empty", "", Printer::missingEntry, nullptr},
        {"no description", "Absent", "", Printer::missingEntry, nullptr},
        {"the default, cut at its ';'", nullptr, "[PM_SPOOLER]\nPRINTER=P1;\n", Printer::usable,
         "P1", "LPT2", "IBM4019", "IBM 4019 LaserPrinter"},
        {"a default without ';'", nullptr, "[PM_SPOOLER]\nPRINTER=Laser\n", Printer::usable,
         "Laser", "LPT1", "PSCRIPT", "Laser"},
        {"a default that is not described", nullptr, "[PM_SPOOLER]\nPRINTER=Null;\n",
         Printer::missingEntry, nullptr},
        {"no default", nullptr, "", Printer::noPrinter, nullptr},
        {"an empty default", nullptr, "[PM_SPOOLER]\nPRINTER=;\n", Printer::noPrinter, nullptr},
    };
    for (const ProfileCase& c : cases) {
        // The profile has to be in place before the Printer is made, since the constructor already
        // chooses the default from it.
        writeProfile(std::string(c.profile) + printers);
        Printer printer;
        printer.setPrinter(c.name);
        EXPECT_EQ(printer.status(), c.status) << c.what;
        EXPECT_EQ(show(printer.name()), show(c.chosenName)) << c.what;
        EXPECT_EQ(show(printer.port()), show(c.port)) << c.what;
        EXPECT_EQ(show(printer.driver()), show(c.driver)) << c.what;
        EXPECT_EQ(show(printer.device()), show(c.device)) << c.what;
        // The lookup by name must agree with the status. Where a default row chooses nothing, both
        // names are null and readDescription gets null, which must give null back.
        EXPECT_EQ(Printer::readDescription(c.chosenName ? c.chosenName : c.name) != nullptr,
                  c.status == Printer::usable)
            << c.what;
    }
}

TEST_F(PrinterTest, StartsWithTheDefaultPrinter) {
    Printer printer;
    EXPECT_EQ(printer.status(), Printer::usable);
    EXPECT_EQ(show(printer.name()), "Laser");
    EXPECT_EQ(printer.jobDataSize(), 0);
}

// The printer's own name is still there when it is asked to choose itself again.
TEST_F(PrinterTest, ChoosingItsOwnNameKeepsThePrinter) {
    Printer printer;
    printer.setPrinter("PDF");
    // The argument is the text the printer itself handed out, so setPrinter must not discard it
    // before it has finished reading it.
    printer.setPrinter(printer.name());
    EXPECT_EQ(printer.status(), Printer::usable);
    EXPECT_EQ(show(printer.name()), "PDF");
    EXPECT_EQ(show(printer.device()), "PDF file");
}

TEST_F(PrinterTest, OpensThePdfPrinterWithThePageOfItsJobProperties) {
    Printer printer;
    printer.setPrinter("PDF");
    HDC deviceContext = 0;
    SIZEL page{0, 0};
    HPS space = printer.openDC(deviceContext, page);
    ASSERT_NE(space, 0u);
    ASSERT_NE(deviceContext, 0u);
    // A4 is 2100 by 2970 units, and 100 units of margin on each side leave 1900 by 2770.
    EXPECT_EQ(page.cx, 2100 - 200) << "A4 inside its 10 mm margins, in 0.1 mm";
    EXPECT_EQ(page.cy, 2970 - 200);
    const POINTL at{100, 100};
    EXPECT_EQ(GpiCharStringAt(space, &at, 4, "text"), GPI_OK) << "the space draws on the page";
    printer.closeDC(deviceContext, space);
    LONG width = 0;
    EXPECT_FALSE(DevQueryCaps(deviceContext, CAPS_WIDTH, 1, &width)) << "the context is closed";

    answerJobProperties(true);
    printer.setupJob();
    const SIZEL turned = pageOf(printer);
    // Letter is 2159 by 2794 units upright. Landscape swaps the sides, and the margins leave 2594
    // by 1959.
    EXPECT_EQ(turned.cx, 2794 - 200) << "Letter, landscape";
    EXPECT_EQ(turned.cy, 2159 - 200);
}

TEST_F(PrinterTest, OpensNothingWithoutAUsablePrinter) {
    struct Case {
        const char* what;
        const char* name;
    };
    // The added line falls into the printer section because that section ends the profile. Its
    // entry is complete, so opening must fail on the driver and not on the description.
    writeProfile(std::string(printerProfile) + "Unknown=LPT1;NODRIVER.Thing;;\n");
    // An empty name chooses no printer, unlike null, which would select the default.
    for (const Case& c : {Case{"no printer", ""}, Case{"a missing entry", "Null"},
                          Case{"a driver the system does not have", "Unknown"}}) {
        Printer printer;
        printer.setPrinter(c.name);
        // Starting from a nonzero handle shows that a failed openDC sets it to 0 itself.
        HDC deviceContext = 1;
        SIZEL page{7, 7};
        EXPECT_EQ(printer.openDC(deviceContext, page), 0u) << c.what;
        EXPECT_EQ(deviceContext, 0u) << c.what;
    }
}

TEST_F(PrinterTest, KeepsTheJobPropertiesOnlyWhenTheUserConfirms) {
    Printer printer;
    printer.setPrinter("PDF");

    // A first dialog declined leaves no job properties, so the printer still opens with its
    // defaults.
    answerJobProperties(false);
    // The dialog is changed to Letter landscape before it is cancelled, so a leaked change would
    // show below as a width of 2594 instead of 1900.
    printer.setupJob();
    EXPECT_EQ(printer.jobDataSize(), 0);
    EXPECT_EQ(pageOf(printer).cx, 2100 - 200) << "A4 inside the margins";

    answerJobProperties(true);
    printer.setupJob();
    const auto confirmed = jobPropertiesOf(printer);
    ASSERT_TRUE(confirmed.has_value());
    EXPECT_EQ(confirmed->paper, letter);
    EXPECT_TRUE(confirmed->landscape);
    EXPECT_EQ(printer.jobDataSize(), pm::dev::JobProperties::blockSize());
    EXPECT_STREQ(reinterpret_cast<const DRIVDATA*>(printer.jobData().data())->szDeviceName,
                 "PDF file");
    EXPECT_EQ(show(printer.device()), "PDF file");

    // A later dialog declined keeps what was confirmed.
    const std::vector<BYTE> before = printer.jobData();
    // Portrait differs from the confirmed landscape, so keeping a cancelled change would alter the
    // compared bytes. This step records no caption, which is why two are expected below.
    user->whenIdle([this] {
        HWND dialog = driver->activeDialog();
        driver->press(dialog, JobDialog::kPortrait);
        driver->press(dialog, USHORT(DID_CANCEL));
    });
    printer.setupJob();
    EXPECT_EQ(printer.jobData(), before);
    EXPECT_EQ(jobDialogCaptions, (std::vector<std::string>{"Job Properties", "Job Properties"}));

    printer.setPrinter("Laser");
    EXPECT_EQ(printer.jobDataSize(), 0) << "another printer starts without";
}

// Neither a printer without a readable entry nor one that is not there shows a dialog; the
// driver that does not exist answers an error and leaves nothing behind.
TEST_F(PrinterTest, SetupJobShowsNothingForAPrinterThatCannotHaveJobProperties) {
    // This step should never run. If a dialog does open, it fails the test and dismisses the
    // dialog, so that the test does not hang.
    user->whenIdle([this] {
        ADD_FAILURE() << "a dialog was shown: " << driver->caption(driver->activeDialog());
        WinDismissDlg(driver->activeDialog(), DID_CANCEL);
    });
    for (const char* name : {"", "Null", "Laser"}) {
        Printer printer;
        printer.setPrinter(name);
        printer.setupJob();
        EXPECT_EQ(printer.jobDataSize(), 0) << name;
    }
    // The step is still waiting after all three printers, so none of them opened a dialog.
    EXPECT_TRUE(user->hasPendingSteps());
}

TEST_F(PrinterTest, ClearForgetsThePrinterAndItsJobProperties) {
    Printer printer;
    printer.setPrinter("PDF");
    answerJobProperties(true);
    printer.setupJob();
    // Without job data here, the check for 0 after clear would prove nothing.
    ASSERT_GT(printer.jobDataSize(), 0);
    printer.clear();
    EXPECT_EQ(printer.status(), Printer::noPrinter);
    EXPECT_EQ(printer.name(), nullptr);
    EXPECT_EQ(printer.device(), nullptr);
    EXPECT_EQ(printer.port(), nullptr);
    EXPECT_EQ(printer.jobDataSize(), 0);
}

// The selection is offered without a printer, so that one can be chosen; a printer whose entry
// cannot be read gets nothing.
// A printer whose entry cannot be read is named in a message before the selection is offered;
// without any printer chosen the selection comes at once.
TEST_F(PrinterTest, SetupOffersTheSelectionAndSaysWhenTheEntryIsMissing) {
    std::vector<std::string> shown;
    const auto answerEach = [&] {
        // Two steps are queued each time, enough for a message followed by the selection.
        for (int step = 0; step < 2; ++step) {
            user->whenIdle([&] {
                HWND dialog = driver->activeDialog();
                shown.push_back(driver->caption(dialog) + ": " + driver->messageText(dialog));
                // Cancelling the selection ends setup without choosing another printer.
                driver->press(dialog, USHORT(driver->isMessageBox(dialog) ? MBID_OK : DID_CANCEL));
            });
        }
    };
    answerEach();
    Printer missing;
    missing.setPrinter("Null");
    missing.setup(mainWindow());
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Print Error: Printer 'Null' not found. Choose one of the installed "
                         "printers.",
                         "Select Printer: "}));
    EXPECT_EQ(driver->messageBoxes().at(0).owner, mainWindow()->handle());

    shown.clear();
    answerEach();
    Printer none;
    none.setPrinter("");
    none.setup(mainWindow());
    // The selection has no message text, so its record ends after the colon and blank.
    EXPECT_EQ(shown, std::vector<std::string>{"Select Printer: "});
    // Only the selection used a step, and the second one is left over.
    EXPECT_TRUE(user->hasPendingSteps()) << "one dialog only";
}

TEST_F(PrinterTest, ReportsAFailedJobOwnedByTheParentsWindow) {
    user->whenIdle([this] { driver->press(driver->activeDialog(), USHORT(MBID_OK)); });
    Printer printer;
    printer.reportPrintError(mainWindow(), nullptr);
    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    EXPECT_EQ(driver->messageBoxes()[0].caption, "Print Error");
    EXPECT_EQ(driver->messageBoxes()[0].text, "Error encountered during print.");
    EXPECT_EQ(driver->messageBoxes()[0].owner, mainWindow()->handle());
}

}  // namespace
}  // namespace quorvane::testing
