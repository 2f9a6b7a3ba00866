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
#include "tests/support/ApplicationFixture.h"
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
class TestApplication : public ApplicationWith<TestWindow> {
  public:
    TestApplication()
        : ApplicationWith([this] {
              auto* window = new (std::nothrow) TestWindow(nullptr, "main", &journal);
              window->creation().x = 10;
              window->creation().y = 10;
              window->creation().cx = 600;
              window->creation().cy = 400;
              return window;
          }) {}

    Journal journal;
};

class FrameworkTest : public ApplicationTest<TestApplication> {
  protected:
    // The application as it is once started: the loop has not run yet.
    void SetUp() override {
        startApplication();
        ASSERT_NE(app->main(), nullptr);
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
};

}  // namespace quorvane::testing
