// A print job run as the program runs it: a printer from a profile file of the test's own, the
// print dialog and the message boxes answered by the user, and a printout of the editor's text
// that can hold the print thread before a page until the test lets it go on.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <semaphore>
#include <thread>

#include "print/EditPrintout.h"
#include "print/PrintJob.h"
#include "print/PrintProgressDialog.h"
#include "print/Printer.h"
#include "tests/print/PrintTestFixture.h"

namespace quorvane::testing {

// The print thread waits before the page given (or before it ends printing, for page 0) until
// the test lets it go on. The pages it drew and the calls it got are told afterwards.
class GatedPrintout : public EditPrintout {
  public:
    static constexpr LONG atEnd = 0;
    static constexpr LONG nowhere = -1;

    GatedPrintout(PCSZ title, MultiLineEdit* editor, LONG gate = nowhere)
        : EditPrintout(title, editor), gate_(gate) {}

    void printPage(LONG page, ULONG flags) override {
        pass(page);
        EditPrintout::printPage(page, flags);
        pagesDrawn.push_back(page);
    }
    void beginDocument(LONG fromPage, LONG toPage, ULONG flags) override {
        ++documentsBegun;
        EditPrintout::beginDocument(fromPage, toPage, flags);
    }
    void endPrinting() override {
        pass(atEnd);
        EditPrintout::endPrinting();
        ++endedPrinting;
    }

    bool reachedGate() { return reached_.try_acquire(); }
    void openGate() { released_.release(); }

    std::vector<LONG> pagesDrawn;
    int documentsBegun = 0;
    int endedPrinting = 0;

  private:
    // A test that fails before it opens the gate must not leave the thread waiting for ever.
    void pass(LONG point) {
        if (point != gate_) return;
        reached_.release();
        EXPECT_TRUE(released_.try_acquire_for(std::chrono::seconds(30))) << "the gate stayed shut";
    }

    LONG gate_;
    std::binary_semaphore reached_{0};
    std::binary_semaphore released_{0};
};

// What the user chooses in the print dialog: a range button, the From and To texts for Pages,
// the number of copies.
struct PrintChoice {
    USHORT range = 103;
    std::string from;
    std::string to;
    std::string copies = "1";
};

class PrintJobTest : public PrintTest {
  protected:
    static constexpr USHORT allButton = 103;
    static constexpr USHORT selectionButton = 104;
    static constexpr USHORT pagesButton = 105;
    static constexpr USHORT fromField = 107;
    static constexpr USHORT toField = 109;
    static constexpr USHORT copiesField = 111;
    static constexpr USHORT titleText = 101;
    static constexpr USHORT deviceText = 102;
    static constexpr USHORT portText = 103;

    // The built-in PDF printer as the system's default printer.
    static constexpr const char* pdfProfile =
        "[PM_SPOOLER]\nPRINTER=PDF;\n[PM_SPOOLER_PRINTER]\nPDF=PDF;PDF.PDF file;;\n";

    void SetUp() override {
        useProfile(pdfProfile);
        PrintTest::SetUp();
        printer = std::make_unique<Printer>();
    }
    void TearDown() override {
        printer.reset();
        PrintTest::TearDown();
    }

    void useProfile(const std::string& entries) {
        const auto path = profileFolder.path() / "profile.ini";
        std::ofstream(path) << entries;
        profile.emplace("QUORVANE_PROFILE", path.string());
    }

    bool print(Printout& printout) { return printer->print(&window(), &printout); }

    void answerPrintDialog(const PrintChoice& choice = {}) {
        user->whenIdle([this, choice] {
            HWND dialog = driver->activeDialog();
            EXPECT_EQ(driver->caption(dialog), "Print");
            driver->press(dialog, choice.range);
            if (choice.range == pagesButton) {
                driver->setControlText(dialog, fromField, choice.from);
                driver->setControlText(dialog, toField, choice.to);
            }
            driver->setControlText(dialog, copiesField, choice.copies);
            driver->press(dialog, USHORT(DID_OK));
        });
    }
    // Runs the step at an idle turn of this thread's loop once `ready` holds; until then the loop
    // goes on serving the print thread. Steps that wait so take turns, each for its own moment.
    void whenReady(std::function<bool()> ready, std::function<void()> step) {
        user->whenIdle([this, ready, step] {
            if (ready()) {
                step();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            whenReady(ready, step);
        });
    }
    // Once the print thread waits at the printout's gate.
    void whenGateReached(GatedPrintout& printout, std::function<void()> step) {
        whenReady([&printout] { return printout.reachedGate(); }, std::move(step));
    }
    void answerMessageBox(USHORT button = MBID_OK) {
        whenReady([this] { return driver->isMessageBox(driver->activeDialog()); },
                  [this, button] { driver->press(driver->activeDialog(), button); });
    }

    // The progress dialog the user sees now.
    HWND progressDialog() const { return driver->activeDialog(); }

    std::string lastMessage() const {
        const auto& boxes = driver->messageBoxes();
        return boxes.empty() ? std::string() : boxes.back().caption + ": " + boxes.back().text;
    }

    pm::testing::TempFolder profileFolder{"quorvane-profile"};
    std::optional<pm::testing::ScopedEnvironment> profile;
    std::unique_ptr<Printer> printer;
};

}  // namespace quorvane::testing
