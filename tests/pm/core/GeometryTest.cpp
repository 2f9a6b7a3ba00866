// Rectangles, points mapped between windows, and the flip between the platform's bottom-up
// coordinates and the screen's and surfaces' top-down pixels.
#include <array>

#include "CoreFixture.h"
#include "pm/core/Desktop.h"
#include "pm/core/Geometry.h"

namespace pm::testing {
namespace {

using Edges = std::array<LONG, 4>;
using Area = std::array<int, 4>;

// An array compares with == and is printed by the test library when a check fails. The order is
// left, bottom, right, top, as in the tables' initialisers.
Edges edges(const RECTL& r) {
    return {r.xLeft, r.yBottom, r.xRight, r.yTop};
}
// Here the last two numbers are width and height, not edges, and y is the top row counted
// downwards.
Area area(const cairo_rectangle_int_t& r) {
    return {r.x, r.y, r.width, r.height};
}

// One row of the tables below: two input rectangles, the rectangle expected from the call and its
// return value.
struct TwoRectCase {
    const char* name;
    RECTL a, b;
    RECTL expected;
    BOOL answer;
};

TEST(Rectangles, Intersect) {
    // The result takes the larger of the lower edges and the smaller of the upper ones. In
    // "negative" that is left -5, bottom -10, right 0, top -5. Rectangles that only share an edge
    // have no common pixel, as right and top edges are exclusive.
    const TwoRectCase cases[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE},
        {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, TRUE},
        {"sharing an edge", {0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE},
        {"apart", {0, 0, 5, 5}, {10, 10, 20, 20}, {0, 0, 0, 0}, FALSE},
        {"negative", {-10, -10, 0, 0}, {-5, -20, 5, -5}, {-5, -10, 0, -5}, TRUE},
        {"one empty", {3, 3, 3, 8}, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE},
        {"one inverted", {10, 0, 0, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE},
    };
    for (const auto& c : cases) {
        // Filled with -1 so that the zero rectangles expected on FALSE prove that the call cleared
        // the result, not merely left it alone.
        RECTL result{-1, -1, -1, -1};
        EXPECT_EQ(WinIntersectRect(0, &result, &c.a, &c.b), c.answer) << c.name;
        EXPECT_EQ(edges(result), edges(c.expected)) << c.name;
    }
}

TEST(Rectangles, Union) {
    // A union is the smallest rectangle around both, gap included. An empty or inverted one adds
    // nothing: {7, 7, 7, 9} does not stretch the result to 7.
    const TwoRectCase cases[] = {
        {"apart", {0, 0, 5, 5}, {10, 10, 20, 20}, {0, 0, 20, 20}, TRUE},
        {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, {0, 0, 10, 10}, TRUE},
        {"negative", {-10, -5, -2, 0}, {0, 0, 3, 3}, {-10, -5, 3, 3}, TRUE},
        {"first empty", {7, 7, 7, 9}, {1, 2, 3, 4}, {1, 2, 3, 4}, TRUE},
        {"second inverted", {1, 2, 3, 4}, {5, 5, 2, 2}, {1, 2, 3, 4}, TRUE},
    };
    for (const auto& c : cases) {
        RECTL result{};
        EXPECT_EQ(WinUnionRect(0, &result, &c.a, &c.b), c.answer) << c.name;
        EXPECT_EQ(edges(result), edges(c.expected)) << c.name;
    }
}

TEST(Rectangles, EmptinessAndPointsInside) {
    // No width, no height or swapped edges all make a rectangle empty, whatever its position; one
    // pixel is enough not to be.
    const struct {
        RECTL rect;
        BOOL empty;
    } emptiness[] = {
        {{0, 0, 0, 5}, TRUE},  {{0, 0, 5, 0}, TRUE},      {{5, 0, 0, 5}, TRUE},
        {{0, 0, 1, 1}, FALSE}, {{-3, -3, -2, -2}, FALSE},
    };
    for (const auto& c : emptiness) {
        EXPECT_EQ(WinIsRectEmpty(0, &c.rect), c.empty) << ::testing::PrintToString(edges(c.rect));
    }
    EXPECT_TRUE(WinIsRectEmpty(0, nullptr));

    // Left and bottom edges belong to the rectangle, right and top edges do not.
    const struct {
        RECTL rect;
        POINTL point;
        BOOL inside;
    } points[] = {
        {{0, 0, 10, 10}, {0, 0}, TRUE},         {{0, 0, 10, 10}, {9, 9}, TRUE},
        {{0, 0, 10, 10}, {10, 5}, FALSE},       {{0, 0, 10, 10}, {5, 10}, FALSE},
        {{0, 0, 10, 10}, {-1, 5}, FALSE},       {{5, 5, 5, 5}, {5, 5}, FALSE},
        {{-10, -10, -5, -5}, {-10, -10}, TRUE}, {{-10, -10, -5, -5}, {-5, -6}, FALSE},
    };
    // An empty rectangle holds no point, not even its own corner, since 5 is not below the
    // exclusive edge 5. In the last row (-5, -6) fails on the right edge alone.
    for (const auto& c : points) {
        EXPECT_EQ(WinPtInRect(0, &c.rect, &c.point), c.inside)
            << ::testing::PrintToString(edges(c.rect)) << " (" << c.point.x << ", " << c.point.y
            << ")";
    }
}

TEST(Rectangles, OffsetAndInflate) {
    // The same rectangle passes through all the steps, so each expected value builds on the one
    // before.
    RECTL rect{0, 0, 10, 10};
    EXPECT_TRUE(WinOffsetRect(0, &rect, -5, 3));
    EXPECT_EQ(edges(rect), (Edges{-5, 3, 5, 13}));
    // Inflating moves every edge outwards, so the width grows by twice the amount: -5 and 5 become
    // -7 and 7.
    EXPECT_TRUE(WinInflateRect(0, &rect, 2, 1));
    EXPECT_EQ(edges(rect), (Edges{-7, 2, 7, 14}));
    // Negative amounts shrink. Taking 7 from each side of a width of 14, and 6 from each end of a
    // height of 12, leaves left equal to right and bottom equal to top.
    EXPECT_TRUE(WinInflateRect(0, &rect, -7, -6));
    EXPECT_EQ(edges(rect), (Edges{0, 8, 0, 8}));
    EXPECT_TRUE(WinIsRectEmpty(0, &rect)) << "deflated to nothing";
}

TEST(Rectangles, MissingArgumentsAnswerFalse) {
    // Valid values for the other arguments, so that the null pointer alone can cause the refusal.
    RECTL rect{0, 0, 1, 1};
    const POINTL point{0, 0};
    EXPECT_FALSE(WinIntersectRect(0, nullptr, &rect, &rect));
    EXPECT_FALSE(WinIntersectRect(0, &rect, nullptr, &rect));
    EXPECT_FALSE(WinUnionRect(0, &rect, &rect, nullptr));
    EXPECT_FALSE(WinPtInRect(0, nullptr, &point));
    EXPECT_FALSE(WinOffsetRect(0, nullptr, 1, 1));
    EXPECT_FALSE(WinInflateRect(0, nullptr, 1, 1));
    EXPECT_FALSE(WinSetRect(0, nullptr, 0, 0, 1, 1));
}

// A screen of 400 by 300 pixels with a top-level window, a child at a negative place and a
// grandchild.
class GeometryTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The base fixture has already made a user with the default screen. It is destroyed first,
        // because the assignment below would otherwise build the new one while the old one still
        // exists.
        user.reset();
        user = std::make_unique<ScriptedUser>(hab, 400, 300);
        // Positions are relative to the parent. On the desktop the child therefore starts at (110,
        // 70), the grandchild at (115, 75) and offside at (90, 30), which the expected values
        // below are built from.
        top = make(HWND_DESKTOP, 100, 50, 200, 100);
        child = make(top, 10, 20, 50, 40);
        grandchild = make(child, 5, 5, 20, 20);
        offside = make(top, -10, -20, 30, 30);
        other = make(HWND_DESKTOP, 300, 250, 50, 50);
    }

