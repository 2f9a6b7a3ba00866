// State of the window system that one thread changes while another reads it. The faults here
// are data races: the ThreadSanitizer build of these tests is what catches them.
#include <atomic>
#include <thread>

#include "CoreFixture.h"
#include "pm/core/Desktop.h"
#include "pm/core/InputRouter.h"

namespace pm::testing {
namespace {

// A second thread with its own queue and one window, running the given step in its loop until
// stopped.
class WindowThread {
  public:
    WindowThread(HWND parent, std::function<void(HAB, HWND)> step) : step_(std::move(step)) {
        thread_ = std::thread([this, parent] { run(parent); });
        while (!window_) std::this_thread::yield();
    }
    ~WindowThread() {
        stop_ = true;
        thread_.join();
    }
    HWND window() const { return window_; }

  private:
    void run(HWND parent) {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        HWND hwnd = WinCreateWindow(parent, kPlainClass, "", 0, 0, 0, 20, 20, 0, HWND_TOP, 0,
                                    nullptr, nullptr);
        window_ = hwnd;
        while (!stop_) step_(hab, hwnd);
        WinDestroyWindow(hwnd);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    std::function<void(HAB, HWND)> step_;
    std::atomic<HWND> window_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class CrossThreadStateTest : public CoreTest {
  protected:
    // Pointer motion along the screen's diagonal, so that every position it passes has x + y equal
    // to the screen's height less one in desktop coordinates.
    void moveAlongDiagonal(int steps) {
        for (int i = 0; i < steps; ++i) {
            display::InputEvent move;
            move.kind = display::InputKind::MouseMove;
            move.x = move.y = 1 + i % 500;
            core::InputRouter::instance().deliver(move);
        }
    }
};

TEST_F(CrossThreadStateTest, StyleSetOnTheOwnerThreadWhileInputLooksForTheWindowUnderThePointer) {
    WindowThread other(HWND_DESKTOP, [](HAB, HWND hwnd) {
        ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        WinSetWindowULong(hwnd, QWL_STYLE, style ^ WS_CLIPSIBLINGS);
    });
    moveAlongDiagonal(2000);
    EXPECT_FALSE(WinIsWindowVisible(other.window()));
}

TEST_F(CrossThreadStateTest, PostsFromAnotherThreadCarryAWholePointerPosition) {
    std::atomic<int> torn{0}, seen{0};
    LONG diagonal = core::Desktop::height() - 1;
    moveAlongDiagonal(1);
    WindowThread other(HWND_OBJECT, [&](HAB hab, HWND hwnd) {
        WinPostMsg(hwnd, WM_USER, nullptr, nullptr);
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, hwnd, WM_USER, WM_USER, PM_REMOVE)) {
            torn += qmsg.ptl.x + qmsg.ptl.y != diagonal;
            ++seen;
        }
    });
    moveAlongDiagonal(5000);
    while (seen == 0) moveAlongDiagonal(1);
    EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace pm::testing
