// Places where the window system reports its work: every call of a window procedure and what it
// answered, the input that arrives and the messages made of it, the areas that wait for painting,
// the windows placed together in one call, and every moment a message loop finds nothing to do.
// The test spy and the trace listen here.
#pragma once

#include <functional>
#include <vector>

#include "pm/display/DisplayBackend.h"
#include "pm/pmwin.h"

namespace pm::core {

enum class Delivery { Sent, Posted };

struct DeliveredMessage {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    Delivery how;
    int depth = 1;  // window procedures running on the receiving thread, this one included
    bool sentByDefaultProcedure = false;
};

// Every report has an empty default, so that an observer takes only what it is about.
class Observer {
  public:
    virtual ~Observer() = default;
    virtual void delivering(const DeliveredMessage& /*message*/) {}
    virtual void delivered(const DeliveredMessage& /*message*/, MRESULT /*result*/) {}
    virtual void inputArrived(const display::InputEvent& /*event*/) {}
    // A message made of input, put in a queue; merged: it took the place of a pending one.
    virtual void inputQueued(const QMSG& /*message*/, bool /*merged*/) {}
    virtual void invalidated(HWND /*hwnd*/, const RECTL& /*area*/) {}
    virtual void paintBegun(HWND /*hwnd*/, const RECTL& /*area*/) {}
    // Positions that WinSetMultWindowPos is about to apply together, in one call.
    virtual void positionsSetting(const SWP* /*records*/, ULONG /*count*/) {}
};

// Add and remove observers while no other thread uses windows (at the start and end of a test).
void addObserver(Observer* observer);
void removeObserver(Observer* observer);
const std::vector<Observer*>& observers();

template <typename Report>
void notifyObservers(Report&& report) {
    for (Observer* observer : observers()) report(*observer);
}

// Answers true when it did something, so that the loop looks again before it sleeps.
using IdleHook = std::function<bool()>;
void setIdleHook(IdleHook hook);
bool runIdleHook();

}  // namespace pm::core
