// A thread with an anchor block, a queue and a headless screen, a client class whose behaviour a
// test scripts per message, and a small program's resources: a menu bar with two pull-downs and
// an accelerator table.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pm/core/ResourceRegistry.h"
#include "pm/pmframe.h"
#include "pm/pmgpi.h"
#include "pm/pmmenu.h"
#include "pm/pmres.h"
#include "pm/pmwin.h"
#include "pm/testing/MessageSpy.h"
#include "pm/testing/ScreenSnapshot.h"
#include "pm/testing/ScriptedUser.h"

namespace pm::testing {

using Handler = std::function<std::optional<MRESULT>(HWND, MPARAM, MPARAM)>;

// One table of handlers serves the whole process and every window of the client class, so a
// handler that must tell windows apart looks at its HWND argument. Handlers stay until they are
// replaced or cleared; registering a second one for the same message replaces the first.
class ClientScript {
  public:
    static ClientScript& instance() {
        static ClientScript script;
        return script;
    }
    void on(ULONG msg, Handler handler) { handlers_[msg] = std::move(handler); }
    void clear() { handlers_.clear(); }
    // No value comes back both when nothing is registered and when the handler declines, and
    // scriptedClient then goes on with its own processing. A value that holds nullptr is an answer
    // of zero and ends the processing there.
    std::optional<MRESULT> react(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        auto it = handlers_.find(msg);
        if (it == handlers_.end()) return std::nullopt;
        // The copy keeps the running function alive if the handler replaces or clears its own
        // entry while it runs.
        Handler handler = it->second;
        return handler(hwnd, mp1, mp2);
    }

  private:
    std::map<ULONG, Handler> handlers_;
};

// Paints itself white, so that the frame's own parts stand out in screenshots.
inline MRESULT scriptedClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (auto answer = ClientScript::instance().react(hwnd, msg, mp1, mp2)) return *answer;
    if (msg == WM_PAINT) {
        RECTL rect;
        HPS hps = WinBeginPaint(hwnd, 0, &rect);
        WinFillRect(hps, &rect, CLR_WHITE);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

inline constexpr const char* kClientClass = "Frame Test Client";
inline constexpr ULONG kResources = 7100;  // menu and accelerator table of the test program
inline constexpr USHORT kFileMenu = 100, kEditMenu = 200;
inline constexpr USHORT kNew = 101, kOpen = 102, kSave = 103, kQuit = 104;
inline constexpr USHORT kCut = 201, kCopy = 202, kPaste = 203;

// Menu and accelerator table share module 0 and one id, and the registry tells them apart by
// template type. That lets makeFrame name both with the single resource id of WinCreateStdWindow.
inline void registerTestResources() {
    MenuTemplate menu;
    menu.items = {
        {MIS_TEXT | MIS_SUBMENU,
         0,
         kFileMenu,
         "~File",
         {{MIS_TEXT, 0, kNew, "~New", {}},
          {MIS_TEXT, 0, kOpen, "~Open...", {}},
          {MIS_TEXT, 0, kSave, "~Save\tF2", {}},
          {MIS_SEPARATOR, 0, 0, "", {}},
          {MIS_TEXT, 0, kQuit, "~Quit", {}}}},
        {MIS_TEXT | MIS_SUBMENU,
         0,
         kEditMenu,
         "~Edit",
         {{MIS_TEXT, 0, kCut, "Cu~t\tShift+Del", {}},
          {MIS_TEXT, MIA_DISABLED, kCopy, "~Copy\tCtrl+Ins", {}},
          {MIS_TEXT, MIA_CHECKED, kPaste, "~Paste\tShift+Ins", {}}}},
    };
    core::ResourceRegistry::instance().add(0, kResources, menu);
    // These entries decide which keys work; the key names after the tabs in the menu are only
    // labels. Cut, for example, is labelled Shift+Del but is reached here through Shift+F4.
    AccelTableTemplate accel;
    accel.entries = {{AF_VIRTUALKEY, VK_F2, kSave},
                     {AF_VIRTUALKEY | AF_SHIFT, VK_F4, kCut},
                     {AF_CHAR | AF_CONTROL, 'n', kNew}};
    core::ResourceRegistry::instance().add(0, kResources, accel);
}

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        user = std::make_unique<ScriptedUser>(hab);
        ASSERT_TRUE(WinRegisterClass(hab, kClientClass, scriptedClient, 0, 4));
        registerTestResources();
    }

    void TearDown() override {
        // The scripted user goes first, while the queue and the anchor block it was made with
        // still exist. The script is cleared because it outlives the fixture and would otherwise
        // answer in the next test.
        user.reset();
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        ClientScript::instance().clear();
    }

    // A standard window of the test program, shown at a place of the screen.
    HWND makeFrame(ULONG flags = 0x40001C3B | FCF_MENU | FCF_ACCELTABLE, LONG x = 100, LONG y = 200,
                   LONG cx = 400, LONG cy = 300, HWND parent = HWND_DESKTOP,
                   const char* title = "Test Window") {
        // Without this the shell would choose the place, while tests rely on the rectangle passed
        // in, such as 100, 200, 400, 300.
        flags &= ~FCF_SHELLPOSITION;
        HWND frame =
            WinCreateStdWindow(parent, 0, &flags, kClientClass, title, 0, 0, kResources, &client);
        if (!frame) return 0;
        WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        // Lets posted messages and painting finish, so that a test starts from a settled window.
        user->runUntilIdle();
        return frame;
    }

    void on(ULONG msg, Handler handler) { ClientScript::instance().on(msg, std::move(handler)); }

    SWP positionOf(HWND hwnd) {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        return swp;
    }

    RECTL itemRect(HWND menu, USHORT id) {
        // Stays all zero if the menu does not fill it. FALSE keeps the search out of submenus, so
        // an item of a pull-down needs the pull-down's own handle.
        RECTL rect{0, 0, 0, 0};
        WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), &rect);
        return rect;
    }

    HWND submenuOf(HWND menu, USHORT id) {
        // Zeroed first, so that an item that is not found gives 0 as its submenu.
        MENUITEM item{};
        WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), &item);
        return item.hwndSubMenu;
    }

    void clickItem(HWND menu, USHORT id) {
        RECTL r = itemRect(menu, id);
        user->click(menu, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
        user->runUntilIdle();
    }

    HAB hab = 0;
    HMQ hmq = 0;
    // Client of the frame made last: each makeFrame call overwrites it, so a test with several
    // frames must save the handles it still needs.
    HWND client = 0;
    std::unique_ptr<ScriptedUser> user;
};

// The menu messages an owner heard, in order, as (message, first parameter) pairs.
inline std::vector<std::pair<ULONG, ULONG>> menuTalk(const MessageSpy& spy, HWND owner) {
    std::vector<std::pair<ULONG, ULONG>> talk;
    for (const SpiedMessage& m : spy.messages()) {
        bool menuMessage = m.msg == WM_INITMENU || m.msg == WM_MENUSELECT || m.msg == WM_MENUEND ||
                           m.msg == WM_COMMAND || m.msg == WM_SYSCOMMAND;
        if (m.hwnd == owner && menuMessage) talk.emplace_back(m.msg, LONGFROMMP(m.mp1));
    }
    return talk;
}

}  // namespace pm::testing
