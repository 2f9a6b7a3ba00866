/*
 * Start-up runs the base class's steps first, then opens the start files one by one in the main
 * window and forgets them.
 */
#include "main/EditorApp.h"

#include <utility>

#include "main/EditorMainWindow.h"

EditorApp::EditorApp(PCSZ name, std::vector<std::string> startFiles)
    : Application(name), startFiles_(std::move(startFiles)) {}

void EditorApp::initInstance() {
    Application::initInstance();
    EditorMainWindow* main = editorWindow();
    for (const std::string& file : startFiles_) {
        // The application's window is read again before each file, so the loop stops once the main
        // window is gone or replaced.
        if (main == nullptr || editorWindow() != main) break;
        main->openFile(file.c_str());
    }
    startFiles_.clear();
}

void EditorApp::initMainWindow() {
    mainWindow_ = makeObject<EditorMainWindow>(nullptr, "Quorvane");
    wantHelp_ = true;
}

void EditorApp::initHelp() {
    Application::initHelp();
    helpInit_.phtHelpTable = HELPTABLE_RESOURCE(0);
    helpInit_.fShowPanelId = CMIC_SHOW_PANEL_ID;
    setHelpLibraryName(helpLibrary);
}

EditorMainWindow* EditorApp::editorWindow() const {
    return dynamic_cast<EditorMainWindow*>(mainWindow());
}
