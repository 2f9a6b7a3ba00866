#include "print/PrintJob.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/ThreadAnchor.h"
#include "framework/Dialog.h"
#include "pm/pmdlg.h"
#include "print/PrintProgressDialog.h"
#include "print/Printout.h"

namespace {

constexpr ULONG printThreadStack = 16384;
// The last page of a printout that does not know its page count.
constexpr LONG lastPossiblePage = 2147483647;
// How long the user interface thread waits for the print thread at a time before it answers what
// the print thread asks of its windows meanwhile.
constexpr ULONG waitSliceMs = 1;

// Runs what other threads sent to this thread's windows, leaving its posted messages queued.
void serveSentMessages() {
    QMSG message{};
    WinPeekMsg(ThreadAnchor::anchorBlock(), &message, 0, 0, 0, PM_NOREMOVE);
}

}  // namespace

std::atomic<bool> PrintJob::userAborted_{false};
std::mutex PrintJob::progressMutex_;
HWND PrintJob::progressWindow_ = 0;
bool PrintJob::jobEnded_ = false;

PrintJob::PrintJob(Printer& printer, Printout* printout) : printer_(printer), printout_(printout) {}

// ---- The user interface thread ---------------------------------------------------------------

bool PrintJob::run(Printer& printer, WindowObject* parent, Printout* printout) {
    if (parent == nullptr || printout == nullptr) return false;
    PrintJob job(printer, printout);
    if (!job.prepare(parent)) return false;
    job.printWithProgress(parent);
    return job.report(parent);
}

bool PrintJob::userAborted() {
    return userAborted_.load();
}

void PrintJob::requestAbort() {
    userAborted_.store(true);
}

bool PrintJob::progressDialogShown(HWND dialog) {
    std::lock_guard lock(progressMutex_);
    progressWindow_ = dialog;
    return jobEnded_;
}

// A job given up before it prints closes its device context and tells the user nothing.
bool PrintJob::prepare(WindowObject* parent) {
    if (!openDeviceContext()) return false;
    const std::vector<BYTE> openedWith = printer_.jobData();
    const bool ready = chooseOptions(parent) &&
                       (printer_.jobData() == openedWith || reopenWithNewProperties()) &&
                       applySelection();
    if (!ready && presentationSpace_ != 0) printer_.closeDC(deviceContext_, presentationSpace_);
    return ready;
}

bool PrintJob::openDeviceContext() {
    presentationSpace_ = printer_.openDC(deviceContext_, pageSize_);
    if (presentationSpace_ == 0) return false;
    printout_->setPrintParams(deviceContext_, presentationSpace_, pageSize_);
    return true;
}

// Job properties changed with Setup in the print dialog (another sheet, the sheet turned) are
// the job's: the device context opened before the dialog is opened again with them, and the
// pages are counted again on the new page. A range of every page stays every page; a range
// beyond the new last page ends there.
bool PrintJob::reopenWithNewProperties() {
    printer_.closeDC(deviceContext_, presentationSpace_);
    if (!openDeviceContext()) return false;
    const LONG shownPageCount = pageCount_;
    printout_->getDialogInfo(pageCount_);
    hasSelection_ = printout_->getSelection(firstSelectedPage_, lastSelectedPage_);
    if (pageCount_ == 0) return true;
    if (options_.fromPage == 1 && options_.toPage == shownPageCount) options_.toPage = pageCount_;
    options_.toPage = std::min(options_.toPage, pageCount_);
    return true;
}

bool PrintJob::chooseOptions(WindowObject* parent) {
    const bool wantDialog = printout_->getDialogInfo(pageCount_);
    options_ = PrintOptions{};
    options_.toPage = pageCount_ != 0 ? pageCount_ : lastPossiblePage;
    hasSelection_ = printout_->getSelection(firstSelectedPage_, lastSelectedPage_);
    if (!wantDialog) return printout_->chooseOptions(pageCount_, hasSelection_, options_);
    Dialog* dialog = printer_.makePrintDialog(parent, pageCount_, hasSelection_, &options_);
    return execDialogOrFree(dialog) == DID_OK;
}

// Options that ask for the selection of a printout that has none have no pages to print.
bool PrintJob::applySelection() {
    copiesLeft_ = options_.copies;
    if (!options_.selectionOnly) {
        flags_ = 0;
        return true;
    }
    if (!hasSelection_) return false;
    options_.fromPage = firstSelectedPage_;
    options_.toPage = lastSelectedPage_;
    flags_ = Printout::printSelection;
    return options_.fromPage <= options_.toPage;
}

void PrintJob::printWithProgress(WindowObject* parent) {
    printer_.setJobResult(DEV_OK);
    userAborted_.store(false);
    forgetProgressDialog();
    Dialog* dialog = printer_.makeAbortDialog(parent, printout_->title());
    if (!startPrintThread()) {
        delete dialog;
        printer_.closeDC(deviceContext_, presentationSpace_);
        printer_.setJobResult(DEV_ERROR);
        return;
    }
    runProgressDialog(dialog);
    waitForPrintThread();
}

