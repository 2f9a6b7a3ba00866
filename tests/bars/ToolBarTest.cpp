// The tool bar in a frame: its strip on each side with the items lined up in it, growth for a
// larger item, the layout again when the side or the margin changes, its frame line and grooves,
// its place beside the frame's scroll bars, dragging it to another side with mouse button 2, and
// what it tells the frame: pointer and menu events, the pointer entering and leaving its items,
// the side commands, and the buttons' clicks as commands.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "bars/ToolBar.h"
#include "framework/BitmapButton.h"
#include "framework/Commands.h"
#include "framework/Control.h"
#include "mdi/FrameWindow.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/pm.h"
#include "pm/pmres.h"
#include "pm/testing/DialogDriver.h"
#include "pm/testing/ScriptedUser.h"
#include "tests/support/ApplicationFixture.h"
#include "tests/support/ArtifactPath.h"
#include "tests/support/Journal.h"

namespace quorvane::testing {
namespace {

// 20 x 20, 30 x 20 and 20 x 40 pictures: a coloured face in a black border.
constexpr ULONG squarePicture = 400;
constexpr ULONG widePicture = 401;
constexpr ULONG tallPicture = 402;
constexpr LONG barId = ToolBar::toolBarId;

// Fills all rows with the face letter, then turns the sides and finally the first and last row
// into border. For 4 x 3 the rows are kkkk, kffk, kkkk. Width and height must be at least 1, as
// the first and last characters and rows are touched without a test.
pm::PixelArt framedFace(int width, int height, std::uint32_t color) {
    std::vector<std::string> rows(std::size_t(height), std::string(std::size_t(width), 'f'));
    for (std::string& row : rows) row.front() = row.back() = 'k';
    rows.front() = rows.back() = std::string(std::size_t(width), 'k');
    return {rows, {{'k', 0x000000}, {'f', color}}};
}

// Needed before a test adds buttons, which name these pictures as "#400" to "#402". Strings 300
// and 99 joined together form the message box text that the test with the unmakeable control
// expects.
void registerResources() {
    auto& resources = pm::core::ResourceRegistry::instance();
    const auto module = Application::programModule;
    resources.add(module, squarePicture, pm::BitmapTemplate{framedFace(20, 20, 0x2060C0)});
    resources.add(module, widePicture, pm::BitmapTemplate{framedFace(30, 20, 0x20A040)});
    resources.add(module, tallPicture, pm::BitmapTemplate{framedFace(20, 40, 0xC04020)});
    const std::pair<ULONG, const char*> strings[] = {
        {2, "Window Error"}, {99, "! Continue?"}, {300, "Window creation error"}};
    // The type is spelled out because text is a plain character pointer, and the entry is to be
    // stored as a string.
    for (const auto& [id, text] : strings) resources.add<std::string>(module, id, text);
}

// A window's place in its parent.
struct Box {
    LONG x, y, cx, cy;
    // Lets a test compare a whole place in one check.
    bool operator==(const Box&) const = default;
};
// Used by the test framework to print a box in a failed comparison, in place of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.x << ", " << box.y << ", " << box.cx << " x " << box.cy << ")";
}
using Edges = std::array<LONG, 4>;  // left, bottom, right, top
// RECTL has no comparison of its own; an array has one and is printed element by element.
Edges edgesOf(const RECTL& rectangle) {
    return {rectangle.xLeft, rectangle.yBottom, rectangle.xRight, rectangle.yTop};
}
// The rectangle (100, 100, 300, 300) moved out on one side by the amount.
Edges edgesOf(LONG side, LONG amount) {
    // Since y counts upwards, moving out means adding at the right and top and subtracting at the
    // left and bottom. An amount of 32 on top gives 100, 100, 300, 332, and at the bottom 100, 68,
    // 300, 300. A negative amount moves the side inwards.
    Edges edges{100, 100, 300, 300};
    switch (side) {
        case ToolBar::top:
            edges[3] += amount;
            break;
        case ToolBar::right:
            edges[2] += amount;
            break;
        case ToolBar::bottom:
            edges[1] -= amount;
            break;
        // The left side has no case of its own, so a value that is no side would also end up here.
        default:
            edges[0] -= amount;
            break;
    }
    return edges;
}

// The position is relative to the window's parent, with y at the lower edge. Bar, client and
// scroll bars are all children of the frame, so their boxes share one coordinate system.
Box boxOf(HWND hwnd) {
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    return {position.x, position.y, position.cx, position.cy};
}

// The frame the bar docks into. It notes what its children tell it, and handles the New
// command, which a tool bar button reaches under its identifier.
class BarFrame : public FrameWindow {
  public:
    explicit BarFrame(ULONG extraFlags) : FrameWindow(nullptr, "Tools") {
        // The extra flags join the default ones and do not replace them; the scroll bar tests rely
        // on this to get an otherwise ordinary frame.
        setFrameFlags(frameFlags() | extraFlags);
        setPlacement(10, 10, 600, 400);
    }

    // "code item n" for the pointer entering or leaving an item, "code msg 0x.." for the
    // notifications that carry a message record; other children's as "id:code".
    void defaultChildNotify(Message& message) override {
        // The low half names the child and the high half the notification. What the second
        // parameter means depends on both, so they are sorted out before it is touched.
        const USHORT id = SHORT1FROMMP(message.param1), code = SHORT2FROMMP(message.param1);
        std::ostringstream note;
        if (id != barId) {
            note << id << ":" << code;
        } else if (code == ToolBar::itemEntered || code == ToolBar::itemLeft) {
            // For these two codes the second parameter is the item's number itself and not a
            // pointer; reading it as a message would go wrong.
            note << code << " item " << LONGFROMMP(message.param2);
        } else {
            // Here it has to point to a message, which is read while the notification is still
            // being handled. The switch to hexadecimal comes after the code, so the code stays
            // decimal, as in "1 msg 0x71".
            note << code << " msg 0x" << std::hex << static_cast<Message*>(message.param2)->msg;
        }
        journal.push_back(note.str());
        // Not passed on: the platform frame would hand it to the client, which hands it back.
        message.result = nullptr;
    }

    // The notes without the pointer moving over the bar, which every move adds.
    Journal notes() const {
        Journal kept;
        for (const std::string& note : journal) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test. "4 msg 0x70" is dropped, while "14 msg 0x20" and "24 item 1" stay.
            if (note.rfind("4 msg", 0) != 0) kept.push_back(note);
        }
        return kept;
    }

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

    // Kept in order of arrival and never emptied by the frame. A test clears it just before the
    // step it wants to look at.
    Journal journal;

