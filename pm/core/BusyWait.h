// Waits on the thread that owns the display for work another thread does, as a person expects of
// a program that is busy but alive: the windows keep painting, calls sent from other threads are
// served, the pointer shows the wait shape, and Esc gives up. Everything else the person does
// meanwhile keeps its place in line and comes once the wait is over, as keys typed ahead do.
#pragma once

#include <functional>

namespace pm::core {

class BusyWait {
  public:
    // Whether this thread owns the display, where a person sees the wait and can give it up.
    static bool possible();
    // A function that ends the current wait of this thread early, for the other thread to call
    // (from any thread) when its work is done.
    static std::function<void()> waker();
    // Waits until `finished` answers true, asking it whenever the thread wakes; false when the
    // person gave up first.
    static bool until(const std::function<bool()>& finished);

  private:
    static void paintWhatWaits();
};

}  // namespace pm::core
