// The arrangements of the MDI children of a client window: the rectangles each child is given,
// read back from the platform, the set of children each arrangement takes, the z-order a cascade
// leaves, and that every arrangement reaches the platform as one WinSetMultWindowPos.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "mdi/MdiArrangement.h"
#include "pm/core/Observers.h"
#include "tests/mdi/MdiFixture.h"
#include "tests/support/ApplicationFixture.h"
#include "tests/support/ArtifactPath.h"

namespace quorvane::testing {
namespace {

// A window's place in its parent, compared field by field. Presentation Manager counts y from the
// bottom edge, so the upper of two windows has the larger y: in a client 400 high, the upper half
// starts at y 200 and the lower half at y 0.
struct Rect {
    LONG x, y, cx, cy;
    bool operator==(const Rect&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints the rectangles of a
// failed comparison with it; without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "(" << rect.x << ", " << rect.y << ", " << rect.cx << ", " << rect.cy << ")";
}

// Every set of records the platform was given in one WinSetMultWindowPos for children of the
// client (each frame lays out its own controls in the same way, and those are not counted).
class MultiplePositions : public pm::core::Observer {
  public:
    void positionsSetting(const SWP* records, ULONG count) override {
        // One record for a child of the client is enough to count the whole set. A set without
        // records is not counted, since any_of is false on an empty range.
        bool forClient = std::any_of(records, records + count, [this](const SWP& record) {
            return WinQueryWindow(record.hwnd, QW_PARENT) == client;
        });
        // The records are copied because the tests read them long after the call that supplied
        // them.
        if (forClient) calls.emplace_back(records, records + count);
    }
    HWND client = 0;
    // One inner vector per counted call, in call order. arrangement() empties it, so a test sees
    // only the calls made since the latest arrangement was built.
    std::vector<std::vector<SWP>> calls;
};

// The MDI client is a plain window, the application's main window, placed where the tests can
// read its children's rectangles as client coordinates.
using ClientApplication = ApplicationWith<Window>;

class MdiArrangementTest : public ApplicationTest<ClientApplication> {
  protected:
    std::unique_ptr<ClientApplication> makeApplication() const override {
        // The 600 x 400 set here is only the starting size; arrangement() resizes the client to
        // what each test asks for.
        return std::make_unique<ClientApplication>([] {
            auto* client = new (std::nothrow) Window(nullptr, "client");
            client->setPlacement(10, 10, 600, 400);
            return client;
        });
    }
    void SetUp() override {
        registerFrameStrings();
        ApplicationTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so it has to be
        // asked for here. Going on could reach for a main window that was never made.
        if (HasFatalFailure()) return;
        // The main window's handle is there only after the base's set-up, so the observer learns
        // it now and is registered last. What the platform did during start-up is not recorded.
        platform.client = client()->handle();
        pm::core::addObserver(&platform);
    }
    void TearDown() override {
        // The observer is a member of the fixture, so it must be unregistered before the fixture
        // goes. Doing it ahead of the base's TearDown also keeps the closing of the windows out of
        // the record.
        pm::core::removeObserver(&platform);
        ApplicationTest::TearDown();
    }

    WindowObject* client() const { return app->mainWindow(); }

    void resizeClient(LONG width, LONG height) {
        // With SWP_SIZE alone the zeros given for the position are ignored and the client stays
        // where it is.
        WinSetWindowPos(client()->handle(), 0, 0, 0, width, height, SWP_SIZE);
    }

    // Makes one frame under the client and runs the queue empty, so that nothing posted while
    // making it is left to disturb the test. The flag is set before the window is made. Each frame
    // starts at (5, 5) with 120 x 90, which is how a test can tell that an arrangement left it
    // alone.
    FrameWindow* child(const std::string& title, bool mdi = true) {
        auto* frame = makeObject<FrameWindow>(client(), title.c_str());
        frame->setPlacement(5, 5, 120, 90);
        frame->setFlag(mdiChild, mdi);
        auto* made = static_cast<FrameWindow*>(app->makeWindow(frame));
        user->runUntilIdle();
        return made;
    }
    std::vector<FrameWindow*> children(int count) {
        std::vector<FrameWindow*> made;
        // Titles count from 1 and the vector from 0, so windows[0] is "child 1". The order of
        // making is the child order that the expected rectangles follow.
        for (int index = 1; index <= count; ++index) {
            made.push_back(child("child " + std::to_string(index)));
        }
        return made;
    }

