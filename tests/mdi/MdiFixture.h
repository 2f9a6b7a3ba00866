// An application whose main window is a frame standing in for the MDI frame, with a client
// standing in for the MDI client, on a headless screen; frames, bars and controls to put in it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "framework/Control.h"
#include "framework/HeapText.h"
#include "framework/WindowProcedure.h"
#include "mdi/FrameBarInterface.h"
#include "mdi/FrameWindow.h"
#include "mdi/MdiClientInterface.h"
#include "mdi/MdiFrameInterface.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/pm.h"
#include "pm/testing/DialogDriver.h"
#include "pm/testing/ScriptedUser.h"
#include "tests/support/ApplicationFixture.h"
#include "tests/support/Journal.h"

namespace quorvane::testing {

// Records what its MDI children tell it.
class TestMdiClient : public Window, public MdiClientInterface {
  public:
    explicit TestMdiClient(FrameWindow* frame) : Window(frame, nullptr) {}

    FrameWindow* setActiveChild(FrameWindow* child) override {
        FrameWindow* previous = activeChild;
        activeChild = child;
        note("setActiveChild");
        return previous;
    }
    void childShown(FrameWindow*, bool) override { note("childShown"); }
    void beforeWindowPos(Message&, FrameWindow*) override { note("beforeWindowPos"); }
    void afterWindowPos(Message&, FrameWindow*) override { note("afterWindowPos"); }
    void beforeFramePos(Message&, FrameWindow*) override { note("beforeFramePos"); }
    void afterFramePos(Message&, FrameWindow*) override { note("afterFramePos"); }

    void note(const char* what) { journal.push_back(what); }

    FrameWindow* activeChild = nullptr;
    // What the children told the client and the frame, in order.
    Journal journal;
};

// The main window: unique titles put the number 2 in place of "%s".
class TestMdiFrame : public FrameWindow, public MdiFrameInterface {
  public:
    TestMdiFrame() : FrameWindow(nullptr, "Main", &TestMdiFrame::makeClient) {
        attributes_.x = 10;
        attributes_.y = 10;
        attributes_.cx = 700;
        attributes_.cy = 500;
    }
    static Window* makeClient(FrameWindow& frame) {
        return new (std::nothrow) TestMdiClient(&frame);
    }

    bool mergeMaximized() const override { return merge; }
    void makeTitleUnique(FrameWindow* /*child*/, HeapText& title) override {
        std::string text = title.get() != nullptr ? title.get() : "";
        if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, ":2");
        title.assign(text.c_str());
    }
    void removeWindowEntries() override { mdiClient()->note("removeWindowEntries"); }
    void rebuildWindowEntries() override { mdiClient()->note("rebuildWindowEntries"); }

    TestMdiClient* mdiClient() const { return static_cast<TestMdiClient*>(getClient()); }

    bool merge = true;
};

// A frame placed where the test says.
class PlacedFrame : public FrameWindow {
  public:
    PlacedFrame(WindowObject* parent, PCSZ title, LONG x, LONG y, LONG cx, LONG cy)
        : FrameWindow(parent, title) {
        attributes_.x = x;
        attributes_.y = y;
        attributes_.cx = cx;
        attributes_.cy = cy;
    }
};

// A bar of fixed height along the top of the client area, hidden when its window is.
class TopBar : public Window, public FrameBarInterface {
  public:
    TopBar(FrameWindow* frame, LONG height)
        : Window(frame, nullptr, frameControl), height_(height) {}

    bool placeInFrame(SWP& entry, SWP& client, ULONG /*count*/, SWP* /*entries*/) override {
        if (!WinIsWindowVisible(handle_)) return false;
        client.cy -= height_;
        entry = SWP{SWP_MOVE | SWP_SIZE | SWP_SHOW,
                    height_,
                    client.cx,
                    client.y + client.cy,
                    client.x,
                    0,
                    handle_,
                    0,
                    0};
        return true;
    }
    bool adjustFrameRect(RECTL& rectangle, bool growing) override {
        rectangle.yTop += growing ? height_ : -height_;
        return true;
    }

  private:
    LONG height_;
};

// A platform static control made with a position.
class Label : public Control {
  public:
    explicit Label(WindowObject* parent) : Control(parent, 5, "label", 5, 5, 60, 20) {}
    PCSZ className() const override { return WC_STATIC; }
};

using MdiTestApplication = ApplicationWith<TestMdiFrame>;

// The strings of the program's table that frames use: the error box and the Ctrl keys of the
// system menu of MDI children.
inline void registerFrameStrings() {
    auto& resources = pm::core::ResourceRegistry::instance();
    const std::pair<ULONG, const char*> strings[] = {
        {2, "Window Error"}, {99, "! Continue?"}, {302, "Clientwindow not initialized"},
        {1005, "Ctrl+F4"},   {1006, "Ctrl+F5"},   {1008, "Ctrl+F7"},
        {1009, "Ctrl+F8"},   {1010, "Ctrl+F9"},   {1011, "Ctrl+F10"},
        {1012, "Ctrl+F11"},
    };
    for (const auto& [id, text] : strings) {
        resources.add<std::string>(Application::programModule, id, text);
    }
}

template <typename App = MdiTestApplication>
class MdiTestBase : public ApplicationTest<App> {
  protected:
    void SetUp() override {
        registerFrameStrings();
        ApplicationTest<App>::SetUp();
    }

    TestMdiFrame* main() const { return this->app->main(); }

    // A frame of the class made through the application; none when it could not be made.
    template <typename Frame>
    Frame* made(Frame* frame) {
        return static_cast<Frame*>(this->app->makeWindow(frame));
    }
};

using MdiTest = MdiTestBase<>;

}  // namespace quorvane::testing