  private:
    static const DispatchTable::Entry dispatchEntries[];
    // Reached for the New command from a button as well as from a menu. The low half of the second
    // parameter tells where it came from, and anything but a push button is noted as the menu.
    void cmNewFile(Message& message) {
        journal.push_back(SHORT1FROMMP(message.param2) == CMDSRC_PUSHBUTTON ? "New from a button"
                                                                            : "New from the menu");
    }
};

// Keyed by the command and not by a child's identifier, so the handler does not depend on which
// window sent it.
constinit const DispatchTable::Entry BarFrame::dispatchEntries[] = {
    handler<&BarFrame::cmNewFile>(commandIndex(command::newFile)),
};
// Commands and messages without an entry here can be found in FrameWindow's table.
constinit DispatchTable BarFrame::classDispatchTable{&FrameWindow::classDispatchTable,
                                                     BarFrame::dispatchEntries};

using BarApplication = ApplicationWith<BarFrame>;

// A platform static text as a tool bar item.
class Label : public Control {
  public:
    Label(WindowObject* parent, ULONG id) : Control(parent, id, "label", 0, 0, 40, 16) {}
    // Naming a class the platform has registered is enough for the window to be made, in contrast
    // to the control below.
    PCSZ className() const override { return WC_STATIC; }
};

// A control of a class nobody registered: its window cannot be made.
class Unmakeable : public Control {
  public:
    explicit Unmakeable(WindowObject* parent) : Control(parent, 77, "none", 0, 0, 20, 20) {}
    PCSZ className() const override { return "no such class"; }
};

// The common ground of the tool bar tests: a running application with a BarFrame, the client's
// place before any bar exists, and the colours expected in the drawing. Expected boxes are worked
// out from clientBefore, so no test depends on the sizes of title bar or borders.
class ToolBarTest : public ApplicationTest<BarApplication> {
  protected:
    // Runs once per suite, and the two derived fixtures inherit it. In a process that runs all
    // three suites the same identifiers are therefore registered repeatedly.
    static void SetUpTestSuite() { registerResources(); }
    // The hook by which a derived fixture asks for more frame controls. makeApplication reads it,
    // so the frame is created with them from the start.
    virtual ULONG extraFrameFlags() const { return 0; }
    std::unique_ptr<BarApplication> makeApplication() const override {
        return std::make_unique<BarApplication>(
            [flags = extraFrameFlags()] { return makeObject<BarFrame>(flags); });
    }

    void SetUp() override {
        ApplicationTest::SetUp();
        // A fatal failure in the base's set-up ends only that function. Without this test the next
        // line would ask for the client of a frame that may not exist.
        if (HasFatalFailure()) return;
        // Has to be taken before a test adds a bar, since a bar takes its strip from the client.
        clientBefore = boxOf(client());
        HPS hps = WinGetPS(frame()->handle());
        // The colours are asked of the presentation space, so the checks follow the system's
        // colours. The space is released again as soon as they are known.
        background = rgb(hps, SYSCLR_DIALOGBACKGROUND);
        dark = rgb(hps, CLR_DARKGRAY);
        white = rgb(hps, CLR_WHITE);
        WinReleasePS(hps);
    }

    static std::uint32_t rgb(HPS hps, LONG color) {
        // The cast brings the platform's signed answer to the type that pixel() returns, so that
        // the two compare without a mix of signs.
        return std::uint32_t(GpiQueryRGBColor(hps, 0, color));
    }

    BarFrame* frame() const { return app->main(); }
    HWND client() const { return frame()->getClient()->handle(); }

    ToolBar* makeBar(LONG side) {
        auto* bar = new ToolBar(frame(), side);
        // EXPECT and not ASSERT, because an ASSERT may stand only in a function that returns
        // nothing. The caller gets the bar even if its window was not made.
        EXPECT_EQ(app->makeWindow(bar), bar);
        return bar;
    }

    // A square (20 x 20), a wide (30 x 20) after a gap, and optionally a square joined to it;
    // identifiers 1, 2, 3.
    ToolBar* barWithButtons(LONG side, bool third = false) {
        ToolBar* bar = makeBar(side);
        // The picture is named by its resource number after the "#". The last argument joins a
        // button to the one before it; false leaves a gap of 10.
        EXPECT_TRUE(bar->addButton(1, "#400", 20, 20, true, false));
        EXPECT_TRUE(bar->addButton(2, "#401", 30, 20, true, false));
        if (third) {
            EXPECT_TRUE(bar->addButton(3, "#400", 20, 20, true, true));
        }
        // The window positions and the painting are settled when the caller looks at them.
        user->runUntilIdle();
        return bar;
    }

    // The child is used without a test, so the identifier must belong to a button that was added.
    static HWND button(const ToolBar* bar, LONG id) { return bar->childWithId(id)->handle(); }

    Box clientBefore{};
    std::uint32_t background = 0, dark = 0, white = 0;
};

// ---- Layout ----------------------------------------------------------------------------------

// The editor's own bar: margin 5, no frame, grooves, nine 26 x 26 buttons, centred.
TEST_F(ToolBarTest, EditorBarLinesUpNineButtonsWithGroovesInTheGaps) {
    auto* bar = new ToolBar(frame(), ToolBar::top);
    // The look and the margin are set before the window is made, so the bar starts out with them.
    bar->hideFrame();
    bar->showSeparators();
    bar->setMargin(5);
    ASSERT_EQ(app->makeWindow(bar), bar);
    // True means no gap before that button. The first entry is false, yet the first button starts
    // right at the margin.
    const bool joined[] = {false, false, true, false, true, true, false, false, false};
    for (ULONG index = 0; index < 9; ++index) {
        ASSERT_TRUE(bar->addButton(0x2000 + index, "#400", 26, 26, true, joined[index]));
    }
    ASSERT_TRUE(bar->setItemAlignment(ToolBar::alignCentre));
    user->runUntilIdle();

    // 26 for the buttons plus the margin of 5 on both sides.
    const LONG thickness = 36;
    EXPECT_EQ(boxOf(bar->handle()), (Box{clientBefore.x, clientBefore.y + clientBefore.cy - 36,
                                         clientBefore.cx, thickness}));
    EXPECT_EQ(boxOf(client()),
              (Box{clientBefore.x, clientBefore.y, clientBefore.cx, clientBefore.cy - 36}));
    // The first button stands at the margin, 5. The second follows after 26 and a gap of 10, at
    // 41; the third is joined, so it comes 26 later, at 67. The fourth is again 36 further, at
    // 103.
    const LONG expectedX[] = {5, 41, 67, 103, 129, 155, 191, 227, 263};
    for (ULONG index = 0; index < 9; ++index) {
        EXPECT_EQ(boxOf(button(bar, LONG(0x2000 + index))), (Box{expectedX[index], 5, 26, 26}))
            << index;
    }

    HWND hwnd = bar->handle();
    // One groove for each of the five gaps. The first gap covers columns 31 to 40; its groove
    // fills 35 and 36, with four free columns on either side. The other values are likewise 6 less
    // than the button that follows: 103 - 6 = 97.
    for (LONG x : {35, 97, 185, 221, 257}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(user->pixel(hwnd, x, 6), dark);
        // The groove runs from row 6 to row 30 of 36. It would begin at the margin, 5, but gives
        // up one row on the side where the bar has its line.
        EXPECT_EQ(user->pixel(hwnd, x, 30), dark);
        EXPECT_EQ(user->pixel(hwnd, x + 1, 18), white);
        EXPECT_EQ(user->pixel(hwnd, x, 5), background);
        EXPECT_EQ(user->pixel(hwnd, x, 31), background);
        EXPECT_EQ(user->pixel(hwnd, x - 1, 18), background);
        EXPECT_EQ(user->pixel(hwnd, x + 2, 18), background);
    }
    // Column 400 lies beyond the last button, which ends at 289, so nothing covers the line there.
    EXPECT_EQ(user->pixel(hwnd, 400, 0), dark) << "the line facing the client";
    EXPECT_EQ(user->pixel(hwnd, 400, 35), background) << "no frame";
}

