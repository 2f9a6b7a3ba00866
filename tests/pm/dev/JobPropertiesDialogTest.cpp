/*
 * Runs the PDF printer's job properties dialog through DevPostDeviceModes and checks what it does
 * to the DRIVDATA block passed in. The call does not return while the dialog is open, so each test
 * first queues steps with whenIdle; they operate the dialog from inside the call and must end by
 * closing it. The block is then handed to openPrinter, whose page size and output folder show
 * whether the choices took effect. The fixture's storage owns the bytes behind the block pointers
 * that the tests use.
 */
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <vector>

#include "pm/dev/JobPropertiesDialog.h"
#include "tests/pm/dev/PrintFixture.h"
#include "tests/pm/dialogs/DialogFixture.h"
#include "tests/support/ArtifactPath.h"

namespace pm::testing {
namespace {

using Dialog = dev::JobPropertiesDialog;
// A position in the dialog's paper list, used both to select the entry and to compare the
// selection, so it has to follow any change in the list's order.
constexpr SHORT kLetter = 3;

// The job properties of the PDF printer, set by the user in its dialog.
class JobPropertiesDialogTest : public DialogTest {
  protected:
    // Without a block the result is the size needed in bytes; with one it is a DEV_ or DPDM_ code.
    // The default option opens the dialog, while DPDM_QUERYJOBPROP fills in the defaults without
    // it.
    LONG post(DRIVDATA* block, ULONG options = DPDM_POSTJOBPROP) {
        return DevPostDeviceModes(hab, block, "PDF", "PDF file", "PDF", options);
    }
    // A block as a program makes it: the size asked for, set in its first field, the rest
    // whatever the memory held.
    DRIVDATA* newBlock() {
        const LONG size = post(nullptr);
        EXPECT_GT(size, LONG(sizeof(DRIVDATA)));
        // The expectation above does not stop the function, so the larger of the two sizes is
        // used: even after a negative error result, the header written below fits.
        storage.assign(std::size_t(std::max<LONG>(size, sizeof(DRIVDATA))), char(0xA5));
        auto* block = reinterpret_cast<DRIVDATA*>(storage.data());
        block->cb = size;
        return block;
    }
    // Start of the driver's own data behind the public header; the test of malformed blocks
    // damages it by offset.
    static char* driverBytes(DRIVDATA* block) {
        return reinterpret_cast<char*>(block) + offsetof(DRIVDATA, abGeneralData);
    }
    // Makes sure a call that must not show a dialog does not wait for ever if it does.
    void failIfADialogShows() {
        // The step stays queued as long as nothing waits for the user. If a dialog does open, it
        // records the failure and cancels, so that the call can return.
        user->whenIdle([this] {
            ADD_FAILURE() << "a dialog was shown";
            WinDismissDlg(driver->activeDialog(), DID_CANCEL);
        });
    }

    // Assigning to this may move the bytes, so a block pointer has to be taken again afterwards.
    std::vector<char> storage;
    TempFolder chosenFolder;
};

TEST_F(JobPropertiesDialogTest, ChoicesGoIntoTheBlockAndThePrinterHonoursThem) {
    DRIVDATA* block = newBlock();
    std::string caption;
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        caption = driver->caption(dialog);
        EXPECT_TRUE(user->saveScreenshot(artifactPath("job-properties-dialog.png")));
        WinSendDlgItemMsg(dialog, Dialog::kPaperList, LM_SELECTITEM, MPFROMSHORT(kLetter),
                          MPFROMSHORT(TRUE));
        EXPECT_TRUE(driver->press(dialog, Dialog::kLandscape));
        driver->setControlText(dialog, Dialog::kFolderField, chosenFolder.path().string());
        // Pressed last, since it closes the dialog the lines above work on.
        driver->press(dialog, USHORT(DID_OK));
    });
    ASSERT_EQ(post(block), DEV_OK);
    EXPECT_EQ(caption, "Job Properties");
    EXPECT_EQ(block->cb, LONG(storage.size()));
    EXPECT_STREQ(block->szDeviceName, "PDF file");

    const PrinterSpace printer = openPrinter("PDF", "PDF", block);
    ASSERT_NE(printer.hdc, 0u);
    LONG size[2] = {};
    ASSERT_TRUE(DevQueryCaps(printer.hdc, CAPS_WIDTH, 2, size));
    // Letter is 215.9 by 279.4 mm. Turned, it is 2794 units wide, and a margin of 100 on each side
    // leaves 2594; the height becomes 2159 - 200 = 1959.
    EXPECT_EQ(size[0], 2794 - 200) << "Letter, turned, inside the hard margins";
    EXPECT_EQ(size[1], 2159 - 200);
    ASSERT_EQ(escape(printer.hdc, DEVESC_STARTDOC, "Letter"), DEV_OK);
    drawText(printer.hps, 100, 100, "landscape");
    ASSERT_EQ(escape(printer.hdc, DEVESC_ENDDOC), DEV_OK);
    closePrinter(printer);
    const auto pdf = chosenFolder.path() / "Letter.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "saved into the folder chosen";
    // The file has the whole sheet, margins included: 11 by 8.5 inches at 72 points an inch is 792
    // by 612.
    EXPECT_NE(commandOutput("pdfinfo '" + pdf.string() + "'").find("792 x 612 pts"),
              std::string::npos);

