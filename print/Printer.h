// The printer the user has chosen (by default the system's default printer): its driver, device
// and port as the system profile describes them, the job properties set in the driver's own
// dialog, and the device context a print job draws into. The application keeps one for its
// lifetime; printing a text asks it for the print dialog, the device context and the progress
// dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/HeapText.h"
#include "pm/pmdev.h"
#include "pm/pmgpi.h"
#include "print/PrintOptions.h"

class Dialog;
class Printout;
class WindowObject;

class Printer {
  public:
    // What the printer's profile entry allowed.
    static constexpr LONG usable = 0;
    static constexpr LONG missingEntry = -1;
    static constexpr LONG noPrinter = -2;

    // Chooses the system's default printer.
    Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The virtual operations, in slot order.
    virtual ~Printer();
    // The dialog that shows a job's progress and lets the user cancel it.
    virtual Dialog* makeAbortDialog(WindowObject* parent, PCSZ title);
    virtual Dialog* makePrintDialog(WindowObject* parent, LONG pageCount, bool hasSelection,
                                    PrintOptions* options);
    virtual Dialog* makeSetupDialog(WindowObject* parent);
    // Tells the user that the last job was cancelled or failed.
    virtual void reportPrintError(WindowObject* parent, Printout* printout);

    // Chooses the printer of that name, or the default printer for none.
    void setPrinter(PCSZ name);
    void clear();
    // Shows the driver's job properties dialog and keeps what the user set there.
    void setupJob();
    // Opens a device context and a presentation space on it for printing; answers the
    // presentation space, or 0 when nothing could be opened.
    HPS openDC(HDC& deviceContext, SIZEL& pageSize);
    void closeDC(HDC deviceContext, HPS presentationSpace);
    // The "Select Printer" dialog, after telling the user when the printer's entry is missing.
    void setup(WindowObject* parent);
    // Prints the printout; true when the job ran to its end without being cancelled.
    bool print(WindowObject* parent, Printout* printout);

    // The profile's description of the named printer, or none when it is missing or malformed.
    struct Description {
        std::string port;
        std::string driver;
        std::string device;
    };
    static std::unique_ptr<Description> readDescription(PCSZ name);

    PCSZ name() const { return name_.get(); }
    PCSZ driver() const { return driver_.get(); }
    PCSZ device() const { return device_.get(); }
    PCSZ port() const { return port_.get(); }
    LONG status() const { return status_; }
    LONG jobDataSize() const { return static_cast<LONG>(jobData_.size()); }
    const std::vector<BYTE>& jobData() const { return jobData_; }
    // Puts back job properties kept from before (the selection dialog's Cancel).
    void restoreJobData(std::vector<BYTE> jobData) { jobData_ = std::move(jobData); }
    LONG jobResult() const { return jobResult_; }
    void setJobResult(LONG result) { jobResult_ = result; }

  private:
    // Tells the user that the chosen printer has no readable entry in the profile.
    void reportMissingPrinter(WindowObject* parent);

    HeapText name_;
    HeapText driver_;
    HeapText device_;
    HeapText port_;
    std::vector<BYTE> jobData_;
    // The name chosen whose entry is missing or malformed.
    HeapText missingName_;
    LONG status_ = noPrinter;
    LONG jobResult_ = 0;
};
