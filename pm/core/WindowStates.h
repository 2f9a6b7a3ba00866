// The state the platform's own window classes keep for a window: at most one object of each
// kind, held by the window record. Programs keep every window word (QWL_USER above all), and the
// state goes with the window: once the window has handled WM_DESTROY no lookup finds it, and it
// is freed when the window is.
//
// A window procedure call holds a share of every state of its window until it returns (see
// Pin), so a procedure whose window is destroyed under it, by itself or by an owner it notified,
// never runs on freed state. Whoever needs a state past that keeps the shared pointer.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "pm/pmwin.h"

namespace pm::core {

struct WindowRecord;

class WindowStates {
  public:
    // The window's state of the kind, or none.
    template <typename State>
    static std::shared_ptr<State> find(HWND hwnd) {
        return std::static_pointer_cast<State>(findKind(hwnd, typeid(State)));
    }

    // Gives the window the state in place of any it had of the kind; false (and the state is
    // not kept) when the window is gone.
    template <typename State>
    static bool attach(HWND hwnd, std::shared_ptr<State> state) {
        return attachKind(hwnd, typeid(State), std::move(state));
    }

    // The window's state of the kind, made now when it has none; none when the window is gone.
    // Of two threads making it at once, both get the one the window kept.
    template <typename State, typename... Args>
    static std::shared_ptr<State> findOrMake(HWND hwnd, Args&&... args) {
        if (auto state = find<State>(hwnd)) return state;
        auto made = std::make_shared<State>(std::forward<Args>(args)...);
        return std::static_pointer_cast<State>(attachUnlessHeld(hwnd, typeid(State), made));
    }

    // Shares of every state of one window: held while its procedure runs, and by the
    // destruction of the window from WM_DESTROY on.
    class Pin {
      public:
        explicit Pin(const WindowRecord& record);

      private:
        friend class WindowStates;
        explicit Pin(std::vector<std::shared_ptr<void>> held) : held_(std::move(held)) {}

        std::vector<std::shared_ptr<void>> held_;
    };

    // Takes every state from the window, so that lookups no longer find them; the answer keeps
    // them until it goes.
    static Pin release(HWND hwnd);

  private:
    static std::shared_ptr<void> findKind(HWND hwnd, std::type_index kind);
    static bool attachKind(HWND hwnd, std::type_index kind, std::shared_ptr<void> state);
    static std::shared_ptr<void> attachUnlessHeld(HWND hwnd, std::type_index kind,
                                                  std::shared_ptr<void> state);
};

}  // namespace pm::core
