#include <vector>

#include "CoreFixture.h"
#include "pm/core/Observers.h"

namespace pm::testing {
namespace {

// Keeps each set of records WinSetMultWindowPos reported, with where the first window stood then.
class PositionsObserver : public core::Observer {
  public:
    void positionsSetting(const SWP* records, ULONG count) override {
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
        core::removeObserver(&observer);
        CoreTest::TearDown();
    }
    PositionsObserver observer;
};

TEST_F(PositioningTest, SettingSeveralPositionsIsReportedOnceBeforeAnyWindowMoves) {
    HWND parent = make(HWND_DESKTOP, 0, 0, 300, 300);
    HWND first = make(parent, 0, 0, 10, 10);
    HWND second = make(parent, 0, 0, 10, 10);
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

// A window restored from maximized goes back to its saved place unless the same record moves
// or sizes it: then what the record gives wins and the rest comes from the saved place.
TEST_F(PositioningTest, RestoringWithAMoveOrSizeTakesTheRecordsPlace) {
    struct Case {
        ULONG flags;
        LONG x, y, cx, cy;
    };
    const Case cases[] = {
        {SWP_RESTORE, 10, 20, 50, 40},
        {SWP_RESTORE | SWP_MOVE, 70, 80, 50, 40},
        {SWP_RESTORE | SWP_SIZE, 10, 20, 90, 60},
        {SWP_RESTORE | SWP_MOVE | SWP_SIZE, 70, 80, 90, 60},
    };
    HWND parent = make(HWND_DESKTOP, 0, 0, 300, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags 0x" << std::hex << c.flags);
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
