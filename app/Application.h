// The one application object: the main thread's connection to the window system, the main
// window, the message loop, help, error reporting and shutdown; the service point every window
// uses for things that concern the whole program.
#pragma once

#include "framework/HeapText.h"
#include "pm/pmhelp.h"
#include "pm/pmwin.h"

class Dialog;
class WindowObject;

class Application {
  public:
    // The resources of the program itself are registered under this module.
    static constexpr HMODULE programModule = 0;

    // Opens the thread's anchor block and message queue (failing that, the program ends with
    // error 100 or 101). The construction ends in start(), which the program entry calls once
    // the concrete application exists: its initMainWindow cannot be reached from here.
    explicit Application(PCSZ name, HMODULE module = programModule);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // destroy() is the shutdown; the C++ destructor only lets go of theApplication.
    virtual ~Application();

    // initApplication, then initInstance.
    void start();

    // The virtual operations, in slot order. (Slots 11 and 12 are empty and never called.)
    virtual void destroy();
    virtual void initApplication();
    virtual void initInstance();
    virtual void initMainWindow() = 0;
    virtual void run();
    virtual void messageLoop();
    virtual WindowObject* makeWindow(WindowObject* object);
    // Runs the dialog modally and answers its result; without a dialog, reports error 301 and
    // answers 0. Whether the dialog is still the caller's to free afterwards: madeObjectFreed();
    // execDialogOrFree runs it and frees it for a caller who wants only the answer.
    virtual ULONG execDialog(Dialog* dialog);
    virtual bool canClose();
    virtual void quit(bool confirm);
    virtual LONG loadString(ULONG identifier, PSZ buffer, LONG capacity);
    virtual void reportError(LONG code);
    virtual void initHelp();
    virtual LONG helpError(LONG code);

    // With a help instance, sends it the message and answers its result; otherwise sends
    // nothing and answers 0.
    MRESULT sendHelpMessage(ULONG msg, MPARAM param1, MPARAM param2);

    // The destroy protocol's part when the main window's window goes: the application is now
    // quitting, the loop gets its WM_QUIT, and there is no main window any more.
    void mainWindowDestroyed();

    bool quitting() const { return quitting_; }
    PCSZ appTitle() const { return appTitle_.get(); }
    WindowObject* mainWindow() const { return mainWindow_; }
    HMODULE resourceModule() const { return resourceModule_; }
    bool wantHelp() const { return wantHelp_; }
    const HELPINIT& helpInit() const { return helpInit_; }
    HWND helpInstance() const { return helpInstance_; }
    LONG exitCode() const { return exitCode_; }
    // Whether the object given to the latest makeWindow or execDialog was freed before that
    // returned. For makeWindow: its window was destroyed while being made (a window may close
    // itself in its set-up); makeWindow then answers none without a report, as for a window that
    // could not be made, but the object is no longer the caller's to free. For execDialog: true
    // after every run that made a window, DID_ERROR included (the window was destroyed before the
    // dialog was dismissed, which is not reported); false when no window could be made, reported
    // as error 300, and the dialog is still the caller's.
    bool madeObjectFreed() const { return madeObjectFreed_; }

  protected:
    // A heap copy of the help library's name for the help record, freed at shutdown; false
    // when it cannot be allocated.
    bool setHelpLibraryName(PCSZ name);

    bool quitting_ = false;
    HeapText appTitle_;
    WindowObject* mainWindow_ = nullptr;
    HMODULE resourceModule_;
    bool wantHelp_ = false;
    HELPINIT helpInit_{};
    HWND helpInstance_ = 0;
    LONG exitCode_ = 0;

  private:
    void openWindowSystem();
    void startHelp();
    void closeMainWindow();
    void askToContinue(LONG code);
    bool shutDown_ = false;
    bool madeObjectFreed_ = false;
    HeapText helpLibraryName_;
};

// The one application object of the process.
extern Application* theApplication;
