// An application whose main window is an MDI frame with the editor's menu bar, accelerators,
// strings and window-list dialog, on a headless screen; children to insert into it, and the
// probes the tests read the menus and the screen with.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "framework/Menu.h"
#include "framework/WindowUtilities.h"
#include "main/resources/EditorResources.h"
#include "mdi/MdiClient.h"
#include "mdi/MdiFrame.h"
#include "pm/pm.h"
#include "pm/testing/DialogDriver.h"
#include "pm/testing/ScriptedUser.h"
#include "tests/support/ApplicationFixture.h"

namespace quorvane::testing {

// The editor's main window as far as the MDI frame goes: its Window pull-down is the third.
class MainFrame : public MdiFrame {
  public:
    MainFrame() : MdiFrame(nullptr, "Quorvane") {
        setWindowMenuPos(2);
        setPlacement(10, 10, 800, 600);
    }
};

// A client that counts the notifications that reach it unhandled.
class CountingClient : public Window {
  public:
    explicit CountingClient(FrameWindow* frame) : Window(frame, nullptr) {}
    void defaultChildNotify(Message& message) override {
        ++notifications;
        Window::defaultChildNotify(message);
    }
    int notifications = 0;
};

// An MDI child that answers canClose as told, and counts the questions.
class Document : public FrameWindow {
  public:
    Document(WindowObject* parent, PCSZ title)
        : FrameWindow(parent, title, [](FrameWindow& frame) -> Window* {
              return new (std::nothrow) CountingClient(&frame);
          }) {}
    bool canClose() override {
        ++closeQuestions;
        return agreesToClose && FrameWindow::canClose();
    }
    CountingClient* countingClient() const { return static_cast<CountingClient*>(getClient()); }

    bool agreesToClose = true;
    int closeQuestions = 0;
};

// A menu item as it shows.
struct Item {
    USHORT id;
    std::string text;
    bool operator==(const Item&) const = default;
};
using Items = std::vector<Item>;

using MdiFrameApplication = ApplicationWith<MainFrame>;

class MdiFrameTest : public ApplicationTest<MdiFrameApplication> {
  protected:
    static void SetUpTestSuite() { registerEditorResources(Application::programModule); }

    MainFrame* main() const { return app->main(); }
    MdiClient* client() const { return main()->mdiClient(); }
    HWND clientWindow() const { return client()->handle(); }

    // A document inserted by the main window; none when it could not be made.
    Document* insert(PCSZ title = "Document") {
        auto* document = makeObject<Document>(main(), title);
        auto* inserted = static_cast<Document*>(main()->insertChild(document));
        user->runUntilIdle();
        return inserted;
    }
    std::vector<Document*> insertMany(int count) {
        std::vector<Document*> documents;
        for (int i = 0; i < count; ++i) documents.push_back(insert());
        return documents;
    }

    // The identifiers and texts of a menu's items, in order.
    static Items itemsOf(HWND menuWindow) {
        Menu menu(menuWindow);
        Items items;
        for (SHORT position = 0; position < menu.itemCount(); ++position) {
            USHORT id = menu.itemIdAt(position);
            char text[128] = {};
            menu.itemText(id, sizeof text, text);
            items.push_back({id, text});
        }
        return items;
    }
    HWND menuBarWindow() const { return main()->menuBar()->rootMenu(); }
    HWND windowMenu() const { return Menu(menuBarWindow()).submenuOf(MdiFrame::windowMenuId); }
    // The items after the editor's own ten Window commands.
    Items windowEntries() const {
        Items items = itemsOf(windowMenu());
        return Items(items.begin() + 10, items.end());
    }
    bool windowMenuEnabled() const {
        MENUITEM item{};
        Menu(menuBarWindow()).queryItem(MdiFrame::windowMenuId, false, item);
        return !(item.afAttribute & MIA_DISABLED);
    }
    static bool isChecked(HWND menuWindow, USHORT id) {
        MENUITEM item{};
        Menu(menuWindow).queryItem(id, false, item);
        return (item.afAttribute & MIA_CHECKED) != 0;
    }

    static SWP positionOf(HWND hwnd) {
        SWP position{};
        WinQueryWindowPos(hwnd, &position);
        return position;
    }
    HWND focusedFrame() const {
        HWND focus = WinQueryFocus(HWND_DESKTOP);
        return focus != 0 ? WinQueryWindow(focus, QW_PARENT) : 0;
    }

    pm::testing::DialogDriver dialogs;
};

}  // namespace quorvane::testing
