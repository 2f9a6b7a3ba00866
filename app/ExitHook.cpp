#include "app/ExitHook.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/RunTimeError.h"
#include "pm/pmdlg.h"

namespace {

std::terminate_handler previousHandler = nullptr;
PCSZ title = "";
std::atomic<long> reportingThread{0};

}  // namespace

void ExitHook::install(PCSZ programTitle) {
    title = programTitle;
    previousHandler = std::set_terminate(&ExitHook::onTerminate);
}

void ExitHook::endProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(exitStatus(code));
}

// The system keeps only the low 8 bits of an exit code, so a code such as 256 would read as
// success; a failure must never look like one.
int ExitHook::exitStatus(int code) {
    int status = code & 0xFF;
    return code != 0 && status == 0 ? 0xFF : status;
}

void ExitHook::showRunTimeError() {
    // The failing thread may have no queue of its own (or have lost it); the box needs one.
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    char text[256];
    RunTimeError::describe(text);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, title, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

// A run-time error ends the process with its number rather than 0: the program did not finish
// its work, and whoever started it must be able to tell.
void ExitHook::onTerminate() {
    long self = static_cast<long>(gettid());
    long expected = 0;
    if (!reportingThread.compare_exchange_strong(expected, self)) {
        // A failure while the box is up ends the process at once; another thread's failure
        // waits for the first report to end it.
        if (expected == self) endProcess(RunTimeError::number());
        for (;;) pause();
    }
    if (!RunTimeError::pending()) RunTimeError::recordTermination(__builtin_return_address(0));
    int code = RunTimeError::number();
    showRunTimeError();
    RunTimeError::clear();
    std::set_terminate(previousHandler);
    endProcess(code);
}