TEST_F(ToolBarTest, BarTakesItsStripOnEachSideAndLinesItsButtonsUpAlongIt) {
    const Box c = clientBefore;
    // Twice the default margin of 6 plus the largest item: 20 + 12 = 32 for the height, and 30 +
    // 12 = 42 for the width, where the wide button decides.
    const LONG across = 32, along = 42;  // a horizontal bar's height, a vertical bar's width
    struct Case {
        LONG side;
        Box bar, client;
    };
    // Bar and client together always fill the client's old box. Only for the bottom and the left
    // side does the client's origin move as well, because there the strip is taken at its lower or
    // left end.
    const Case cases[] = {
        {ToolBar::top, {c.x, c.y + c.cy - across, c.cx, across}, {c.x, c.y, c.cx, c.cy - across}},
        {ToolBar::bottom, {c.x, c.y, c.cx, across}, {c.x, c.y + across, c.cx, c.cy - across}},
        {ToolBar::left, {c.x, c.y, along, c.cy}, {c.x + along, c.y, c.cx - along, c.cy}},
        {ToolBar::right, {c.x + c.cx - along, c.y, along, c.cy}, {c.x, c.y, c.cx - along, c.cy}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.side);
        // Each case makes a bar of its own in the same frame. It must be closed at the end of the
        // round, or the next one would be measured against a client that is already smaller.
        ToolBar* bar = barWithButtons(test.side);
        EXPECT_EQ(boxOf(bar->handle()), test.bar);
        EXPECT_EQ(boxOf(client()), test.client);
        const bool vertical = test.side == ToolBar::left || test.side == ToolBar::right;
        if (vertical) {
            // Stacked from the top edge, the gap between them.
            EXPECT_EQ(boxOf(button(bar, 1)), (Box{6, c.cy - 26, 20, 20}));
            // Counted down from the top: margin 6, button 20, gap 10 and button 20 make 56, the
            // distance of the second button's lower edge.
            EXPECT_EQ(boxOf(button(bar, 2)), (Box{6, c.cy - 56, 30, 20}));
        } else {
            EXPECT_EQ(boxOf(button(bar, 1)), (Box{6, 6, 20, 20}));
            // The margin of 6, the first button's 20 and the gap of 10 make 36.
            EXPECT_EQ(boxOf(button(bar, 2)), (Box{36, 6, 30, 20}));
        }
        // A bar takes from one direction only; the other answer is 0.
        EXPECT_EQ(bar->heightTaken(), vertical ? 0 : across);
        EXPECT_EQ(bar->widthTaken(), vertical ? along : 0);

        // A client rectangle grows by the strip on the bar's side; a frame rectangle shrinks.
        const LONG t = vertical ? along : across;
        // Both calls start from the same rectangle, so the second does not simply undo the first.
        RECTL grown{100, 100, 300, 300}, shrunk = grown;
        ASSERT_TRUE(bar->adjustFrameRect(grown, true));
        ASSERT_TRUE(bar->adjustFrameRect(shrunk, false));
        EXPECT_EQ(edgesOf(grown), edgesOf(test.side, t));
        // The negative thickness makes edgesOf move the side inwards, which is the frame's
        // rectangle without the strip.
        EXPECT_EQ(edgesOf(shrunk), edgesOf(test.side, -t));
        bar->closeWindow();
        EXPECT_EQ(boxOf(client()), clientBefore) << "the strip goes back to the client";
    }
}

// Only the constructor can give a side the bar cannot be on.
TEST_F(ToolBarTest, BarOnNoSideTakesNoSpace) {
    // 3 names none of the four sides. The constructor accepts it, while setSide refuses the same
    // value in a later test.
    ToolBar* bar = makeBar(3);
    ASSERT_TRUE(bar->addButton(1, "#400", 20, 20, true, false));
    user->runUntilIdle();
    EXPECT_EQ(boxOf(client()), clientBefore);
    RECTL rectangle{100, 100, 300, 300};
    // The false answer goes with a rectangle that is left untouched, so a caller can go on using
    // it.
    EXPECT_FALSE(bar->adjustFrameRect(rectangle, true));
    EXPECT_EQ(edgesOf(rectangle), (Edges{100, 100, 300, 300}));
    EXPECT_EQ(bar->heightTaken(), 0);
    EXPECT_EQ(bar->widthTaken(), 0);
}

