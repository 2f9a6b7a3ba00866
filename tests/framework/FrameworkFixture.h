// An application with a plain main window on a headless screen, and window classes whose
// behaviour each test scripts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "framework/Window.h"
#include "framework/WindowProcedure.h"
#include "pm/pm.h"
#include "pm/testing/MessageSpy.h"
#include "pm/testing/ScriptedUser.h"
#include "tests/support/Journal.h"

namespace quorvane::testing {

// A framework window that answers canClose as told and writes its default operations into a
// journal.
class TestWindow : public Window {
  public:
    TestWindow(WindowObject* parent, PCSZ title, Journal* journal = nullptr, ULONG classFlags = 0)
        : Window(parent, title, classFlags), journal_(journal) {}
    TestWindow(WindowObject* parent, ULONG identifier, Journal* journal)
        : Window(parent, identifier, FromResource{}), journal_(journal) {}
    ~TestWindow() override { note("freed"); }

    void defaultCommand(Message& message) override {
        note("defaultCommand");
        Window::defaultCommand(message);
    }
    void defaultChildNotify(Message& message) override {
        note("defaultChildNotify");
        Window::defaultChildNotify(message);
    }
    void defaultNotification(Message& message) override {
        note("defaultNotification");
        Window::defaultNotification(message);
    }
    void setupWindow() override {
        ++setups;
        Window::setupWindow();
    }
    bool canClose() override {
        note("canClose");
        return agreesToClose && Window::canClose();
    }

    WindowAttributes& creation() { return attributes_; }
    void note(const std::string& what) {
        if (journal_ != nullptr) journal_->push_back(name() + ":" + what);
    }
    std::string name() const { return attributes_.text.empty() ? "?" : attributes_.text.get(); }

    bool agreesToClose = true;
    int setups = 0;

  private:
    Journal* journal_;
};

// The application, with a TestWindow as main window placed on the screen.
class TestApplication : public Application {
  public:
    TestApplication() : Application("Quorvane") {}
    void initMainWindow() override {
        auto* window = new (std::nothrow) TestWindow(nullptr, "main", &journal);
        window->creation().x = 10;
        window->creation().y = 10;
        window->creation().cx = 600;
        window->creation().cy = 400;
        mainWindow_ = window;
    }
    TestWindow* main() const { return static_cast<TestWindow*>(mainWindow()); }

    Journal journal;
};

class FrameworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app = std::make_unique<TestApplication>();
        hab = ThreadAnchor::anchorBlock();
        user = std::make_unique<pm::testing::ScriptedUser>(hab);
        app->start();
        ASSERT_NE(app->main(), nullptr);
    }

    void TearDown() override {
        app->destroy();
        user.reset();
        app.reset();
    }

    // A window of the framework's own class, child of the parent object, made through the
    // application.
    TestWindow* makeChild(WindowObject* parent, PCSZ title, LONG x = 0, LONG y = 0, LONG cx = 50,
                          LONG cy = 50) {
        auto* child = new (std::nothrow) TestWindow(parent, title, &app->journal);
        child->creation().x = x;
        child->creation().y = y;
        child->creation().cx = cx;
        child->creation().cy = cy;
        return static_cast<TestWindow*>(app->makeWindow(child));
    }

    std::unique_ptr<TestApplication> app;
    HAB hab = 0;
    std::unique_ptr<pm::testing::ScriptedUser> user;
};

}  // namespace quorvane::testing
