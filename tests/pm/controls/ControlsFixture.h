// A thread with an anchor block, a queue and a headless screen, and a grey top-level window that
// owns the controls under test and answers their notifications as each test says.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "pm/pm.h"
#include "pm/testing/MessageSpy.h"
#include "pm/testing/ScreenSnapshot.h"
#include "pm/testing/ScriptedUser.h"

namespace pm::testing {

using OwnerReaction = std::function<std::optional<MRESULT>(MPARAM, MPARAM)>;

inline std::map<ULONG, OwnerReaction>& ownerReactions() {
    static std::map<ULONG, OwnerReaction> reactions;
    return reactions;
}

inline MRESULT ownerProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (auto it = ownerReactions().find(msg); it != ownerReactions().end()) {
        OwnerReaction reaction = it->second;
        if (auto answer = reaction(mp1, mp2)) return *answer;
    }
    if (msg == WM_PAINT) {
        RECTL rect;
        HPS hps = WinBeginPaint(hwnd, 0, &rect);
        WinFillRect(hps, &rect, SYSCLR_DIALOGBACKGROUND);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The screen at one moment, with the ink of the controls' texts.
class Snapshot : public ScreenSnapshot {
  public:
    using ScreenSnapshot::ScreenSnapshot;

    // Text is drawn with smoothed edges: its ink is every pixel darker than mid grey.
    static bool isInk(std::uint32_t rgb) {
        return ((rgb >> 16) & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60;
    }
    int countInk(HWND hwnd, const RECTL& rect) const {
        int n = 0;
        for (LONG y = rect.yBottom; y < rect.yTop; ++y) {
            for (LONG x = rect.xLeft; x < rect.xRight; ++x) n += isInk(pixel(hwnd, x, y));
        }
        return n;
    }
    // The first and last columns of the rectangle that hold ink, -1 for none.
    std::pair<LONG, LONG> inkColumns(HWND hwnd, const RECTL& rect) const {
        LONG first = -1, last = -1;
        for (LONG x = rect.xLeft; x < rect.xRight; ++x) {
            for (LONG y = rect.yBottom; y < rect.yTop; ++y) {
                if (!isInk(pixel(hwnd, x, y))) continue;
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
        return {first, last};
    }
};

inline constexpr const char* kOwnerClass = "Controls Test Owner";
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kGrey = 0xCCCCCC;
inline constexpr std::uint32_t kDarkGrey = 0x808080;
inline constexpr std::uint32_t kDarkBlue = 0x000080;

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        user = std::make_unique<ScriptedUser>(hab);
        ASSERT_TRUE(WinRegisterClass(hab, kOwnerClass, ownerProcedure, 0, 4));
        owner = WinCreateWindow(HWND_DESKTOP, kOwnerClass, "", WS_VISIBLE | WS_CLIPCHILDREN, 50, 50,
                                500, 400, 0, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(owner, 0u);
        WinSetFocus(HWND_DESKTOP, owner);
    }

    void TearDown() override {
        ownerReactions().clear();
        user.reset();
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    // Controls are made bottom-up in the order dialogs make them: each new one below the last.
    HWND control(PCSZ windowClass, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                 USHORT id) {
        return WinCreateWindow(owner, windowClass, text, style | WS_VISIBLE, x, y, cx, cy, owner,
                               HWND_BOTTOM, id, nullptr, nullptr);
    }

    // A spy on what the owner hears from its controls, without the focus, key and pointer traffic
    // that passes through it.
    std::unique_ptr<MessageSpy> ownerSpy() {
        auto spy = std::make_unique<MessageSpy>();
        spy->watch(owner);
        for (ULONG noise : {WM_PAINT, WM_FOCUSCHANGE, WM_SETFOCUS, WM_ACTIVATE, WM_TRANSLATEACCEL,
                            WM_CHAR, WM_MOUSEMOVE, WM_MOUSEENTER, WM_MOUSELEAVE}) {
            spy->ignore(noise);
        }
        return spy;
    }

    void onOwner(ULONG msg, OwnerReaction reaction) { ownerReactions()[msg] = std::move(reaction); }

    std::string textOf(HWND hwnd) {
        char buffer[512];
        WinQueryWindowText(hwnd, sizeof buffer, buffer);
        return buffer;
    }

    HAB hab = 0;
    HMQ hmq = 0;
    HWND owner = 0;
    std::unique_ptr<ScriptedUser> user;
};

}  // namespace pm::testing