TEST_F(ToolBarTest, ATallerButtonGrowsTheBarAndMovesEveryButtonAcross) {
    ToolBar* bar = makeBar(ToolBar::top);
    ASSERT_TRUE(bar->setItemAlignment(ToolBar::alignCentre));
    ASSERT_TRUE(bar->addButton(1, "#400", 20, 20, true, false));
    user->runUntilIdle();
    // 20 for the button and twice the margin of 6.
    EXPECT_EQ(boxOf(bar->handle()).cy, 32);

    ASSERT_TRUE(bar->addButton(2, "#402", 20, 40, true, false));
    user->runUntilIdle();
    EXPECT_EQ(boxOf(bar->handle()).cy, 52) << "twice the margin and the new button";
    EXPECT_EQ(boxOf(client()).cy, clientBefore.cy - 52) << "the frame made room at once";
    // (52 - 20) / 2 = 16. The button that was there first is placed again too, as the thickness it
    // is centred in has changed.
    EXPECT_EQ(boxOf(button(bar, 1)), (Box{6, 16, 20, 20})) << "moved to the new middle";
    EXPECT_EQ(boxOf(button(bar, 2)), (Box{36, 6, 20, 40}));

    struct Case {
        LONG alignment;
        LONG squareY;
    };
    // In a bar 52 thick the square one stands at 6, at 52 - 6 - 20 = 26, or in the middle at 16.
    // The tall button fills the space between the margins, so each alignment gives it 6.
    for (Case test : {Case{ToolBar::alignLow, 6}, Case{ToolBar::alignHigh, 26},
                      Case{ToolBar::alignCentre, 16}}) {
        ASSERT_TRUE(bar->setItemAlignment(test.alignment));
        // Checked without letting the user idle first: the windows must have moved by the time
        // setItemAlignment returns.
        EXPECT_EQ(boxOf(button(bar, 1)).y, test.squareY) << test.alignment;
        EXPECT_EQ(boxOf(button(bar, 2)).y, 6) << test.alignment;
    }
    // A refused value must leave the old setting in force, which is why the getter is asked after
    // each one.
    for (LONG wrong : {0, 4, -1}) {
        EXPECT_FALSE(bar->setItemAlignment(wrong)) << wrong;
        EXPECT_EQ(bar->itemAlignment(), ToolBar::alignCentre);
    }
    // The side is checked in the same way; 3 lies between values that are valid, so a mere range
    // test would not do.
    for (LONG wrong : {0, 3, 16}) {
        EXPECT_FALSE(bar->setSide(wrong)) << wrong;
        EXPECT_EQ(bar->side(), ToolBar::top);
    }
    EXPECT_EQ(boxOf(button(bar, 1)).y, 16) << "nothing moved";
}

TEST_F(ToolBarTest, ChangingTheSideOrTheMarginLaysTheBarOutAgain) {
    ToolBar* bar = barWithButtons(ToolBar::top, true);
    ASSERT_TRUE(bar->setItemAlignment(ToolBar::alignCentre));
    // The second button starts at 36 and is 30 wide, and the third follows directly at 66.
    EXPECT_EQ(boxOf(button(bar, 3)), (Box{66, 6, 20, 20})) << "joined: no gap before it";

    // On the left: as wide as the widest button and its margins, stacked from the top.
    ASSERT_TRUE(bar->setSide(ToolBar::left));
    user->runUntilIdle();
    const LONG length = clientBefore.cy;
    EXPECT_EQ(boxOf(bar->handle()), (Box{clientBefore.x, clientBefore.y, 42, length}));
    EXPECT_EQ(boxOf(client()).cx, clientBefore.cx - 42);
    // Centred across the bar: (42 - 20) / 2 = 11. The wide button fills the space between the
    // margins and so stands at 6.
    EXPECT_EQ(boxOf(button(bar, 1)), (Box{11, length - 26, 20, 20}));
    EXPECT_EQ(boxOf(button(bar, 2)), (Box{6, length - 56, 30, 20}));
    // From the top: 6 + 20 + 10 + 20, then 20 more without a gap, which makes 76.
    EXPECT_EQ(boxOf(button(bar, 3)), (Box{11, length - 76, 20, 20}));

    // A wider margin spaces the buttons along the bar and thickens it. Across the bar they
    // keep the margin they were added with, centred in the new thickness.
    bar->setMargin(10);
    user->runUntilIdle();
    EXPECT_EQ(bar->margin(), 10);
    // The wide button's 30 and twice the new margin.
    EXPECT_EQ(boxOf(bar->handle()).cx, 50);
    EXPECT_EQ(boxOf(client()).cx, clientBefore.cx - 50);
    // The new margin and the button make 30. The gap to the second one is still 10, giving 30 + 10
    // + 20 = 60, so the margin affects only the ends of the row and the thickness.
    EXPECT_EQ(boxOf(button(bar, 1)), (Box{15, length - 30, 20, 20}));
    EXPECT_EQ(boxOf(button(bar, 2)), (Box{10, length - 60, 30, 20}));
    EXPECT_EQ(boxOf(button(bar, 3)), (Box{15, length - 80, 20, 20}));

    // Back on top, along the new margin.
    ASSERT_TRUE(bar->setSide(ToolBar::top));
    user->runUntilIdle();
    // Lying on top again, the bar takes its thickness from the tallest button, 20, and no longer
    // from the widest.
    EXPECT_EQ(boxOf(bar->handle()).cy, 40);
    EXPECT_EQ(boxOf(button(bar, 1)), (Box{10, 10, 20, 20}));
    EXPECT_EQ(boxOf(button(bar, 2)), (Box{40, 10, 30, 20}));
    EXPECT_EQ(boxOf(button(bar, 3)), (Box{70, 10, 20, 20}));
}

// Window positions count from the bottom, so a button that simply kept its y would end up 60
// further from the top when the bar grows by 60. The bar has to move its buttons along.
TEST_F(ToolBarTest, VerticalBarKeepsItsButtonsAtTheirDistanceFromTheTopWhenTheFrameGrows) {
    ToolBar* bar = barWithButtons(ToolBar::left);
    SWP place{};
    WinQueryWindowPos(frame()->handle(), &place);
    // Only the size is changed. With SWP_SIZE alone, the zeros for the position are not used.
    WinSetWindowPos(frame()->handle(), 0, 0, 0, place.cx, place.cy + 60, SWP_SIZE);
    user->runUntilIdle();
    const LONG length = boxOf(bar->handle()).cy;
    EXPECT_EQ(length, clientBefore.cy + 60);
    EXPECT_EQ(boxOf(button(bar, 1)), (Box{6, length - 26, 20, 20}));
    EXPECT_EQ(boxOf(button(bar, 2)), (Box{6, length - 56, 30, 20}));
}

// ---- Painting --------------------------------------------------------------------------------