    HWND top = 0, child = 0, grandchild = 0, offside = 0, other = 0;
};

TEST_F(GeometryTest, MapWindowPoints) {
    // A point is carried to the desktop and from there into the target. For "to another
    // top-level", (1, 2) becomes (116, 77), less the other window's origin (300, 250) gives (-184,
    // -173). Results outside the target window are valid and are not clipped.
    const struct {
        const char* name;
        HWND from, to;
        POINTL point, expected;
    } cases[] = {
        {"to the desktop", grandchild, HWND_DESKTOP, {0, 0}, {115, 75}},
        {"from the desktop", HWND_DESKTOP, grandchild, {115, 75}, {0, 0}},
        {"up to the top-level", grandchild, top, {1, 2}, {16, 27}},
        {"to another top-level", grandchild, other, {1, 2}, {-184, -173}},
        {"to itself", child, child, {-3, 7}, {-3, 7}},
        {"from a window at a negative place", offside, HWND_DESKTOP, {0, 0}, {90, 30}},
        {"between siblings", offside, child, {0, 0}, {-20, -40}},
    };
    for (const auto& c : cases) {
        POINTL point = c.point;
        EXPECT_TRUE(WinMapWindowPoints(c.from, c.to, &point, 1)) << c.name;
        EXPECT_EQ(point.x, c.expected.x) << c.name;
        EXPECT_EQ(point.y, c.expected.y) << c.name;
    }

    // Both points must be moved by the grandchild's origin: (20, 20) becomes (135, 95).
    POINTL corners[] = {{0, 0}, {20, 20}};
    EXPECT_TRUE(WinMapWindowPoints(grandchild, HWND_DESKTOP, corners, 2));
    EXPECT_EQ(corners[1].x, 135);
    EXPECT_EQ(corners[1].y, 95);
    // With a count of zero the null pointer is not an error, while a negative count is refused
    // even with valid points.
    EXPECT_TRUE(WinMapWindowPoints(child, top, nullptr, 0)) << "no points to map";
    EXPECT_FALSE(WinMapWindowPoints(child, top, corners, -1));
}

TEST_F(GeometryTest, PointsFlipBetweenPlatformAndScreen) {
    // A point names a pixel, so y turns into 299 - y on a screen 300 high: 150 becomes 149 and 0
    // becomes the last row. The same rule holds off the screen, where -1 becomes 300.
    const struct {
        POINTL platform, screen;
    } cases[] = {
        {{0, 0}, {0, 299}},    {{399, 299}, {399, 0}}, {{5, 150}, {5, 149}},
        {{-1, -1}, {-1, 300}}, {{0, 300}, {0, -1}},
    };
    for (const auto& c : cases) {
        const POINTL onScreen = core::Desktop::toScreen(c.platform);
        EXPECT_EQ(onScreen.x, c.screen.x);
        EXPECT_EQ(onScreen.y, c.screen.y) << "platform y " << c.platform.y;
        const POINTL back = core::Desktop::fromScreen(c.screen);
        EXPECT_EQ(back.x, c.platform.x);
        EXPECT_EQ(back.y, c.platform.y) << "screen y " << c.screen.y;
    }
}

TEST_F(GeometryTest, RectanglesFlipBetweenPlatformAndScreen) {
    // Rectangles flip by their edges, so the height of 300 counts here and not 299: the first
    // screen row is 300 - yTop. For "inside" that is 300 - 60 = 240, with a height of 60 - 20 =
    // 40.
    const struct {
        const char* name;
        RECTL platform;
        Area screen;
    } cases[] = {
        {"whole screen", {0, 0, 400, 300}, {0, 0, 400, 300}},
        {"inside", {10, 20, 30, 60}, {10, 240, 20, 40}},
        {"bottom row", {0, 0, 400, 1}, {0, 299, 400, 1}},
        {"top row", {0, 299, 400, 300}, {0, 0, 400, 1}},
        {"empty", {5, 5, 5, 5}, {5, 295, 0, 0}},
        {"partly below the screen", {-10, -10, 10, 10}, {-10, 290, 20, 20}},
        {"above the screen", {0, 310, 10, 320}, {0, -20, 10, 10}},
    };
    // Each row is checked in both directions. Even the empty rectangle has to come back at its old
    // position, and parts off the screen must not be cut away.
    for (const auto& c : cases) {
        EXPECT_EQ(area(core::Desktop::toScreen(c.platform)), c.screen) << c.name;
        const cairo_rectangle_int_t onScreen{c.screen[0], c.screen[1], c.screen[2], c.screen[3]};
        EXPECT_EQ(edges(core::Desktop::fromScreen(onScreen)), edges(c.platform)) << c.name;
    }
}

// A window's surface is its top-level's image, whose first row is the top-level's top edge.
TEST_F(GeometryTest, WindowRectanglesFlipIntoTheirTopLevelSurface) {
    // It hangs over the left and bottom edges of the screen, to show that a surface depends on the
    // size of its top-level and not on where that stands.
    HWND belowScreen = make(HWND_DESKTOP, -20, -30, 100, 80);
    // Window coordinates are first moved into the top-level and then flipped by its height of 100.
    // The grandchild's top row starts at x 10 + 5 = 15 and ends at y 20 + 5 + 20 = 45, so its
    // surface row is 100 - 45 = 55. The offside window reaches past the surface and keeps its full
    // size.
    const struct {
        const char* name;
        HWND hwnd;
        RECTL window;
        Area surface;
    } cases[] = {
        {"the top-level itself", top, {0, 0, 200, 100}, {0, 0, 200, 100}},
        {"its lower left corner", top, {0, 0, 10, 10}, {0, 90, 10, 10}},
        {"a child", child, {0, 0, 50, 40}, {10, 40, 50, 40}},
        {"a grandchild's top row", grandchild, {0, 19, 20, 20}, {15, 55, 20, 1}},
        {"a child at a negative place", offside, {0, 0, 30, 30}, {-10, 90, 30, 30}},
        {"a top-level partly off the screen", belowScreen, {0, 0, 100, 80}, {0, 0, 100, 80}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(area(core::windowToSurface(c.hwnd, c.window)), c.surface) << c.name;
        const cairo_rectangle_int_t pixels{c.surface[0], c.surface[1], c.surface[2], c.surface[3]};
        EXPECT_EQ(edges(core::surfaceToWindow(c.hwnd, pixels)), edges(c.window)) << c.name;
    }
    // The whole window, so the same area as in the child's row above.
    EXPECT_EQ(area(core::surfaceRect(child)), (Area{10, 40, 50, 40}));
}

}  // namespace
}  // namespace pm::testing
