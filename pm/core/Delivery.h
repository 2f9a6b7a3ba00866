// The one path by which window procedures are called, on the thread that owns the window.
#pragma once

#include <functional>
#include <utility>

#include "pm/core/Observers.h"
#include "pm/core/ThreadContext.h"
#include "pm/pmwin.h"

namespace pm::core {

// Calls the window's procedure on this thread; 0 when the window is gone. A message sent from
// inside default processing says so, also when it goes to another thread.
MRESULT callWindowProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, Delivery how,
                            bool sentByDefaultProcedure = false);

// Marks default processing for as long as it lives, so that what it sends is known as its own.
class DefaultProcedureScope {
  public:
    DefaultProcedureScope() : outer_(currentThread().inDefaultProcedure) {
        currentThread().inDefaultProcedure = true;
    }
    ~DefaultProcedureScope() { currentThread().inDefaultProcedure = outer_; }
    DefaultProcedureScope(const DefaultProcedureScope&) = delete;
    DefaultProcedureScope& operator=(const DefaultProcedureScope&) = delete;

  private:
    bool outer_;
};

// Runs the work on the thread that owns the window and answers its result. From another thread
// the caller waits, serving what is sent to itself meanwhile. False when the window is gone.
bool runOnOwner(HWND hwnd, const std::function<MRESULT()>& work, MRESULT& result);

// Runs work of any result type on the thread that owns the window; the failure value (with
// PMERR_INVALID_HWND) when the window is gone.
template <typename Work, typename Result = decltype(std::declval<Work>()())>
Result withOwner(HWND hwnd, Work&& work, Result failure) {
    Result result = failure;
    MRESULT ignored = nullptr;
    bool alive = runOnOwner(
        hwnd,
        [&]() -> MRESULT {
            result = work();
            return nullptr;
        },
        ignored);
    if (!alive) currentThread().lastError = PMERR_INVALID_HWND;
    return result;
}

// Every send variant ends here.
MRESULT sendMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace pm::core
