// The editor program's application: it names the program, makes the editor's main window with
// an editor window for each file it was started with, and asks for on-line help from the help
// library beside the program.
#pragma once

#include <string>
#include <vector>

#include "app/Application.h"

class EditorMainWindow;

class EditorApp : public Application {
  public:
    static constexpr PCSZ helpLibrary = "HMHELP.HLP";

    explicit EditorApp(PCSZ name, std::vector<std::string> startFiles = {});

    // Overridden operations, in slot order.
    // The files open once the main window shows, so that a file's report has a window to own it.
    void initInstance() override;
    void initMainWindow() override;
    void initHelp() override;

    EditorMainWindow* editorWindow() const;

  private:
    std::vector<std::string> startFiles_;
};
