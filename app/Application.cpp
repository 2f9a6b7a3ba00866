#include "app/Application.h"

#include "app/ExitHook.h"
#include "app/ThreadAnchor.h"
#include "framework/BoundedText.h"
#include "framework/Dialog.h"
#include "framework/ObjectWatch.h"
#include "framework/WindowObject.h"
#include "pm/pmdlg.h"
#include "pm/pmdos.h"

Application* theApplication = nullptr;

namespace {

// Codes up to this one end the program without asking.
constexpr LONG lastFatalCode = 199;

// The error box's string-table entries and their buffers: a message of up to 179 characters,
// the suffix and the terminator fit the 200-byte message buffer.
constexpr LONG messageBufferSize = 200;
constexpr LONG messageCapacity = 180;
constexpr ULONG continueSuffixId = 99;
constexpr LONG suffixCapacity = 20;
constexpr LONG titleCapacity = 101;
constexpr PCSZ unknownErrorTitle = "Unknown Error";
constexpr PCSZ continueSuffix = "! Continue?";
constexpr PCSZ unknownErrorMessage = "Unknown Error! Continue?";

constexpr ULONG mainWindowErrorTitle = 1;
constexpr ULONG windowErrorTitle = 2;
constexpr ULONG helpErrorTitle = 3;
constexpr ULONG unknownErrorTitleId = 4;

// Compared as unsigned distances, so that codes from 500 up fall to the unknown title too.
ULONG titleIdFor(LONG code) {
    if (ULONG(code - 200) < 100) return mainWindowErrorTitle;
    if (ULONG(code - 300) < 100) return windowErrorTitle;
    if (ULONG(code - 400) < 100) return helpErrorTitle;
    return unknownErrorTitleId;
}

}  // namespace

Application::Application(PCSZ name, HMODULE module) : resourceModule_(module) {
    theApplication = this;
    appTitle_.assign(name);
    openWindowSystem();
}

Application::~Application() {
    if (theApplication == this) theApplication = nullptr;
}

void Application::openWindowSystem() {
    HAB hab = WinInitialize(0);
    ThreadAnchor::set(hab, 0);
    if (hab == 0) reportError(100);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    ThreadAnchor::set(hab, hmq);
    if (hmq == 0) reportError(101);
}

void Application::start() {
    initApplication();
    initInstance();
}

// ---- Shutdown --------------------------------------------------------------------------------

void Application::destroy() {
    if (shutDown_) return;
    shutDown_ = true;
    if (mainWindow_ != nullptr) mainWindow_->closeWindow();
    if (wantHelp_) {
        helpInit_.pszHelpLibraryName = nullptr;
        helpLibraryName_.clear();
        if (helpInstance_ != 0) WinDestroyHelpInstance(helpInstance_);
        helpInstance_ = 0;
    }
    helpInit_.pszHelpWindowTitle = nullptr;
    appTitle_.clear();
    WinDestroyMsgQueue(ThreadAnchor::messageQueue());
    WinTerminate(ThreadAnchor::anchorBlock());
    ThreadAnchor::set(0, 0);
}

// ---- Start-up --------------------------------------------------------------------------------

void Application::initApplication() {}

