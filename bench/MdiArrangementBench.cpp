// Measures the arrangements of MDI children on a headless 1920 x 1080 screen, from the call of
// the arrangement until every child is painted: the arrangement's one WinSetMultWindowPos, then
// the message loop run until it would wait, which paints every window that moved and presents
// the screen. Before each timed run the children are put elsewhere by the other arrangement
// (untimed), so that every timed run really moves and repaints them.
//
//   mdi_arrangement_bench [Google Benchmark options]
//
// Tile of 2 children is the yardstick for tile and cascade of 200. The "first" figures arrange
// children made just before (fresh windows, never arranged); the others arrange the same
// children again and again.
#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "framework/Window.h"
#include "framework/WindowFlags.h"
#include "mdi/FrameWindow.h"
#include "mdi/MdiArrangement.h"
#include "pm/core/Desktop.h"
#include "pm/display/HeadlessBackend.h"
#include "pm/pm.h"

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// The MDI client of a main window that fills the screen.
constexpr LONG kClientWidth = 1900;
constexpr LONG kClientHeight = 1000;
// The system menu's width in the frames of this screen.
constexpr LONG kCascadeStep = 20;
constexpr LONG kNewChildPercent = 75;

// A plain client window as the main window; its MDI children are standard frames.
class BenchApplication : public Application {
  public:
    BenchApplication() : Application("Quorvane") {}
    void initMainWindow() override {
        auto* client = new (std::nothrow) Window(nullptr, "client");
        client->setPlacement(0, 0, kClientWidth, kClientHeight);
        mainWindow_ = client;
    }
};

class Workspace {
  public:
    static Workspace& instance() {
        static Workspace workspace;
        return workspace;
    }

    WindowObject& client() { return *app_->mainWindow(); }

    void makeChildren(int count) {
        for (int index = 1; index <= count; ++index) {
            std::string title = "Document " + std::to_string(index);
            auto* frame = makeObject<FrameWindow>(&client(), title.c_str());
            frame->setPlacement(10, 10, 300, 200);
            frame->setFlag(mdiChild, true);
            app_->makeWindow(frame);
        }
        runUntilIdle();
    }

    void destroyChildren() {
        std::vector<HWND> children;
        client().forEachChild([&](WindowObject* child) { children.push_back(child->handle()); });
        for (HWND child : children) WinDestroyWindow(child);
        runUntilIdle();
    }

    MdiArrangement arrangement() {
        return MdiArrangement(client(), kClientWidth, kClientHeight, nullptr);
    }

    // Dispatches what is waiting, as the program's message loop does, until the loop would
    // sleep: by then every window is painted and the screen presented.
    void runUntilIdle() {
        QMSG message;
        while (WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab_, &message);
    }

  private:
    Workspace() {
        app_ = std::make_unique<BenchApplication>();
        hab_ = ThreadAnchor::anchorBlock();
        pm::display::installBackend(
            std::make_unique<pm::display::HeadlessBackend>(kScreenWidth, kScreenHeight));
        pm::core::Desktop::ensureSized();
        app_->start();
        runUntilIdle();
    }

    std::unique_ptr<BenchApplication> app_;
    HAB hab_ = 0;
};

void tile(Workspace& workspace) {
    workspace.arrangement().tile(true);
}
void cascade(Workspace& workspace) {
    workspace.arrangement().cascade(true, kCascadeStep, kNewChildPercent);
}

// The arrangement measured and the one that puts the children elsewhere before it.
using Arrangement = void (*)(Workspace&);

void measureArrangement(benchmark::State& state, Arrangement measured, Arrangement before) {
    Workspace& workspace = Workspace::instance();
    workspace.makeChildren(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        before(workspace);
        workspace.runUntilIdle();
        state.ResumeTiming();
        measured(workspace);
        workspace.runUntilIdle();
    }
    workspace.destroyChildren();
}

void measureFirstArrangement(benchmark::State& state, Arrangement measured) {
    Workspace& workspace = Workspace::instance();
    for (auto _ : state) {
        state.PauseTiming();
        workspace.makeChildren(int(state.range(0)));
        state.ResumeTiming();
        measured(workspace);
        workspace.runUntilIdle();
        state.PauseTiming();
        workspace.destroyChildren();
        state.ResumeTiming();
    }
}

void BM_Tile(benchmark::State& state) {
    measureArrangement(state, tile, cascade);
}
void BM_Cascade(benchmark::State& state) {
    measureArrangement(state, cascade, tile);
}
void BM_TileFirst(benchmark::State& state) {
    measureFirstArrangement(state, tile);
}
void BM_CascadeFirst(benchmark::State& state) {
    measureFirstArrangement(state, cascade);
}

BENCHMARK(BM_Tile)->Arg(2)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cascade)->Arg(2)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileFirst)->Arg(2)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CascadeFirst)->Arg(2)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