TEST_F(ToolBarTest, FramedBarIsRaisedAndAnUnframedOneHasALineTowardsTheClient) {
    ToolBar* bar = barWithButtons(ToolBar::top);
    HWND hwnd = bar->handle();
    const Box size = boxOf(hwnd);
    const LONG right = size.cx - 1, top = size.cy - 1;
    // Column 300 lies well past the buttons, which end at 66, so the pixel belongs to the bar
    // itself.
    EXPECT_EQ(user->pixel(hwnd, 300, 0), dark) << "bottom edge";
    EXPECT_EQ(user->pixel(hwnd, right, 10), dark) << "right edge";
    EXPECT_EQ(user->pixel(hwnd, 300, top), white) << "top edge";
    // The light and the dark edge meet in this corner, and the light one has it.
    EXPECT_EQ(user->pixel(hwnd, right, top), white) << "top right corner";
    EXPECT_EQ(user->pixel(hwnd, 0, 10), white) << "left edge";
    EXPECT_EQ(user->pixel(hwnd, 300, 10), background);
    // Closed before the next bars are made, so that each of them is the only one in the frame.
    bar->closeWindow();

    struct Case {
        LONG side;
        POINTL line, opposite;  // in a bar of 32 x length or length x 42
    };
    // The line is expected on the side facing the client: the lower edge of a bar on top, the
    // right edge of a bar on the left. Row 10 of a vertical bar is near its lower end, clear of
    // the buttons stacked from the top.
    const Case cases[] = {
        {ToolBar::top, {300, 0}, {300, 31}},
        {ToolBar::bottom, {300, 31}, {300, 0}},
        {ToolBar::left, {41, 10}, {0, 10}},
        {ToolBar::right, {0, 10}, {41, 10}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.side);
        auto* unframed = new ToolBar(frame(), test.side);
        // Called before the window is made, so the bar is never shown with a frame.
        unframed->hideFrame();
        ASSERT_EQ(app->makeWindow(unframed), unframed);
        ASSERT_TRUE(unframed->addButton(1, "#400", 20, 20, true, false));
        ASSERT_TRUE(unframed->addButton(2, "#401", 30, 20, true, false));
        user->runUntilIdle();
        EXPECT_EQ(user->pixel(unframed->handle(), test.line.x, test.line.y), dark);
        EXPECT_EQ(user->pixel(unframed->handle(), test.opposite.x, test.opposite.y), background);
        unframed->closeWindow();
    }
}

TEST_F(ToolBarTest, GroovesStandInTheGapAndStayClearOfTheFrameLine) {
    // Bars of 32 (horizontal) or 42 (vertical) with the wide button after a gap of 10.
    struct Case {
        LONG side;
        bool framed;
        LONG from, to;  // the groove's extent across the bar
    };
    // Without a line the groove would run from the margin to the size less the margin less 1: 6 to
    // 25 in a bar of 32, 6 to 35 in one of 42. Each edge that carries a line moves its end in by
    // one pixel. A framed bar has lines on both sides, giving 7 to 24; an unframed one on top has
    // only the lower line, giving 7 to 25.
    const Case cases[] = {
        {ToolBar::top, true, 7, 24},     {ToolBar::top, false, 7, 25},
        {ToolBar::bottom, false, 6, 24}, {ToolBar::left, true, 7, 34},
        {ToolBar::left, false, 6, 34},   {ToolBar::right, false, 7, 35},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.side) + (test.framed ? " framed" : ""));
        auto* bar = new ToolBar(frame(), test.side);
        if (!test.framed) bar->hideFrame();
        bar->showSeparators();
        ASSERT_EQ(app->makeWindow(bar), bar);
        ASSERT_TRUE(bar->addButton(1, "#400", 20, 20, true, false));
        ASSERT_TRUE(bar->addButton(2, "#401", 30, 20, true, false));
        user->runUntilIdle();
        HWND hwnd = bar->handle();
        if (test.side == ToolBar::left || test.side == ToolBar::right) {
            // The wide button's top edge is 36 below the bar's; the groove 4 above it.
            const LONG y = boxOf(hwnd).cy - 36 + 4;
            EXPECT_EQ(user->pixel(hwnd, test.from, y), white);
            EXPECT_EQ(user->pixel(hwnd, test.to, y), white);
            // In a horizontal groove the dark line lies above the light one, so it is one row
            // higher.
            EXPECT_EQ(user->pixel(hwnd, 20, y + 1), dark);
            EXPECT_EQ(user->pixel(hwnd, test.from - 1, y), background);
            EXPECT_EQ(user->pixel(hwnd, test.to + 1, y), background);
            EXPECT_EQ(user->pixel(hwnd, 20, y - 1), background);
        } else {
            // The gap covers columns 26 to 35, and the groove its two middle ones: dark at 30,
            // light at 31.
            EXPECT_EQ(user->pixel(hwnd, 30, test.from), dark);
            EXPECT_EQ(user->pixel(hwnd, 30, test.to), dark);
            EXPECT_EQ(user->pixel(hwnd, 31, 16), white);
            // One pixel beyond either end must be plain again, which pins the length and not just
            // the presence of the groove.
            EXPECT_EQ(user->pixel(hwnd, 30, test.from - 1), background);
            EXPECT_EQ(user->pixel(hwnd, 30, test.to + 1), background);
            EXPECT_EQ(user->pixel(hwnd, 29, 16), background);
        }
        bar->closeWindow();
    }
}

// ---- Beside the frame's scroll bars ----------------------------------------------------------

class ScrolledFrameTest : public ToolBarTest {
  protected:
    // Read through the hook while the application is being made, so the client's starting box
    // already leaves room for the scroll bars.
    ULONG extraFrameFlags() const override { return FCF_VERTSCROLL | FCF_HORZSCROLL; }
};

// Checks who gives way to whom when strip and scroll bars compete. The bar takes the outer edge on
// all four sides, and the scroll bars shrink or move so that they still enclose the client.
TEST_F(ScrolledFrameTest, BarReachesOverTheVerticalScrollBarAndStaysNextToTheHorizontalOne) {
    HWND vertical = WinWindowFromID(frame()->handle(), FID_VERTSCROLL);
    HWND horizontal = WinWindowFromID(frame()->handle(), FID_HORZSCROLL);
    // Both handles are needed for the starting boxes, so the test ends here if the frame has no
    // such control.
    ASSERT_NE(vertical, 0u);
    ASSERT_NE(horizontal, 0u);
    const Box c = clientBefore, v = boxOf(vertical), h = boxOf(horizontal);
    // The scroll bars count with one pixel less than their size, as the amount by which the tool
    // bar reaches beyond the client.
    const LONG t = 32, vs = v.cx - 1, hs = h.cy - 1;  // one square button: 32 either way
    struct Case {
        LONG side;
        Box bar, client, vertical, horizontal;
    };
    // On top the vertical bar loses the strip's height and the horizontal one stays. At the bottom
    // the strip starts hs below the old client and lifts the horizontal bar by the full 32, the
    // vertical one only by 32 - hs. On the left the horizontal bar is pushed and shortened; on the
    // right the vertical one moves inwards and reaches hs further down.
    const Case cases[] = {
        {ToolBar::top,
         {c.x, c.y + c.cy - t, c.cx + vs, t},
         {c.x, c.y, c.cx, c.cy - t},
         {v.x, v.y, v.cx, v.cy - t},
         h},
        {ToolBar::bottom,
         {c.x, c.y - hs, c.cx + vs, t},
         {c.x, c.y + t, c.cx, c.cy - t},
         {v.x, v.y + t - hs, v.cx, v.cy - t + hs},
         {h.x, h.y + t, h.cx, h.cy}},
        {ToolBar::left,
         {c.x, c.y - hs, t, c.cy + hs},
         {c.x + t, c.y, c.cx - t, c.cy},
         v,
         {h.x + t, h.y, h.cx - t, h.cy}},
        {ToolBar::right,
         {c.x + c.cx - t + vs, c.y - hs, t, c.cy + hs},
         {c.x, c.y, c.cx - t, c.cy},
         {v.x - t, v.y - hs, v.cx, v.cy + hs},
         {h.x, h.y, h.cx - t, h.cy}},
    };
    // One bar is moved round all sides, so each case also shows that the scroll bars recover fully
    // from the side before.
    ToolBar* bar = makeBar(ToolBar::top);
    ASSERT_TRUE(bar->addButton(1, "#400", 20, 20, true, false));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.side);
        ASSERT_TRUE(bar->setSide(test.side));
        user->runUntilIdle();
        EXPECT_EQ(boxOf(bar->handle()), test.bar);
        EXPECT_EQ(boxOf(client()), test.client);
        EXPECT_EQ(boxOf(vertical), test.vertical);
        EXPECT_EQ(boxOf(horizontal), test.horizontal);
    }
}

