// The editor program on a headless screen: its application with the editor's resources and help
// library, a user at keyboard and mouse who also answers dialogs, a private folder for files,
// and probes of the tool bar, the menus and the status bar as the user sees them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ThreadAnchor.h"
#include "bars/StatusBar.h"
#include "bars/ToolBar.h"
#include "framework/Commands.h"
#include "framework/Menu.h"
#include "main/EditorApp.h"
#include "main/EditorChild.h"
#include "main/EditorMainWindow.h"
#include "main/resources/EditorResources.h"
#include "main/resources/ResourceIds.h"
#include "mdi/MdiClient.h"
#include "pm/dialogs/FileDialogLayout.h"
#include "pm/pm.h"
#include "pm/testing/DialogDriver.h"
#include "pm/testing/ScriptedUser.h"
#include "tests/support/ApplicationFixture.h"
#include "tests/support/TempFolder.h"

namespace quorvane::testing {

using pm::display::ModAlt;
using pm::display::ModShift;

class EditorTest : public ApplicationTest<EditorApp> {
  protected:
    static void SetUpTestSuite() { registerEditorResources(Application::programModule); }

    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        // The built-in PDF printer, saving into the folder, is the one printer.
        writeFile("profile.ini",
                  "[PM_SPOOLER]\nPRINTER=PDF;\n[PM_SPOOLER_PRINTER]\nPDF=PDF;PDF.PDF file;;\n");
        std::filesystem::create_directory(path("printed"));
        setenv("QUORVANE_PROFILE", path("profile.ini").c_str(), 1);
        setenv("QUORVANE_PDF_DIR", path("printed").c_str(), 1);
        start({});
    }
    void TearDown() override {
        stop();
        unsetenv("QUORVANE_PROFILE");
        unsetenv("QUORVANE_PDF_DIR");
    }

    // The program as started with the files on its command line; the user's first steps are
    // planned before it starts.
    void start(std::vector<std::string> files, std::function<void()> planSteps = {}) {
        startFiles = std::move(files);
        firstSteps = std::move(planSteps);
        driver = std::make_unique<pm::testing::DialogDriver>();
        startApplication();
        ASSERT_NE(main(), nullptr);
        user->runUntilIdle();
    }
    std::unique_ptr<EditorApp> makeApplication() const override {
        return std::make_unique<EditorApp>("Quorvane", startFiles);
    }
    void planFirstSteps() override {
        emptyClipboard();
        if (firstSteps) firstSteps();
    }
    void stop() {
        if (app == nullptr) return;
        stopApplication();
        driver.reset();
    }
    void restart(std::vector<std::string> files, std::function<void()> planSteps = {}) {
        stop();
        start(std::move(files), std::move(planSteps));
    }

    // What another test cut stays on the clipboard, which Paste follows.
    static void emptyClipboard() {
        HAB hab = ThreadAnchor::anchorBlock();
        WinOpenClipbrd(hab);
        WinEmptyClipbrd(hab);
        WinCloseClipbrd(hab);
    }

    EditorMainWindow* main() const { return app->editorWindow(); }
    MdiClient* client() const { return main()->mdiClient(); }
    EditorChild* activeChild() const { return dynamic_cast<EditorChild*>(client()->activeChild()); }
    HWND editorOf(EditorChild* child) const { return child->editor()->handle(); }

    std::string path(const std::string& name) const { return folder + "/" + name; }
    std::string writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

    // The command as a menu item sends it to the main window.
    void command(USHORT identifier) {
        WinPostMsg(main()->handle(), WM_COMMAND, MPFROMSHORT(identifier),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
        user->runUntilIdle();
    }
    EditorChild* newEditor() {
        command(command::newFile);
        return activeChild();
    }

    // Types into the window with the focus.
    void type(const char* text) {
        user->type(text);
        user->runUntilIdle();
    }

    // Selects the last characters typed, with Shift and the arrow keys.
    void selectBack(int characters) {
        for (int i = 0; i < characters; ++i) user->key(VK_LEFT, ModShift);
        user->runUntilIdle();
    }

    // ---- The tool bar ----

    HWND button(USHORT command) const {
        const ToolBar* bar = main()->toolBar();
        LONG position = bar->itemIndex(LONG(command + ToolBar::buttonIdOffset));
        return position > 0 ? bar->item(position)->window : 0;
    }
    bool buttonEnabled(USHORT command) const { return WinIsWindowEnabled(button(command)); }
    void clickButton(USHORT command) {
        user->click(button(command), 13, 13);
        user->runUntilIdle();
    }
    // The commands whose buttons are enabled, in bar order.
    std::vector<USHORT> enabledButtons() const {
        std::vector<USHORT> enabled;
        const ToolBar* bar = main()->toolBar();
        for (LONG position = 1; position <= bar->itemCount(); ++position) {
            const ToolBarItem* item = bar->item(position);
            if (WinIsWindowEnabled(item->window)) {
                enabled.push_back(
                    USHORT(WinQueryWindowUShort(item->window, QWS_ID) - ToolBar::buttonIdOffset));
            }
        }
        return enabled;
    }

    // ---- The menus ----

    bool itemEnabled(USHORT item) const {
        MENUITEM found{};
        if (!Menu(main()->menuBar()->rootMenu()).queryItem(item, true, found)) return false;
        return !(found.afAttribute & MIA_DISABLED);
    }
    // Which of the items are enabled, in order.
    std::vector<USHORT> enabledItems(std::initializer_list<USHORT> items) const {
        std::vector<USHORT> enabled;
        for (USHORT item : items) {
            if (itemEnabled(item)) enabled.push_back(item);
        }
        return enabled;
    }
    // The pull-down opened with its mnemonic, as the user opens it.
    void openPullDown(char mnemonic) {
        user->chord(std::uint8_t(mnemonic), ModAlt);
        user->runUntilIdle();
    }
    // Esc closes the pull-down and the second leaves the menu bar.
    void closeMenu() {
        pressKey(VK_ESC);
        pressKey(VK_ESC);
    }
    void pressKey(USHORT virtualKey) {
        user->key(virtualKey);
        user->runUntilIdle();
    }

    // ---- The status bar ----

    // The hint the status bar shows; empty when it shows its fields.
    std::string shownHint() const {
        StatusBarData data{};
        main()->statusBar()->transfer(reinterpret_cast<BYTE*>(&data), transferFromControls);
        std::string hint = data.hintMode && data.hintText != nullptr ? data.hintText : "";
        delete[] data.hintText;
        delete[] data.rightText;
        return hint;
    }

    // ---- Dialogs ----

    void answerFileDialog(const std::string& name, USHORT button = USHORT(DID_OK)) {
        user->whenIdle([this, name, button] {
            HWND dialog = driver->activeDialog();
            driver->setControlText(dialog, pm::dialogs::FileDialogLayout::kNameField, name);
            driver->press(dialog, button);
        });
    }
    void answerMessageBox() {
        user->whenIdle([this] { driver->press(driver->activeDialog(), USHORT(MBID_OK)); });
    }

    pm::testing::TempFolder temp{"editor"};
    const std::string folder = temp.path().string();
    std::unique_ptr<pm::testing::DialogDriver> driver;
    // The files on the command line of the program as the test starts it, and what its user
    // does first.
    std::vector<std::string> startFiles;
    std::function<void()> firstSteps;
};

}  // namespace quorvane::testing