void Application::initInstance() {
    initMainWindow();
    makeWindow(mainWindow_);
    if (mainWindow_ == nullptr) ExitHook::endProcess(exitCode_);
    WinSetWindowPos(mainWindow_->handle(), 0, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
    if (wantHelp_) startHelp();
}

void Application::startHelp() {
    initHelp();
    helpInstance_ = WinCreateHelpInstance(ThreadAnchor::anchorBlock(), &helpInit_);
    if (helpInstance_ == 0) {
        reportError(400);
        return;
    }
    if (mainWindow_ != nullptr) WinAssociateHelpInstance(helpInstance_, mainWindow_->handle());
}

void Application::initHelp() {
    helpInit_.cb = sizeof(HELPINIT);
    helpInit_.pszHelpWindowTitle = appTitle_.data();
}

bool Application::setHelpLibraryName(PCSZ name) {
    bool copied = helpLibraryName_.assign(name);
    helpInit_.pszHelpLibraryName = helpLibraryName_.data();
    return copied;
}

LONG Application::helpError(LONG /*code*/) {
    return 0;
}

MRESULT Application::sendHelpMessage(ULONG msg, MPARAM param1, MPARAM param2) {
    if (helpInstance_ == 0) return nullptr;
    return WinSendMsg(helpInstance_, msg, param1, param2);
}

// ---- Running ---------------------------------------------------------------------------------

void Application::run() {
    messageLoop();
}

void Application::messageLoop() {
    HAB hab = ThreadAnchor::anchorBlock();
    for (;;) {
        QMSG message{};
        if (WinGetMsg(hab, &message, 0, 0, 0)) {
            WinDispatchMsg(hab, &message);
            continue;
        }
        // Without a queue there is nothing to wait for.
        if (message.msg != WM_QUIT || quitting_) return;
        // A WM_QUIT from outside the application's own shutdown is a request to end, which
        // every window must agree to.
        WinDispatchMsg(hab, &message);
        quit(true);
    }
}

// Making the window may free the object, so nothing of it is touched after create; the main
// window's going also clears mainWindow_, which is why the object is compared with it before.
WindowObject* Application::makeWindow(WindowObject* object) {
    madeObjectFreed_ = false;
    if (object == nullptr) {
        reportError(mainWindow_ == nullptr ? 201 : 301);
        return nullptr;
    }
    if (object->handle() != 0) return nullptr;
    bool isMainWindow = object == mainWindow_;
    ObjectWatch watch(object);
    bool created = object->create();
    // Set after create: the windows it made for children have set it meanwhile.
    madeObjectFreed_ = watch.objectFreed();
    if (madeObjectFreed_) return nullptr;
    if (!created) {
        reportError(isMainWindow ? 200 : 300);
        return nullptr;
    }
    return object;
}

// As in makeWindow: a run that made a window has freed the dialog by the time it returns, and
// only the watch can tell that from a dialog that got no window.
ULONG Application::execDialog(Dialog* dialog) {
    madeObjectFreed_ = false;
    if (dialog == nullptr) {
        reportError(301);
        return 0;
    }
    ObjectWatch watch(dialog);
    ULONG result = dialog->execute();
    madeObjectFreed_ = watch.objectFreed();
    return result;
}

bool Application::canClose() {
    return mainWindow_ == nullptr || mainWindow_->canClose();
}

void Application::quit(bool confirm) {
    if (confirm && !canClose()) return;
    quitting_ = true;
    closeMainWindow();
}

// A main window object whose window was never made has no destroy protocol to post the
// loop's WM_QUIT, so it is posted here; otherwise the program could not end.
void Application::closeMainWindow() {
    if (mainWindow_ == nullptr) return;
    if (mainWindow_->handle() == 0) {
        WinPostMsg(0, WM_QUIT, nullptr, nullptr);
        return;
    }
    mainWindow_->closeWindow();
}

void Application::mainWindowDestroyed() {
    quitting_ = true;
    WinPostMsg(0, WM_QUIT, nullptr, nullptr);
    mainWindow_ = nullptr;
}

// ---- Texts and errors ------------------------------------------------------------------------

LONG Application::loadString(ULONG identifier, PSZ buffer, LONG capacity) {
    if (capacity > 0 && buffer != nullptr) buffer[0] = '\0';
    return WinLoadString(ThreadAnchor::anchorBlock(), resourceModule_, identifier, capacity,
                         buffer);
}

void Application::reportError(LONG code) {
    if (code == 0) return;
    exitCode_ = code;
    if (code <= lastFatalCode) {
        DosBeep(1000, 1000);
        ExitHook::endProcess(code);
    }
    askToContinue(code);
}

// The box belongs to the desktop, so it shows even when there is no main window.
void Application::askToContinue(LONG code) {
    char message[messageBufferSize];
    char title[titleCapacity];
    if (loadString(ULONG(code), message, messageCapacity) > 0) {
        if (loadString(continueSuffixId, title, suffixCapacity) == 0)
            copyBounded(title, continueSuffix);
        appendBounded(message, title);
        if (loadString(titleIdFor(code), title, titleCapacity) == 0)
            copyBounded(title, unknownErrorTitle);
    } else {
        copyBounded(title, unknownErrorTitle);
        copyBounded(message, unknownErrorMessage);
    }
    ULONG answer = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, message, title, 0,
                                 MB_YESNO | MB_ERROR | MB_MOVEABLE);
    if (answer == MBID_NO) ExitHook::endProcess(code);
}