// ---- Dragging to another side ----------------------------------------------------------------

class ToolBarDragTest : public ToolBarTest {
  protected:
    void SetUp() override {
        ToolBarTest::SetUp();
        bar = barWithButtons(ToolBar::top);
        // The local name hides the method of the same name, which is why this-> is needed to reach
        // it here.
        const Box client = boxOf(this->client());
        width = client.cx;
        height = client.cy;
        // The middle of the client lies in no strip, so its colour can stand for the untouched
        // client.
        shown = user->pixel(this->client(), width / 2, height / 2);
        // All 24 colour bits flipped: 0xFFFFFF becomes 0. The mask clears the top byte, which
        // pixel values do not use.
        inverted = ~shown & 0xFFFFFF;
    }

    // Button 2 pressed on the bar beside its buttons and moved a little, which starts the drag.
    void startDrag() {
        // 40 pixels before the bar's right end, far from the buttons, so the press goes to the bar
        // and not to one of its items.
        const LONG x = boxOf(bar->handle()).cx - 40;
        user->press(bar->handle(), x, 16, 2);
        // The press alone is not yet a drag; the 20 pixels of movement with the button held make
        // it one.
        user->moveTo(bar->handle(), x - 20, 16);
        user->runUntilIdle();
        ASSERT_TRUE(bar->isDragging());
        // The bar has to hold the pointer, or the moves over the client that follow would go to
        // the client.
        ASSERT_EQ(WinQueryCapture(HWND_DESKTOP), bar->handle());
    }
    void dragTo(LONG x, LONG y) {
        // The position is given in the client's coordinates, although the bar receives the move.
        // The button stays pressed.
        user->moveTo(client(), x, y);
        user->runUntilIdle();
    }
    void releaseAt(LONG x, LONG y) {
        user->release(client(), x, y, 2);
        user->runUntilIdle();
    }
    std::uint32_t clientPixel(LONG x, LONG y) { return user->pixel(client(), x, y); }

    ToolBar* bar = nullptr;
    LONG width = 0, height = 0;  // of the client while the bar is on top
    std::uint32_t shown = 0, inverted = 0;
};

// Follows one drag from strip to strip up to the drop, checking at each stop the target, the
// inverted area to the exact column, and that the layout waits for the release.
TEST_F(ToolBarDragTest, StripUnderThePointerShowsInvertedAndTheBarMovesThereOnRelease) {
    startDrag();
    // From the top the left strip is as wide as the widest button and its margins.
    dragTo(5, height / 2);
    // 1 is the left strip and 3 the right one; 0, in a later test, means no strip.
    EXPECT_EQ(bar->dropTarget(), 1);
    EXPECT_EQ(clientPixel(5, height / 2), inverted);
    // The strip is 42 wide, so column 41 is its last. The top row shows that it covers the
    // client's full height.
    EXPECT_EQ(clientPixel(41, height - 1), inverted);
    EXPECT_EQ(clientPixel(42, height / 2), shown);
    EXPECT_EQ(boxOf(bar->handle()).cy, 32) << "nothing moves while dragging";

    dragTo(width - 5, height / 2);
    EXPECT_EQ(bar->dropTarget(), 3);
    EXPECT_EQ(clientPixel(5, height / 2), shown) << "the left strip is given back";
    // The right strip begins at width - 42; the column before it must look normal.
    EXPECT_EQ(clientPixel(width - 42, height / 2), inverted);
    EXPECT_EQ(clientPixel(width - 43, height / 2), shown);

    releaseAt(width - 5, height / 2);
    EXPECT_FALSE(bar->isDragging());
    // The pointer has to be free again after the drop, or other windows would get no mouse
    // messages.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_EQ(bar->side(), ToolBar::right);
    // Worked out from the client before any bar: the strip on top has been given back, so the bar
    // spans the full height.
    EXPECT_EQ(boxOf(bar->handle()),
              (Box{clientBefore.x + clientBefore.cx - 42, clientBefore.y, 42, clientBefore.cy}));
    EXPECT_EQ(boxOf(client()),
              (Box{clientBefore.x, clientBefore.y, clientBefore.cx - 42, clientBefore.cy}));
    EXPECT_EQ(clientPixel(width / 2, 5), shown) << "no strip left inverted";
}

// The point (5, 5) lies in the strip on the left as well as in the one at the bottom, so the order
// in which the bar tries them shows.
TEST_F(ToolBarDragTest, InTheCornerOfTwoStripsTheLeftOneWins) {
    startDrag();
    dragTo(5, 5);
    EXPECT_EQ(bar->dropTarget(), 1);
    releaseAt(5, 5);
    EXPECT_EQ(bar->side(), ToolBar::left);
    EXPECT_EQ(boxOf(bar->handle()).cx, 42);
}