// The user interface thread goes on only once the thread holds the mutex: requesting it any
// earlier would take it from under the thread and not wait at all.
bool PrintJob::startPrintThread() {
    if (DosCreateMutexSem(nullptr, &mutex_, 0, FALSE) != NO_ERROR) return false;
    if (DosCreateThread(&thread_, printThread, reinterpret_cast<std::uintptr_t>(this), CREATE_READY,
                        printThreadStack) != NO_ERROR) {
        DosCloseMutexSem(mutex_);
        return false;
    }
    threadHoldsMutex_.wait(false);
    return true;
}

// Only the print thread ends the dialog with OK. A dialog that could not be run, or that ended
// any other way, leaves the user no Cancel, so the job stops as if cancelled.
void PrintJob::runProgressDialog(Dialog* dialog) {
    if (execDialogOrFree(dialog) != DID_OK) requestAbort();
}

// The print thread may still be asking this thread's windows (the editor) for its lines when
// the dialog ended early; they are answered while this thread waits.
void PrintJob::waitForPrintThread() {
    while (DosRequestMutexSem(mutex_, waitSliceMs) == ERROR_TIMEOUT) serveSentMessages();
    DosReleaseMutexSem(mutex_);
    TID thread = thread_;
    DosWaitThread(&thread, DCWW_WAIT);
    DosCloseMutexSem(mutex_);
}

// A Cancel that came after the last page had nothing left to cancel: the job is reported as
// cancelled only when it stopped for it.
bool PrintJob::report(WindowObject* parent) {
    userAborted_.store(stoppedByUser_);
    const bool printed = printer_.jobResult() == DEV_OK && !stoppedByUser_;
    if (!printed) printer_.reportPrintError(parent, printout_);
    userAborted_.store(false);
    forgetProgressDialog();
    return printed;
}

void PrintJob::forgetProgressDialog() {
    std::lock_guard lock(progressMutex_);
    progressWindow_ = 0;
    jobEnded_ = false;
}

// ---- The print thread ------------------------------------------------------------------------

void PrintJob::printThread(std::uintptr_t job) {
    reinterpret_cast<PrintJob*>(job)->print();
}

// The thread takes no part in the system's shutdown: the job ends by itself or by the user's
// Cancel.
void PrintJob::print() {
    DosRequestMutexSem(mutex_, SEM_INDEFINITE_WAIT);
    threadHoldsMutex_.store(true);
    threadHoldsMutex_.notify_one();
    const HAB anchorBlock = WinInitialize(0);
    const HMQ queue = WinCreateMsgQueue(anchorBlock, 0);
    WinCancelShutdown(queue, TRUE);
    ThreadAnchor::set(anchorBlock, queue);
    printout_->beginPrinting();
    finish(printCopies());
    ThreadAnchor::set(0, 0);
    WinDestroyMsgQueue(queue);
    WinTerminate(anchorBlock);
    DosReleaseMutexSem(mutex_);
}

// Every copy is a document of its own.
LONG PrintJob::printCopies() {
    LONG lastResult = printer_.jobResult();
    for (; copiesLeft_ > 0; --copiesLeft_) {
        lastResult = escape(DEVESC_STARTDOC, true);
        if (lastResult != DEV_OK) return lastResult;
        printout_->beginDocument(options_.fromPage, options_.toPage, flags_);
        if (!printPages(lastResult)) return lastResult;
        printout_->endDocument();
        lastResult = escape(DEVESC_ENDDOC, true);
        if (lastResult != DEV_OK) return lastResult;
    }
    return lastResult;
}

// The first page is drawn before the range is looked at, so a From page beyond the To page is
// printed alone; the range is looked at before the next page number is formed.
bool PrintJob::printPages(LONG& lastResult) {
    for (LONG page = options_.fromPage;; ++page) {
        if (userAborted()) {
            stoppedByUser_ = true;
            return false;
        }
        if (page != options_.fromPage) {
            lastResult = escape(DEVESC_NEWFRAME);
            if (lastResult != DEV_OK) return false;
        }
        printout_->printPage(page, flags_);
        if (page >= options_.toPage || !printout_->hasNextPage(page + 1)) return true;
    }
}

LONG PrintJob::escape(LONG code, bool withTitle) {
    PCSZ title = withTitle ? printout_->title() : nullptr;
    const LONG length = title != nullptr ? LONG(std::strlen(title)) : 0;
    return DevEscape(deviceContext_, code, length, reinterpret_cast<PBYTE>(const_cast<PSZ>(title)),
                     nullptr, nullptr);
}

void PrintJob::finish(LONG lastResult) {
    printer_.setJobResult(lastResult);
    if (lastResult != DEV_OK || stoppedByUser_) escape(DEVESC_ABORTDOC);
    printout_->endPrinting();
    printer_.closeDC(deviceContext_, presentationSpace_);
    endProgressDialog();
}

// The dialog runs its OK processing on its own thread; one not up yet ends itself once it is.
void PrintJob::endProgressDialog() {
    HWND dialog = 0;
    {
        std::lock_guard lock(progressMutex_);
        jobEnded_ = true;
        dialog = progressWindow_;
    }
    if (dialog != 0) WinSendMsg(dialog, PrintProgressDialog::jobEndedMessage, 0, 0);
}