    // The dialog opens with the block's choices.
    SHORT paper = -1;
    // Like the -1 above, a start value that differs from the expected answer, so a step that never
    // ran cannot pass.
    bool landscape = false;
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        paper = SHORT(SHORT1FROMMR(WinSendDlgItemMsg(dialog, Dialog::kPaperList, LM_QUERYSELECTION,
                                                     MPFROMSHORT(USHORT(LIT_FIRST)), nullptr)));
        landscape = SHORT1FROMMR(WinSendDlgItemMsg(dialog, Dialog::kLandscape, BM_QUERYCHECK,
                                                   nullptr, nullptr)) == 1;
        driver->press(dialog, USHORT(DID_CANCEL));
    });
    EXPECT_EQ(post(block), DPDM_CANCEL);
    EXPECT_EQ(paper, kLetter);
    EXPECT_TRUE(landscape);
}

TEST_F(JobPropertiesDialogTest, CancelLeavesTheBlockAsItWas) {
    DRIVDATA* block = newBlock();
    ASSERT_EQ(post(block, DPDM_QUERYJOBPROP), DEV_OK) << "the defaults, without a dialog";
    // The block now holds the defaults, and this copy allows a comparison of every byte after the
    // cancel.
    const std::vector<char> before = storage;
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        // Real changes are made before cancelling, so a dialog that wrote straight into the block
        // would be noticed.
        WinSendDlgItemMsg(dialog, Dialog::kPaperList, LM_SELECTITEM, MPFROMSHORT(kLetter),
                          MPFROMSHORT(TRUE));
        driver->press(dialog, Dialog::kLandscape);
        driver->press(dialog, USHORT(DID_CANCEL));
    });
    EXPECT_EQ(post(block), DPDM_CANCEL);
    EXPECT_EQ(storage, before);

    const PrinterSpace printer = openPrinter("PDF", "PDF", block);
    LONG size[2] = {};
    ASSERT_TRUE(DevQueryCaps(printer.hdc, CAPS_WIDTH, 2, size));
    EXPECT_EQ(size[0], 2100 - 200) << "A4 upright, as before";
    EXPECT_EQ(size[1], 2970 - 200);
    closePrinter(printer);
}

TEST_F(JobPropertiesDialogTest, AFolderThatDoesNotExistIsNotTaken) {
    DRIVDATA* block = newBlock();
    const std::string missing = (chosenFolder.path() / "missing").string();
    // The three steps run in the order queued: the missing folder is refused with a message box,
    // the box is closed, and the dialog, still open, accepts an empty folder field.
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        driver->setControlText(dialog, Dialog::kFolderField, missing);
        driver->press(dialog, USHORT(DID_OK));
    });
    user->whenIdle([&] { driver->press("OK"); });  // the message box
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        driver->setControlText(dialog, Dialog::kFolderField, "");
        driver->press(dialog, USHORT(DID_OK));
    });
    ASSERT_EQ(post(block), DEV_OK);
    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    EXPECT_NE(driver->messageBoxes()[0].text.find("does not exist"), std::string::npos);
}

TEST_F(JobPropertiesDialogTest, BlocksTooSmallOrMalformedAreRefused) {
    DRIVDATA* block = newBlock();
    ASSERT_EQ(post(block, DPDM_QUERYJOBPROP), DEV_OK);
    // One step stands guard over the calls below, and the last line checks that it is still
    // waiting.
    failIfADialogShows();

    // One byte less than the driver asked for is enough to be refused, both here and when a
    // printer is opened with the block.
    block->cb -= 1;
    EXPECT_EQ(post(block), DPDM_ERROR) << "too small";
    EXPECT_EQ(openPrinter("PDF", "PDF", block).hdc, 0u);
    block->cb += 1;

    // Restored after each kind of damage, so that every refusal has a single cause.
    const std::vector<char> good = storage;
    // Filling the whole field leaves no room for the terminating zero.
    std::memset(block->szDeviceName, 'x', sizeof block->szDeviceName);
    EXPECT_EQ(post(block), DPDM_ERROR) << "an unterminated device name";
    storage = good;
    block = reinterpret_cast<DRIVDATA*>(storage.data());
    // Four such bytes make 0x7F7F7F7F in either byte order, far beyond the papers in the list.
    std::memset(driverBytes(block), 0x7F, 4);  // the paper
    EXPECT_EQ(post(block), DPDM_ERROR) << "a sheet that is not there";
    EXPECT_EQ(openPrinter("PDF", "PDF", block).hdc, 0u);
    storage = good;
    block = reinterpret_cast<DRIVDATA*>(storage.data());
    // The offset 8 and the length 260 repeat the driver's layout and must change along with it.
    std::memset(driverBytes(block) + 8, 'f', 260);  // the folder
    EXPECT_EQ(post(block), DPDM_ERROR) << "an unterminated folder";

    EXPECT_EQ(DevPostDeviceModes(hab, nullptr, "PSCRIPT", "Laser", "LPT1", DPDM_POSTJOBPROP),
              DPDM_ERROR);
    EXPECT_TRUE(user->hasPendingSteps()) << "no dialog was shown";
}

}  // namespace
}  // namespace pm::testing
