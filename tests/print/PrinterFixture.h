// The printer tests' world: a system profile stated exactly in a profile file of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "pm/dev/JobProperties.h"
#include "pm/dev/JobPropertiesDialog.h"
#include "print/Printer.h"
#include "tests/print/PrintApplicationFixture.h"
#include "tests/support/TempFolder.h"

namespace quorvane::testing {

// The printers most tests choose from: the default "Laser", the PDF printer, and entries that
// cannot be read.
inline constexpr const char* printerProfile =
    "[PM_SPOOLER]\n"
    "PRINTER=Laser;\n"
    "[PM_SPOOLER_PRINTER]\n"
    "Laser=LPT1;PSCRIPT.Laser;LPT1Q;;\n"
    "PDF=PDF;PDF.PDF file;;\n"
    "Null=LPT1;IBMNULL;LPT1Q;;\n";

// A text of the printer, "(none)" for none.
inline std::string show(PCSZ text) {
    return text != nullptr ? text : "(none)";
}

class PrinterTest : public PrintApplicationTest {
  protected:
    using JobDialog = pm::dev::JobPropertiesDialog;
    static constexpr SHORT letter = 3;

    void SetUp() override {
        ASSERT_FALSE(profileFolder.path().empty());
        writeProfile(printerProfile);
        setenv("QUORVANE_PROFILE", profilePath.c_str(), 1);
        startApplication();
        ASSERT_NE(app->mainWindow(), nullptr);
        user->runUntilIdle();
    }

    void TearDown() override {
        stopApplication();
        unsetenv("QUORVANE_PROFILE");
    }

    // The profile is read again whenever its file changes.
    void writeProfile(const std::string& text) const {
        std::ofstream(profilePath, std::ios::binary | std::ios::trunc) << text;
    }

    // The next job properties dialog to open is set to Letter, landscape, and confirmed; or
    // changed that way and cancelled.
    void answerJobProperties(bool confirm) {
        user->whenIdle([this, confirm] {
            HWND dialog = driver->activeDialog();
            jobDialogCaptions.push_back(driver->caption(dialog));
            WinSendDlgItemMsg(dialog, JobDialog::kPaperList, LM_SELECTITEM, MPFROMSHORT(letter),
                              MPFROMSHORT(TRUE));
            driver->press(dialog, JobDialog::kLandscape);
            driver->press(dialog, USHORT(confirm ? DID_OK : DID_CANCEL));
        });
    }

    // The page the printer's device context is opened with, in 0.1 mm; {0, 0} when none opens.
    static SIZEL pageOf(Printer& printer) {
        HDC deviceContext = 0;
        SIZEL page{0, 0};
        HPS space = printer.openDC(deviceContext, page);
        if (space == 0) return {0, 0};
        printer.closeDC(deviceContext, space);
        return page;
    }

    static std::optional<pm::dev::JobProperties> jobPropertiesOf(const Printer& printer) {
        if (printer.jobDataSize() < pm::dev::JobProperties::blockSize()) return std::nullopt;
        return pm::dev::JobProperties::read(
            *reinterpret_cast<const DRIVDATA*>(printer.jobData().data()));
    }

    pm::testing::TempFolder profileFolder{"print-profile"};
    const std::string profilePath = profileFolder.file("profile.ini");
    std::vector<std::string> jobDialogCaptions;
};

}  // namespace quorvane::testing
