// One print job: the user interface thread prepares it (device context, page count, print
// dialog), starts a print thread that drives the printer and the printout, and runs the progress
// dialog until the print thread has finished and ended it; then it reports cancellation or
// failure. One job runs at a time: the user interface thread is held in the progress dialog for
// the whole job.
//
// The print thread has its own anchor block and queue and holds the job mutex from its first step
// to its last, so that the user interface thread, which requests the mutex once the dialog has
// ended, waits exactly until the thread is done. The user's Cancel reaches the thread through one
// atomic flag, read before each page.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "pm/pmdos.h"
#include "print/PrintOptions.h"
#include "print/Printer.h"

class Dialog;
class WindowObject;

class PrintJob {
  public:
    // Prints the printout on the printer; true when the job ran to its end without being
    // cancelled. Without a parent or a printout nothing is printed.
    static bool run(Printer& printer, WindowObject* parent, Printout* printout);
    // Whether the user cancelled the job that is running or has just ended.
    static bool userAborted();

    // The progress dialog's side. Cancel asks the job to stop before its next page.
    static void requestAbort();
    // The progress dialog is up; true when the job has already ended and the dialog must end
    // at once.
    static bool progressDialogShown(HWND dialog);

  private:
    PrintJob(Printer& printer, Printout* printout);

    bool prepare(WindowObject* parent);
    bool openDeviceContext();
    bool reopenWithNewProperties();
    bool chooseOptions(WindowObject* parent);
    bool applySelection();
    void printWithProgress(WindowObject* parent);
    bool startPrintThread();
    void runProgressDialog(Dialog* dialog);
    void waitForPrintThread();
    bool report(WindowObject* parent);
    static void forgetProgressDialog();

    static void printThread(std::uintptr_t job);
    void print();
    LONG printCopies();
    bool printPages(LONG& lastResult);
    LONG escape(LONG code, bool withTitle = false);
    void finish(LONG lastResult);
    static void endProgressDialog();

    Printer& printer_;
    Printout* printout_;
    HDC deviceContext_ = 0;
    HPS presentationSpace_ = 0;
    SIZEL pageSize_{0, 0};
    PrintOptions options_;
    ULONG flags_ = 0;
    LONG pageCount_ = 0;
    LONG copiesLeft_ = 0;
    LONG firstSelectedPage_ = 0;
    LONG lastSelectedPage_ = 0;
    bool hasSelection_ = false;
    HMTX mutex_ = 0;
    TID thread_ = 0;
    // Set by the print thread once it holds the mutex; before that the user interface thread
    // must not request it.
    std::atomic<bool> threadHoldsMutex_{false};
    // Set by the print thread when it stopped because the user asked it to.
    bool stoppedByUser_ = false;

    static std::atomic<bool> userAborted_;
    // Whether the job has ended and which window shows its progress, agreed between the print
    // thread and the dialog coming up.
    static std::mutex progressMutex_;
    static HWND progressWindow_;
    static bool jobEnded_;
};
