// An application with the main window the test names, on the headless screen, and a scripted
// user in front of it: what a test of a window that lives in a running program stands on.
//
//   using MdiFrameApplication = ApplicationWith<MainFrame>;  // made as MainFrame is made
//   class MdiFrameTest : public ApplicationTest<MdiFrameApplication> { ... };
//
// A main window that needs arguments comes from a maker, in the fixture's makeApplication:
//   return std::make_unique<BarApplication>([] { return makeObject<BarFrame>(flags); });
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "framework/Making.h"
#include "pm/pm.h"
#include "pm/testing/ScriptedUser.h"

namespace quorvane::testing {

template <typename MainWindow>
class ApplicationWith : public Application {
  public:
    using MainWindowMaker = std::function<MainWindow*()>;

    // The main window made through the framework's making helper.
    ApplicationWith() requires std::is_default_constructible_v<MainWindow>
        : ApplicationWith([] { return makeObject<MainWindow>(); }) {}
    // The main window made by the test when the application starts; none when it failed.
    explicit ApplicationWith(MainWindowMaker makeMainWindow)
        : Application("Quorvane"), makeMainWindow_(std::move(makeMainWindow)) {}

    void initMainWindow() override { mainWindow_ = makeMainWindow_(); }
    MainWindow* main() const { return static_cast<MainWindow*>(mainWindow()); }

  private:
    MainWindowMaker makeMainWindow_;
};

template <typename App>
class ApplicationTest : public ::testing::Test {
  protected:
    // The application is up with its main window, and the loop has run until idle.
    void SetUp() override {
        startApplication();
        ASSERT_NE(app, nullptr) << "an application that needs arguments is made by makeApplication";
        ASSERT_NE(app->mainWindow(), nullptr);
        user->runUntilIdle();
    }
    void TearDown() override { stopApplication(); }

    // The application SetUp starts; a test whose main window needs arguments makes it here.
    virtual std::unique_ptr<App> makeApplication() const {
        if constexpr (std::is_default_constructible_v<App>) {
            return std::make_unique<App>();
        } else {
            return nullptr;
        }
    }

    // What the user does once the loop runs, planned before the application starts.
    virtual void planFirstSteps() {}

    // The application's main window is set up; the loop has not run yet.
    void startApplication() {
        app = makeApplication();
        hab = ThreadAnchor::anchorBlock();
        user = std::make_unique<pm::testing::ScriptedUser>(hab);
        planFirstSteps();
        if (app) app->start();
    }
    // The user goes with the application: each watches the platform alone.
    void stopApplication() {
        if (app) app->destroy();
        user.reset();
        app.reset();
    }

    std::unique_ptr<App> app;
    HAB hab = 0;
    std::unique_ptr<pm::testing::ScriptedUser> user;
};

}  // namespace quorvane::testing
