// A thread with an anchor block, a queue and a headless screen, plus two window classes whose
// behaviour each test can script per message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "pm/pmgpi.h"
#include "pm/pmwin.h"
#include "pm/testing/MessageSpy.h"
#include "pm/testing/ScriptedUser.h"

namespace pm::testing {

// What a test makes a window do with one message; no answer means default processing.
using Reaction = std::function<std::optional<MRESULT>(HWND, MPARAM, MPARAM)>;

class Reactions {
  public:
    static Reactions& instance() {
        static Reactions reactions;
        return reactions;
    }
    void on(HWND hwnd, ULONG msg, Reaction reaction) { table_[{hwnd, msg}] = std::move(reaction); }
    void clear() { table_.clear(); }
    std::optional<MRESULT> react(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        auto it = table_.find({hwnd, msg});
        if (it == table_.end()) return std::nullopt;
        Reaction reaction = it->second;
        return reaction(hwnd, mp1, mp2);
    }

  private:
    std::map<std::pair<HWND, ULONG>, Reaction> table_;
};

inline MRESULT scriptedProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (auto answer = Reactions::instance().react(hwnd, msg, mp1, mp2)) return *answer;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

inline constexpr const char* kPlainClass = "Test Plain";
inline constexpr const char* kFrameClass = "Test Frame";

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        user = std::make_unique<ScriptedUser>(hab);
        ASSERT_TRUE(WinRegisterClass(hab, kPlainClass, scriptedProcedure, CS_MOVENOTIFY, 4));
        ASSERT_TRUE(WinRegisterClass(hab, kFrameClass, scriptedProcedure, CS_FRAME, 4));
    }

    void TearDown() override {
        user.reset();
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        Reactions::instance().clear();
    }

    HWND make(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG style = WS_VISIBLE,
              const char* windowClass = kPlainClass, ULONG id = 0) {
        return WinCreateWindow(parent, windowClass, "", style, x, y, cx, cy, 0, HWND_TOP, id,
                               nullptr, nullptr);
    }

    void on(HWND hwnd, ULONG msg, Reaction reaction) {
        Reactions::instance().on(hwnd, msg, std::move(reaction));
    }

    // Makes the window fill every rectangle it is asked to paint with one colour.
    void paintWith(HWND hwnd, LONG color) {
        on(hwnd, WM_PAINT, [color](HWND h, MPARAM, MPARAM) -> std::optional<MRESULT> {
            RECTL rect;
            HPS hps = WinBeginPaint(h, 0, &rect);
            WinFillRect(hps, &rect, color);
            WinEndPaint(hps);
            return nullptr;
        });
    }

    HAB hab = 0;
    HMQ hmq = 0;
    std::unique_ptr<ScriptedUser> user;
};

}  // namespace pm::testing