    // The order of the steps matters. The client first gets the very size the arrangement is told,
    // and the calls are cleared after that, so that only what the arrangement itself sends is
    // counted.
    MdiArrangement arrangement(LONG width, LONG height, const WindowObject* active = nullptr) {
        resizeClient(width, height);
        platform.calls.clear();
        return MdiArrangement(*client(), width, height, active);
    }

    static SWP positionOf(const WindowObject* window) {
        SWP position{};
        WinQueryWindowPos(window->handle(), &position);
        return position;
    }
    // The place comes from the platform and not from the frame's own attributes, so a test sees
    // what the window really got.
    static Rect rectOf(const WindowObject* window) {
        SWP position = positionOf(window);
        return {position.x, position.y, position.cx, position.cy};
    }
    static std::vector<Rect> rectsOf(const std::vector<FrameWindow*>& windows) {
        std::vector<Rect> rects;
        for (const FrameWindow* window : windows) rects.push_back(rectOf(window));
        return rects;
    }
    static ULONG stateOf(const WindowObject* window) {
        // The mask drops the other flags the platform reports. Tests compare the result with a
        // single flag, so a restored child has to answer SWP_RESTORE and neither of the other two.
        return positionOf(window).fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
    }
    static void setState(const WindowObject* window, ULONG state) {
        // Only the state flag is passed, without SWP_MOVE or SWP_SIZE, so the zeros do not touch
        // the window's rectangle.
        WinSetWindowPos(window->handle(), 0, 0, 0, 0, 0, state);
    }

    // The client's children from the top of the z-order down.
    std::vector<HWND> zOrder() const {
        std::vector<HWND> order;
        // QW_TOP gives the topmost child and QW_NEXT the one behind it, until 0 ends the walk.
        // Frames that are no MDI children would be listed too.
        for (HWND hwnd = WinQueryWindow(client()->handle(), QW_TOP); hwnd != 0;
             hwnd = WinQueryWindow(hwnd, QW_NEXT)) {
            order.push_back(hwnd);
        }
        return order;
    }

    // The one WinSetMultWindowPos the arrangement made, as (window, flags) pairs.
    ::testing::AssertionResult oneCallWith(
        const std::vector<std::pair<const WindowObject*, ULONG>>& expected) const {
        // No call at all fails here just as a second one does, so the code below can rely on
        // calls[0].
        if (platform.calls.size() != 1) {
            return ::testing::AssertionFailure()
                   << platform.calls.size() << " WinSetMultWindowPos calls, not one";
        }
        const std::vector<SWP>& records = platform.calls[0];
        // The sizes are compared first and the loop ends at the first difference, so expected is
        // never read past its end. Records must match in order, not merely as a set.
        bool same = records.size() == expected.size();
        for (size_t index = 0; same && index < records.size(); ++index) {
            same = records[index].hwnd == expected[index].first->handle() &&
                   records[index].fl == expected[index].second;
        }
        if (same) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "records (window, flags):";
        for (const SWP& record : records) {
            // std::hex stays in force on a stream until it is changed, so std::dec follows the
            // flags to keep it from reaching the numbers written next.
            failure << " (" << record.hwnd << ", 0x" << std::hex << record.fl << std::dec << ")";
        }
        return failure;
    }