// A drag can be given up by releasing between the strips. It must end as completely as a
// successful one, with the capture freed and the picture restored, but without a new layout.
TEST_F(ToolBarDragTest, ReleasedOutsideEveryStripTheBarStaysAndNothingStaysInverted) {
    startDrag();
    dragTo(5, height / 2);
    ASSERT_EQ(clientPixel(5, height / 2), inverted);
    dragTo(width / 2, height / 2);
    // The middle of the client belongs to no strip, so there is nothing to drop on.
    EXPECT_EQ(bar->dropTarget(), 0);
    EXPECT_EQ(clientPixel(5, height / 2), shown);
    releaseAt(width / 2, height / 2);
    EXPECT_FALSE(bar->isDragging());
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_EQ(bar->side(), ToolBar::top);
    // height was taken with the bar on top, so an equal value means that the client was not laid
    // out again.
    EXPECT_EQ(boxOf(client()), (Box{clientBefore.x, clientBefore.y, clientBefore.cx, height}));
    // One point each in the left, the bottom and the right strip.
    for (POINTL at : {POINTL{5, height / 2}, POINTL{width / 2, 5}, POINTL{width - 5, 100}}) {
        EXPECT_EQ(clientPixel(at.x, at.y), shown) << at.x << ", " << at.y;
    }
}

// ---- What the bar tells its frame ------------------------------------------------------------

TEST_F(ToolBarTest, PointerEnteringAndLeavingItemsIsReportedWithTheirPositions) {
    ToolBar* bar = barWithButtons(ToolBar::top, true);
    frame()->journal.clear();
    user->moveTo(button(bar, 1), 10, 10);
    user->runUntilIdle();
    user->moveTo(button(bar, 2), 10, 10);
    user->runUntilIdle();
    // Code 23 stands for entering and 24 for leaving, followed by the item's position counted from
    // 1. Going straight from one button to the next, the old one is left before the new one is
    // entered.
    EXPECT_EQ(frame()->notes(), (Journal{"23 item 1", "24 item 1", "23 item 2"}));

    // Disabled under the pointer: leaving it is still reported, once; a disabled item the
    // pointer enters afterwards reports nothing.
    frame()->journal.clear();
    ASSERT_TRUE(bar->disableButton(2));
    // Column 300 is an empty part of the bar, so the pointer leaves the button without entering
    // another.
    user->moveTo(bar->handle(), 300, 16);
    user->runUntilIdle();
    user->moveTo(button(bar, 2), 10, 10);
    user->runUntilIdle();
    user->moveTo(bar->handle(), 300, 16);
    user->runUntilIdle();
    // Only the first departure shows. The second visit to the disabled button was not reported as
    // entered, so leaving it is not reported either.
    EXPECT_EQ(frame()->notes(), (Journal{"24 item 2"}));

    ASSERT_TRUE(bar->enableButton(2));
    user->moveTo(button(bar, 3), 10, 10);
    user->runUntilIdle();
    // The journal was not cleared in between: the first note is still the one from above, and only
    // the second is new. Enabling the button adds none.
    EXPECT_EQ(frame()->notes(), (Journal{"24 item 2", "23 item 3"}));
    // No item has the identifier 9, so the calls fail and itemIndex answers 0, which no item can
    // have as positions start at 1.
    EXPECT_FALSE(bar->enableButton(9));
    EXPECT_FALSE(bar->disableButton(9));
    EXPECT_EQ(bar->itemIndex(3), 3);
    EXPECT_EQ(bar->itemIndex(9), 0);
}

TEST_F(ToolBarTest, MouseAndMenuEventsOnTheBarAreReportedWithTheirMessages) {
    ToolBar* bar = barWithButtons(ToolBar::top);
    HWND hwnd = bar->handle();
    user->moveTo(hwnd, 300, 16);
    user->runUntilIdle();
    // Read from the journal itself, because notes() leaves out exactly this kind of entry.
    EXPECT_EQ(frame()->journal.back(), "4 msg 0x70") << "the pointer moved over the bar";

    struct Case {
        int button;
        Journal notes;
    };
    const Case clicks[] = {
        {1, {"1 msg 0x71"}},
        {2, {"2 msg 0x74", "5 msg 0x424"}},  // a click of button 2 asks for the context menu
        {3, {"3 msg 0x77"}},
    };
    for (const Case& test : clicks) {
        frame()->journal.clear();
        user->click(hwnd, 300, 16, test.button);
        user->runUntilIdle();
        // Pointer moves are filtered out here, as the click has to bring the pointer to its place
        // first. A press and its release together give one note.
        EXPECT_EQ(frame()->notes(), test.notes) << test.button;
    }

    frame()->journal.clear();
    for (ULONG msg : {WM_INITMENU, WM_MENUSELECT, WM_MENUEND}) {
        // Sent and not posted, so the notes are in the journal when the call returns and no idling
        // is needed.
        WinSendMsg(hwnd, msg, nullptr, nullptr);
    }
    EXPECT_EQ(frame()->notes(), (Journal{"20 msg 0x33", "21 msg 0x34", "22 msg 0x35"}));
}

// Each command both moves the bar and is passed on to the frame as a notification, so the frame
// can keep track of it. The notes carry the command message's number, not one of their own.
TEST_F(ToolBarTest, SideCommandsMoveTheBarAndTheCloseCommandTakesItAway) {
    ToolBar* bar = barWithButtons(ToolBar::top);
    HWND hwnd = bar->handle();
    struct Case {
        USHORT command;
        USHORT source;
        LONG side;
        std::string note;
    };
    // Every case names another side than the one before, so a command without effect would be
    // noticed. The accelerator in one of them shows that the source does not matter.
    const Case cases[] = {
        {ToolBar::moveToLeft, CMDSRC_MENU, ToolBar::left, "12 msg 0x20"},
        {ToolBar::moveToRight, CMDSRC_MENU, ToolBar::right, "13 msg 0x20"},
        {ToolBar::moveToBottom, CMDSRC_ACCELERATOR, ToolBar::bottom, "11 msg 0x20"},
        {ToolBar::moveToTop, CMDSRC_MENU, ToolBar::top, "10 msg 0x20"},
    };
    for (const Case& test : cases) {
        frame()->journal.clear();
        // Posted, so the command is handled from the message queue, and the checks have to wait
        // for the user to idle.
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(test.command), MPFROM2SHORT(test.source, FALSE));
        user->runUntilIdle();
        EXPECT_EQ(bar->side(), test.side) << test.command;
        EXPECT_EQ(frame()->notes(), Journal{test.note}) << test.command;
    }
    // The last case brought the bar back on top, where it takes 32.
    EXPECT_EQ(boxOf(client()).cy, clientBefore.cy - 32);

    frame()->journal.clear();
    WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(ToolBar::closeBar), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    user->runUntilIdle();
    EXPECT_EQ(frame()->notes(), Journal{"14 msg 0x20"});
    // From here on the bar is known only by the handle kept since the start; the pointer is not
    // used once the bar has been closed.
    EXPECT_FALSE(WinIsWindow(ThreadAnchor::anchorBlock(), hwnd));
    EXPECT_EQ(frame()->frameBarCount(), 0);
    EXPECT_EQ(boxOf(client()), clientBefore) << "the strip goes back to the client";
}

