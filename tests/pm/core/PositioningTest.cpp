/*
 * Moves and sizes windows through WinSetMultWindowPos and WinSetWindowPos and checks what is
 * reported, repainted and stored. The fixture registers an observer with core around each test,
 * and core calls it from inside WinSetMultWindowPos. The observer copies the records and reads the
 * first window's position at that moment, so the test can later compare it with where the window
 * ended up. The other tests look at pixels after the queue has run idle, or query the window's
 * place directly.
 */
#include <vector>

#include "CoreFixture.h"
#include "pm/core/Observers.h"

namespace pm::testing {
namespace {

// Keeps each set of records WinSetMultWindowPos reported, with where the first window stood then.
class PositionsObserver : public core::Observer {
  public:
    void positionsSetting(const SWP* records, ULONG count) override {
        // The records are copied because the test reads them only after WinSetMultWindowPos has
        // returned.
        calls.emplace_back(records, records + count);
        WinQueryWindowPos(records[0].hwnd, &firstBefore);
    }
    std::vector<std::vector<SWP>> calls;
    SWP firstBefore{};
};

class PositioningTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        core::addObserver(&observer);
    }
    void TearDown() override {
        // Core holds the address of a fixture member, so it must be taken back before the fixture
        // goes away.
        core::removeObserver(&observer);
        CoreTest::TearDown();
    }
    PositionsObserver observer;
};

TEST_F(PositioningTest, SettingSeveralPositionsIsReportedOnceBeforeAnyWindowMoves) {
    HWND parent = make(HWND_DESKTOP, 0, 0, 300, 300);
    HWND first = make(parent, 0, 0, 10, 10);
    HWND second = make(parent, 0, 0, 10, 10);
    // SWP lists its fields as fl, cy, cx, y, x, so heights come before widths and y before x. The
    // first record moves to x 30, y 20 and the second sizes to 50 wide, 40 high.
    SWP records[] = {{SWP_MOVE, 0, 0, 20, 30, 0, first, 0, 0},
                     {SWP_SIZE, 40, 50, 0, 0, 0, second, 0, 0}};
    ASSERT_TRUE(WinSetMultWindowPos(hab, records, 2));

    ASSERT_EQ(observer.calls.size(), 1u);
    ASSERT_EQ(observer.calls[0].size(), 2u);
    EXPECT_EQ(observer.calls[0][0].hwnd, first);
    EXPECT_EQ(observer.calls[0][1].hwnd, second);
    EXPECT_EQ(observer.firstBefore.x, 0) << "reported before the first window moved";
    SWP position{};
    WinQueryWindowPos(first, &position);
    EXPECT_EQ(position.x, 30);
    EXPECT_EQ(position.y, 20);
    WinQueryWindowPos(second, &position);
    EXPECT_EQ(position.cx, 50);
    EXPECT_EQ(position.cy, 40);
}

// The places the windows of one set leave are repainted: the parent there, and a sibling
// that was covered there.
TEST_F(PositioningTest, ThePlacesASetOfWindowsLeavesAreRepaintedWithTheSiblingsUnderThem) {
    constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;
    constexpr ULONG kSibling = WS_VISIBLE | WS_CLIPSIBLINGS;
    HWND parent = make(HWND_DESKTOP, 0, 0, 300, 300, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND covered = make(parent, 40, 40, 30, 30, kSibling);
    HWND first = make(parent, 0, 0, 50, 50, kSibling);
    HWND second = make(parent, 100, 0, 50, 50, kSibling);
    paintWith(parent, CLR_BLUE);
    paintWith(covered, CLR_RED);
    paintWith(first, CLR_GREEN);
    paintWith(second, CLR_GREEN);
    user->runUntilIdle();
    // The point (45, 45) lies in both covered (40 to 70) and first (0 to 50). The later sibling is
    // on top, so green shows.
    ASSERT_EQ(user->pixel(parent, 45, 45), kGreen);

    // With y before x, first goes to (200, 200) and second to (200, 100).
    SWP records[] = {{SWP_MOVE, 0, 0, 200, 200, 0, first, 0, 0},
                     {SWP_MOVE, 0, 0, 100, 200, 0, second, 0, 0}};
    ASSERT_TRUE(WinSetMultWindowPos(hab, records, 2));
    user->runUntilIdle();
    EXPECT_EQ(user->pixel(parent, 10, 10), kBlue);
    EXPECT_EQ(user->pixel(parent, 110, 10), kBlue);
    // Once first has left, covered is the only child at (45, 45), so its red must appear and not
    // the parent's blue.
    EXPECT_EQ(user->pixel(parent, 45, 45), kRed);
    EXPECT_EQ(user->pixel(parent, 210, 210), kGreen);
    EXPECT_EQ(user->pixel(parent, 210, 110), kGreen);
}

// A window restored from maximized goes back to its saved place unless the same record moves
// or sizes it: then what the record gives wins and the rest comes from the saved place.
TEST_F(PositioningTest, RestoringWithAMoveOrSizeTakesTheRecordsPlace) {
    struct Case {
        ULONG flags;
        LONG x, y, cx, cy;
    };
    // Each row expects a mix of the saved place (10, 20, 50, 40) and the record's (70, 80, 90,
    // 60). With SWP_MOVE alone, 70, 80 comes from the record and 50, 40 from the saved place.
    const Case cases[] = {
        {SWP_RESTORE, 10, 20, 50, 40},
        {SWP_RESTORE | SWP_MOVE, 70, 80, 50, 40},
        {SWP_RESTORE | SWP_SIZE, 10, 20, 90, 60},
        {SWP_RESTORE | SWP_MOVE | SWP_SIZE, 70, 80, 90, 60},
    };
    HWND parent = make(HWND_DESKTOP, 0, 0, 300, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags 0x" << std::hex << c.flags);
        // A new window for each case keeps the saved place of one from affecting the next.
        HWND window = make(parent, 10, 20, 50, 40);
        WinSetWindowPos(window, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
        ASSERT_TRUE(WinSetWindowPos(window, 0, 70, 80, 90, 60, c.flags));
        SWP position{};
        WinQueryWindowPos(window, &position);
        EXPECT_TRUE(position.fl & SWP_RESTORE);
        EXPECT_EQ(position.x, c.x);
        EXPECT_EQ(position.y, c.y);
        EXPECT_EQ(position.cx, c.cx);
        EXPECT_EQ(position.cy, c.cy);
    }
}

}  // namespace
}  // namespace pm::testing