    MultiplePositions platform;
};

// SWP_RESTORE travels with the new rectangle, so a maximized child is restored and placed in the
// same record. SWP_ZORDER is missing: tiling and the rows and columns leave the z-order as it was.
constexpr ULONG arranged = SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_RESTORE;  // 0x100B
// SWP_ZORDER makes the platform heed hwndInsertBehind, which a cascade needs to stack its windows.
constexpr ULONG cascaded = arranged | SWP_ZORDER;                         // 0x100F
// Neither SWP_MOVE nor SWP_SIZE is here: the child is raised and maximized again, but is given no
// rectangle.
constexpr ULONG remaximized = SWP_MAXIMIZE | SWP_ZORDER | SWP_SHOW;       // 0x080C

// ---- Tile --------------------------------------------------------------------------------------

struct TileCase {
    LONG width, height;
    std::vector<Rect> rects;  // one per child, in child order
};

// Children fill a column from the top down, then the next column to the right. The cases expect 2
// columns for 2, 3 and 5 children, 3 for 7 and 4 for 8. Where the division leaves a rest, the
// later columns take it: 7 children in 3 columns are 2, 2 and 3. In the 601 x 401 case the cut
// halves leave one pixel free at the right edge, since 300 + 300 is 600, and one above the column
// of two.
TEST_F(MdiArrangementTest, TileFillsColumnsTopToBottomWithTheSurplusInTheLastColumns) {
    const TileCase cases[] = {
        // One full-height column and a column of two.
        {600, 400, {{0, 0, 300, 400}, {300, 200, 300, 200}, {300, 0, 300, 200}}},
        // Columns of 2 and 3.
        {500,
         300,
         {{0, 150, 250, 150},
          {0, 0, 250, 150},
          {250, 200, 250, 100},
          {250, 100, 250, 100},
          {250, 0, 250, 100}}},
        // Two side by side.
        {800, 600, {{0, 0, 400, 600}, {400, 0, 400, 600}}},
        // Columns of 2, 2 and 3.
        {900,
         600,
         {{0, 300, 300, 300},
          {0, 0, 300, 300},
          {300, 300, 300, 300},
          {300, 0, 300, 300},
          {600, 400, 300, 200},
          {600, 200, 300, 200},
          {600, 0, 300, 200}}},
        // Four columns of 2.
        {800,
         600,
         {{0, 300, 200, 300},
          {0, 0, 200, 300},
          {200, 300, 200, 300},
          {200, 0, 200, 300},
          {400, 300, 200, 300},
          {400, 0, 200, 300},
          {600, 300, 200, 300},
          {600, 0, 200, 300}}},
        // Halves are cut, not rounded: columns 300.5 wide, windows 200.5 high.
        {601, 401, {{0, 0, 300, 401}, {300, 200, 300, 200}, {300, 0, 300, 200}}},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.rects.size() << " children in " << c.width << " x " << c.height);
        std::vector<FrameWindow*> windows = children(int(c.rects.size()));
        arrangement(c.width, c.height).tile(true);
        EXPECT_EQ(rectsOf(windows), c.rects);
        // Fatal, because calls[0] is read next and would not exist without a call.
        ASSERT_EQ(platform.calls.size(), 1u);
        EXPECT_EQ(platform.calls[0].size(), c.rects.size());
        for (const SWP& record : platform.calls[0]) EXPECT_EQ(record.fl, arranged);
        // The client is shared by all the cases, so children left over from one would be tiled
        // along with those of the next.
        for (FrameWindow* window : windows) WinDestroyWindow(window->handle());
    }
}

// The frame without the mdiChild flag stands under the same client. It must not cause a call by
// itself, and must still have its first rectangle after two MDI children have been tiled around
// it.
TEST_F(MdiArrangementTest, OnlyMdiChildrenAreArrangedAndNothingIsSentWithoutThem) {
    FrameWindow* other = child("not an MDI child", false);
    arrangement(600, 400).tile(true);
    EXPECT_TRUE(platform.calls.empty());

    std::vector<FrameWindow*> windows = children(2);
    arrangement(600, 400).tile(true);
    EXPECT_TRUE(oneCallWith({{windows[0], arranged}, {windows[1], arranged}}));
    EXPECT_EQ(rectOf(other), (Rect{5, 5, 120, 90}));
    // The queue is run empty first so that the windows are painted in their new places before the
    // picture is taken.
    user->runUntilIdle();
    ASSERT_TRUE(user->saveScreenshot(pm::testing::artifactPath("mdi-tile-two.png")));
}

// A minimized child keeps its icon and a maximized one stays maximized unless all are arranged;
// then the maximized one is restored into its place.
TEST_F(MdiArrangementTest, TileOfAllTakesMaximizedChildrenAndOtherwiseOnlyRestoredOnes) {
    // Children 0 and 2 stay restored, 1 is minimized and 3 is maximized, so one set of windows
    // shows both meanings of the argument: false takes 0 and 2, true takes 3 as well. The
    // minimized child is left out either way.
    std::vector<FrameWindow*> windows = children(4);
    setState(windows[1], SWP_MINIMIZE);
    setState(windows[3], SWP_MAXIMIZE);
    Rect icon = rectOf(windows[1]);

    arrangement(600, 400).tile(false);
    EXPECT_TRUE(oneCallWith({{windows[0], arranged}, {windows[2], arranged}}));
    // Two children share the width, 600 / 2 = 300 each at full height; the maximized one takes up
    // no place in the count.
    EXPECT_EQ(rectOf(windows[0]), (Rect{0, 0, 300, 400}));
    EXPECT_EQ(rectOf(windows[2]), (Rect{300, 0, 300, 400}));
    EXPECT_EQ(rectOf(windows[1]), icon);
    EXPECT_EQ(stateOf(windows[3]), SWP_MAXIMIZE);

    arrangement(600, 400).tile(true);
    EXPECT_TRUE(
        oneCallWith({{windows[0], arranged}, {windows[2], arranged}, {windows[3], arranged}}));
    EXPECT_EQ(stateOf(windows[3]), SWP_RESTORE);
    // With child 3 taken in there are three to place, so child 0 keeps its full-height column and
    // the second column is split between 2 and 3.
    EXPECT_EQ(rectsOf({windows[0], windows[2], windows[3]}),
              (std::vector<Rect>{{0, 0, 300, 400}, {300, 200, 300, 200}, {300, 0, 300, 200}}));
    EXPECT_EQ(stateOf(windows[1]), SWP_MINIMIZE);
}

// ---- Horizontal and vertical --------------------------------------------------------------------

TEST_F(MdiArrangementTest, HorizontalAndVerticalRoundTheirEdgesWithHalvesAwayFromZero) {
    std::vector<FrameWindow*> windows = children(3);
    // A row is 301 / 3 = 100.33 high, so the edges lie at 200.67, 100.33 and 0 and round to 201,
    // 100 and 0, while the height rounds to 100. The second row therefore ends at 200 and the
    // first starts at 201, with one pixel between them.
    arrangement(600, 301).arrangeHorizontal(true);
    EXPECT_EQ(rectsOf(windows),
              (std::vector<Rect>{{0, 201, 600, 100}, {0, 100, 600, 100}, {0, 0, 600, 100}}));
    EXPECT_TRUE(
        oneCallWith({{windows[0], arranged}, {windows[1], arranged}, {windows[2], arranged}}));

    arrangement(600, 400).arrangeVertical(true);
    EXPECT_EQ(rectsOf(windows),
              (std::vector<Rect>{{0, 0, 200, 400}, {200, 0, 200, 400}, {400, 0, 200, 400}}));
    EXPECT_TRUE(
        oneCallWith({{windows[0], arranged}, {windows[1], arranged}, {windows[2], arranged}}));

    // Columns 150.5 wide: the second starts at 151 and both are 151 wide.
    WinDestroyWindow(windows[2]->handle());
    // Here a half goes up, where tile would cut it. The second column ends at 151 + 151 = 302, one
    // pixel beyond the client's width of 301.
    arrangement(301, 400).arrangeVertical(true);
    EXPECT_EQ(rectsOf({windows[0], windows[1]}),
              (std::vector<Rect>{{0, 0, 151, 400}, {151, 0, 151, 400}}));
}

TEST_F(MdiArrangementTest, HorizontalAndVerticalOfRestoredChildrenLeaveTheOthersAlone) {
    std::vector<FrameWindow*> windows = children(3);
    setState(windows[0], SWP_MAXIMIZE);
    // Child 0 is maximized and not counted, so two rows of 400 / 2 = 200 remain, the earlier child
    // in the upper one at y 200.
    arrangement(600, 400).arrangeHorizontal(false);
    EXPECT_TRUE(oneCallWith({{windows[1], arranged}, {windows[2], arranged}}));
    EXPECT_EQ(rectsOf({windows[1], windows[2]}),
              (std::vector<Rect>{{0, 200, 600, 200}, {0, 0, 600, 200}}));
    EXPECT_EQ(stateOf(windows[0]), SWP_MAXIMIZE);

    arrangement(600, 400).arrangeVertical(false);
    EXPECT_TRUE(oneCallWith({{windows[1], arranged}, {windows[2], arranged}}));
    EXPECT_EQ(stateOf(windows[0]), SWP_MAXIMIZE);

    setState(windows[0], SWP_MINIMIZE);
    setState(windows[1], SWP_MINIMIZE);
    setState(windows[2], SWP_MINIMIZE);
    // With every child minimized there is nothing to place, even when all are asked for.
    arrangement(600, 400).arrangeHorizontal(true);
    arrangement(600, 400).arrangeVertical(true);
    EXPECT_TRUE(platform.calls.empty());
}

// ---- Cascade ------------------------------------------------------------------------------------

TEST_F(MdiArrangementTest, CascadeStepsDownRightAndPutsTheActiveChildLastAndOnTop) {
    std::vector<FrameWindow*> windows = children(4);
    FrameWindow* active = windows[1];
    // The arguments are the step in pixels and the size as a percentage of the client: 75 percent
    // of 800 x 600 is 600 x 450. The first window touches the top edge at y 600 - 450 = 150, and
    // each further one lies 20 to the right and 20 lower. The result is the offset where a next
    // window would go, 4 * 20 = 80.
    LONG offset = arrangement(800, 600, active).cascade(true, 20, 75);

    EXPECT_EQ(offset, 80);
    // The active child keeps the place its child order gives it, (20, 130). Only its record moves
    // to the end.
    EXPECT_EQ(
        rectsOf(windows),
        (std::vector<Rect>{
            {0, 150, 600, 450}, {20, 130, 600, 450}, {40, 110, 600, 450}, {60, 90, 600, 450}}));
    EXPECT_TRUE(oneCallWith({{windows[0], cascaded},
                             {windows[2], cascaded},
                             {windows[3], cascaded},
                             {windows[1], cascaded}}));
    // Each record asks for the top, and they take effect in order, so each window covers the one
    // before. Records 0, 2, 3, 1 thus leave the z-order 1, 3, 2, 0.
    for (const SWP& record : platform.calls[0]) EXPECT_EQ(record.hwndInsertBehind, HWND_TOP);
    EXPECT_EQ(zOrder(), (std::vector<HWND>{active->handle(), windows[3]->handle(),
                                           windows[2]->handle(), windows[0]->handle()}));
    user->runUntilIdle();
    ASSERT_TRUE(user->saveScreenshot(pm::testing::artifactPath("mdi-cascade-four.png")));
}

struct WrapCase {
    LONG width, height;
    std::vector<Rect> rects;
    // What cascade answers after the last window, counted from the latest fresh start.
    LONG offset;
};

// The two cases reach the limit in different directions. In 400 x 200 the fourth window would
// still fit in width, 60 + 300 = 360, and only its height sends it back. Starting over also resets
// the offset: after five windows it is 40, from the two placed since, and not 100.
TEST_F(MdiArrangementTest, CascadeStartsOverAtTheTopLeftWhenAWindowWouldLeaveTheClient) {
    const WrapCase cases[] = {
        // 150 x 150: the fourth would end at x 210, past the right edge.
        {200,
         200,
         {{0, 50, 150, 150},
          {20, 30, 150, 150},
          {40, 10, 150, 150},
          {0, 50, 150, 150},
          {20, 30, 150, 150}},
         40},
        // 300 x 150: the fourth would start at y -10, below the bottom edge.
        {400,
         200,
         {{0, 50, 300, 150},
          {20, 30, 300, 150},
          {40, 10, 300, 150},
          {0, 50, 300, 150},
          {20, 30, 300, 150}},
         40},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        std::vector<FrameWindow*> windows = children(int(c.rects.size()));
        EXPECT_EQ(arrangement(c.width, c.height).cascade(true, 20, 75), c.offset);
        EXPECT_EQ(rectsOf(windows), c.rects);
        for (FrameWindow* window : windows) WinDestroyWindow(window->handle());
    }
}

TEST_F(MdiArrangementTest, CascadeOfAllRestoresMaximizedChildrenIntoTheCascade) {
    std::vector<FrameWindow*> windows = children(3);
    setState(windows[0], SWP_MAXIMIZE);
    setState(windows[2], SWP_MINIMIZE);
    // Two of the three children are cascaded, the minimized one being left out, so the offset is 2
    // * 20 = 40.
    EXPECT_EQ(arrangement(800, 600).cascade(true, 20, 75), 40);
    EXPECT_TRUE(oneCallWith({{windows[0], cascaded}, {windows[1], cascaded}}));
    EXPECT_EQ(stateOf(windows[0]), SWP_RESTORE);
    EXPECT_EQ(rectsOf({windows[0], windows[1]}),
              (std::vector<Rect>{{0, 150, 600, 450}, {20, 130, 600, 450}}));
    EXPECT_EQ(stateOf(windows[2]), SWP_MINIMIZE);
}

// Restored children are cascaded, maximized ones maximized again on top of them, and the active
// child's record, whichever kind it is, comes last.
TEST_F(MdiArrangementTest, CascadeOfRestoredChildrenMaximizesTheMaximizedOnesAgainOnTop) {
    struct Case {
        int active;
        // Indexes into windows, in the order the records are expected.
        std::vector<int> recordOrder;
    };
    // Children 0 and 2 are restored, 1 and 4 maximized, 3 minimized. Without an active child the
    // records would run 0, 2, 1, 4; the active one is taken out of its group and put last, giving
    // 0, 1, 4, 2 for child 2 and 0, 2, 4, 1 for child 1.
    for (Case c : {Case{2, {0, 1, 4, 2}}, Case{1, {0, 2, 4, 1}}}) {
        SCOPED_TRACE(::testing::Message() << "active child " << c.active);
        std::vector<FrameWindow*> windows = children(5);
        setState(windows[1], SWP_MAXIMIZE);
        setState(windows[4], SWP_MAXIMIZE);
        setState(windows[3], SWP_MINIMIZE);
        Rect icon = rectOf(windows[3]);
        LONG offset = arrangement(800, 600, windows[c.active]).cascade(false, 20, 75);

        // Only the two restored children use up a step; maximizing the others again does not move
        // the offset.
        EXPECT_EQ(offset, 40);
        auto flagsOf = [&](int index) { return index == 1 || index == 4 ? remaximized : cascaded; };
        std::vector<std::pair<const WindowObject*, ULONG>> expected;
        for (int index : c.recordOrder) expected.push_back({windows[index], flagsOf(index)});
        EXPECT_TRUE(oneCallWith(expected));
        // These hold in both rounds: child 2 gets the second place even when its record is sent
        // last.
        EXPECT_EQ(rectsOf({windows[0], windows[2]}),
                  (std::vector<Rect>{{0, 150, 600, 450}, {20, 130, 600, 450}}));
        EXPECT_EQ(stateOf(windows[1]), SWP_MAXIMIZE);
        EXPECT_EQ(stateOf(windows[4]), SWP_MAXIMIZE);
        EXPECT_EQ(rectOf(windows[3]), icon);
        std::vector<HWND> top = zOrder();
        ASSERT_GE(top.size(), 3u);
        EXPECT_EQ(top[0], windows[c.active]->handle());
        for (FrameWindow* window : windows) WinDestroyWindow(window->handle());
    }
}

TEST_F(MdiArrangementTest, CascadeWithEveryChildMinimizedChangesNothingAndAnswersZero) {
    std::vector<FrameWindow*> windows = children(2);
    for (FrameWindow* window : windows) setState(window, SWP_MINIMIZE);
    // The active child is minimized as well. Being active does not bring it into the cascade.
    EXPECT_EQ(arrangement(800, 600, windows[0]).cascade(true, 20, 75), 0);
    EXPECT_EQ(arrangement(800, 600, windows[0]).cascade(false, 20, 75), 0);
    EXPECT_TRUE(platform.calls.empty());
}

// ---- Icons and states ---------------------------------------------------------------------------

TEST_F(MdiArrangementTest, ArrangeIconsMovesOnlyTheMinimizedChildrenIntoTheIconPlaces) {
    std::vector<FrameWindow*> windows = children(3);
    arrangement(600, 400).arrangeIcons();
    EXPECT_TRUE(platform.calls.empty());

    setState(windows[0], SWP_MINIMIZE);
    setState(windows[2], SWP_MINIMIZE);
    // Minimizing has just put the icons into the places the platform gives them. They are
    // remembered, and the icons are then moved away so that arranging has something to put back.
    Rect firstIcon = rectOf(windows[0]), secondIcon = rectOf(windows[2]);
    WinSetWindowPos(windows[0]->handle(), 0, 300, 200, 0, 0, SWP_MOVE);
    WinSetWindowPos(windows[2]->handle(), 0, 450, 250, 0, 0, SWP_MOVE);
    Rect restored = rectOf(windows[1]);

    arrangement(600, 400).arrangeIcons();
    EXPECT_TRUE(oneCallWith({{windows[0], SWP_MOVE}, {windows[2], SWP_MOVE}}));
    // The records carry only zeros, yet the icons return to their earlier places, so the place a
    // minimized child takes is not the one in its record.
    for (const SWP& record : platform.calls[0]) {
        EXPECT_EQ((Rect{record.x, record.y, record.cx, record.cy}), (Rect{0, 0, 0, 0}));
    }
    EXPECT_EQ(rectOf(windows[0]), firstIcon);
    EXPECT_EQ(rectOf(windows[2]), secondIcon);
    EXPECT_EQ(rectOf(windows[1]), restored);
}

TEST_F(MdiArrangementTest, SetAllStatesGivesEveryMdiChildTheStateInOneCall) {
    std::vector<FrameWindow*> windows = children(3);
    FrameWindow* other = child("not an MDI child", false);
    std::vector<Rect> places = rectsOf(windows);
    // One child is minimized beforehand, so the first round starts from mixed states.
    setState(windows[1], SWP_MINIMIZE);

    // SWP_RESTORE comes last on purpose: the check after the loop needs restored windows to
    // compare with their first places.
    for (ULONG state : {SWP_MAXIMIZE, SWP_MINIMIZE, SWP_RESTORE}) {
        SCOPED_TRACE(::testing::Message() << "state 0x" << std::hex << state);
        arrangement(600, 400).setAllStates(state);
        EXPECT_TRUE(oneCallWith({{windows[0], state}, {windows[1], state}, {windows[2], state}}));
        for (const SWP& record : platform.calls[0]) {
            EXPECT_EQ((Rect{record.x, record.y, record.cx, record.cy}), (Rect{0, 0, 0, 0}));
        }
        for (FrameWindow* window : windows) EXPECT_EQ(stateOf(window), state);
        EXPECT_EQ(stateOf(other), SWP_RESTORE);
    }
    EXPECT_EQ(rectsOf(windows), places) << "restored to where each was";

    // SWP_MOVE is none of the three states, so the request is dropped before it reaches the
    // platform.
    arrangement(600, 400).setAllStates(SWP_MOVE);
    EXPECT_TRUE(platform.calls.empty());
}

TEST_F(MdiArrangementTest, SetAllStatesWithoutMdiChildrenSendsNothing) {
    // A frame without the mdiChild flag does not count, so this client is as good as empty for
    // setAllStates.
    child("not an MDI child", false);
    arrangement(600, 400).setAllStates(SWP_MINIMIZE);
    EXPECT_TRUE(platform.calls.empty());
}

}  // namespace
}  // namespace quorvane::testing
