// What every printing test stands on: an application whose main window is an edit window, with
// the editor's resources, on a headless screen, and a user who answers its dialogs and message
// boxes.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "editor/EditWindow.h"
#include "main/resources/EditorResources.h"
#include "pm/pm.h"
#include "pm/testing/DialogDriver.h"
#include "pm/testing/ScriptedUser.h"

namespace quorvane::testing {

class PrintApplication : public Application {
  public:
    PrintApplication() : Application("Quorvane") {}
    void initMainWindow() override {
        auto* window = makeObject<EditWindow>(nullptr, "Text");
        if (window != nullptr) window->setPlacement(20, 20, 600, 400);
        mainWindow_ = window;
    }
    EditWindow* window() const { return static_cast<EditWindow*>(mainWindow()); }
};

class PrintApplicationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerEditorResources(Application::programModule); }

    void startApplication() {
        app = std::make_unique<PrintApplication>();
        hab = ThreadAnchor::anchorBlock();
        user = std::make_unique<pm::testing::ScriptedUser>(hab);
        driver = std::make_unique<pm::testing::DialogDriver>();
        app->start();
    }

    void stopApplication() {
        app->destroy();
        driver.reset();
        user.reset();
        app.reset();
    }

    WindowObject* mainWindow() const { return app->mainWindow(); }

    std::unique_ptr<PrintApplication> app;
    HAB hab = 0;
    std::unique_ptr<pm::testing::ScriptedUser> user;
    std::unique_ptr<pm::testing::DialogDriver> driver;
};

}  // namespace quorvane::testing