TEST_F(ToolBarTest, AButtonClickReachesTheFrameAsTheButtonsCommand) {
    ToolBar* bar = makeBar(ToolBar::top);
    // The button's identifier is the command plus a fixed offset. The frame still receives the
    // plain command, so the bar must take the offset off again.
    const ULONG newButton = command::newFile + ToolBar::buttonIdOffset;
    ASSERT_TRUE(bar->addButton(newButton, "#400", 26, 26, true, false));
    // A second item that is not a button, for the check of the control notifications below.
    ASSERT_TRUE(bar->addControl(false, new Label(bar, 5)));
    user->runUntilIdle();
    frame()->journal.clear();

    user->click(button(bar, LONG(newButton)), 13, 13);
    user->runUntilIdle();
    // The same command sent straight to the frame. It lands in the same handler, which tells the
    // two apart by their source alone.
    WinSendMsg(frame()->handle(), WM_COMMAND, MPFROMSHORT(command::newFile),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
    // The click moves the pointer onto the button first, hence the entering note ahead of the
    // command.
    EXPECT_EQ(frame()->notes(), (Journal{"23 item 1", "New from a button", "New from the menu"}));
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), button(bar, LONG(newButton)))
        << "the button takes no focus";

    // What an item other than a button reports goes to the frame; a button's own
    // notifications stay with the button.
    frame()->journal.clear();
    WinSendMsg(bar->handle(), WM_CONTROL, MPFROM2SHORT(5, 7), nullptr);
    // The same message with the button's identifier leaves no trace in the journal, so only the
    // label's note is expected.
    WinSendMsg(bar->handle(), WM_CONTROL, MPFROM2SHORT(USHORT(newButton), 7), nullptr);
    EXPECT_EQ(frame()->notes(), Journal{"5:7"});
}

// A failed window must not leave a half-added item behind. The test checks the count right after
// the failure, and then the place of the next button, which a leftover item would shift.
TEST_F(ToolBarTest, AControlWhoseWindowCannotBeMadeIsNoItemAndLeavesTheLayoutAlone) {
    ToolBar* bar = makeBar(ToolBar::top);
    EXPECT_FALSE(bar->addControl(false, nullptr));

    pm::testing::DialogDriver driver;
    // Has to be arranged before addControl is called: that call shows a message box and does not
    // return until somebody has answered it.
    user->whenIdle([&] { driver.press(driver.activeDialog(), MBID_YES); });
    auto* unmakeable = new Unmakeable(bar);
    EXPECT_FALSE(bar->addControl(false, unmakeable));
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    // The text of string 300 directly followed by that of string 99.
    EXPECT_EQ(driver.messageBoxes()[0].text, "Window creation error! Continue?");
    EXPECT_EQ(bar->itemCount(), 0);
    EXPECT_EQ(unmakeable->parent(), bar) << "it stays the bar's child";
    // Not being an item, it still has the bar as its parent. The test made it and removes it here
    // before it goes on.
    delete unmakeable;

    ASSERT_TRUE(bar->addButton(1, "#400", 20, 20, true, false));
    user->runUntilIdle();
    EXPECT_EQ(boxOf(button(bar, 1)), (Box{6, 6, 20, 20})) << "placed as the first item";
    // The button was added with false, but nothing stands before the first item, so it is kept as
    // joined and gets no gap.
    EXPECT_EQ(bar->item(1)->joined, true);
    // 20 + 12: the failed control has left no mark on the thickness either.
    EXPECT_EQ(boxOf(bar->handle()).cy, 32);
}

TEST_F(ToolBarTest, ScreenshotOfAFrameWithItsToolBar) {
    auto* bar = new ToolBar(frame(), ToolBar::top);
    bar->hideFrame();
    bar->showSeparators();
    bar->setMargin(5);
    ASSERT_EQ(app->makeWindow(bar), bar);
    const bool joined[] = {false, false, true, false, true, true, false, false, false};
    // Pictures of other shapes in buttons of one size. The layout follows the 26 x 26 given to
    // addButton and not the picture.
    const char* pictures[] = {"#400", "#400", "#401", "#402", "#400",
                              "#400", "#401", "#400", "#402"};
    for (ULONG index = 0; index < 9; ++index) {
        ASSERT_TRUE(bar->addButton(0x2000 + index, pictures[index], 26, 26, true, joined[index]));
    }
    bar->setItemAlignment(ToolBar::alignCentre);
    bar->disableButton(0x2004);
    user->runUntilIdle();
    // The button under the pointer is raised, light at its left and top, dark at its right and
    // bottom; its neighbours stay flat, and so does a disabled one the pointer rests on.
    HPS hps = WinGetPS(frame()->handle());
    const std::uint32_t light = rgb(hps, SYSCLR_BUTTONLIGHT), shade = rgb(hps, SYSCLR_BUTTONDARK),
                        face = rgb(hps, SYSCLR_BUTTONMIDDLE);
    WinReleasePS(hps);
    // Samples the middle of each edge of a 26 x 26 button in the order left, top, right, bottom;
    // row 25 is the top one. The expected lists have to keep the same order.
    auto edges = [this, bar](LONG id) {
        HWND hwnd = button(bar, id);
        return std::vector<std::uint32_t>{user->pixel(hwnd, 0, 13), user->pixel(hwnd, 13, 25),
                                          user->pixel(hwnd, 25, 13), user->pixel(hwnd, 13, 0)};
    };
    // Raised means light at the left and top and dark at the right and bottom. Flat shows the
    // button's face colour on all four.
    const std::vector<std::uint32_t> raised{light, light, shade, shade}, flat(4, face);
    user->moveTo(button(bar, 0x2001), 13, 13);
    user->runUntilIdle();
    // The cast relies on addButton having made a BitmapButton under this identifier.
    EXPECT_TRUE(static_cast<BitmapButton*>(bar->childWithId(0x2001))->isHovered());
    EXPECT_EQ(edges(0x2001), raised);
    EXPECT_EQ(edges(0x2000), flat);
    EXPECT_EQ(edges(0x2005), flat);
    user->moveTo(button(bar, 0x2004), 13, 13);
    user->runUntilIdle();
    EXPECT_EQ(edges(0x2001), flat) << "the frame goes with the pointer";
    EXPECT_EQ(edges(0x2004), flat) << "a disabled button shows no frame";
    // Brings the pointer back to an enabled button, so that the saved picture shows one raised
    // button among flat ones.
    user->moveTo(button(bar, 0x2001), 13, 13);
    user->runUntilIdle();
    EXPECT_TRUE(user->saveScreenshot(pm::testing::artifactPath("tool-bar.png")));
}

}  // namespace
}  // namespace quorvane::testing
