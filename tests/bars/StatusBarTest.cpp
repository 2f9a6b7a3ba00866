// The status bar: its strip at the bottom of a frame, its fields, right text, borders and
// separators as drawn, hint mode and the hint replaced in place, the hit test, the transfer
// record, and clicks and menu messages reaching the frame as notifications.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bars/StatusBar.h"
#include "framework/WindowUtilities.h"
#include "pm/cairo/CairoPtr.h"
#include "pm/core/Desktop.h"
#include "pm/gpi/ColorTable.h"
#include "pm/testing/ScreenSnapshot.h"
#include "tests/mdi/MdiFixture.h"
#include "tests/support/ArtifactPath.h"

namespace quorvane::testing {
namespace {

// Looks the colour up in the system table, so expected values follow the table and not fixed RGB
// numbers. The result of the lookup is dereferenced without a test: pass only colours the table
// can resolve.
std::uint32_t rgbOf(LONG color) {
    return *pm::gpi::ColorTable::system().foreground(color);
}

// The limit of 0x70 leaves room for softened glyph edges: 0x202020 counts as ink, while a middle
// grey such as 0x808080 does not. Raising it could make the dark separator lines count as text.
bool isBlackInk(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) < 0x70 && ((rgb >> 8) & 0xFF) < 0x70 && (rgb & 0xFF) < 0x70;
}
// No pixel can pass both ink tests, since red must lie above 0x90 here and below 0x70 there. Pure
// red, 0xFF0000, passes; pale pink fails on green and blue.
bool isRedInk(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 0x90 && ((rgb >> 8) & 0xFF) < 0x70 && (rgb & 0xFF) < 0x70;
}

// A status bar that counts how often it is painted.
class CountingStatusBar : public StatusBar {
  public:
    CountingStatusBar(WindowObject* parent, LONG height, LONG border)
        : StatusBar(parent, height, border) {}
    void paint(HPS hps, const RECTL& rectangle) override {
        ++paints;
        StatusBar::paint(hps, rectangle);
    }
    // Counts calls of paint alone. Drawing the bar does outside paint leaves the count as it was,
    // which is how the hint test tells a text replaced in place from a repaint.
    int paints = 0;
};

// A frame that notes the status bar's notifications as they arrive.
class ListeningFrame : public PlacedFrame {
  public:
    // One notification, copied while it is being handled. The message number is fetched through
    // the event's pointer at that moment, so checks made later need not follow the pointer kept in
    // the copied event.
    struct Heard {
        USHORT identifier;
        USHORT code;
        ULONG msg;  // of the message the event record names
        StatusBarEvent event;
    };

    ListeningFrame(WindowObject* parent, LONG cx, LONG cy)
        : PlacedFrame(parent, "Status", 20, 20, cx, cy) {}

    std::vector<Heard> heard;

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    // The first parameter holds the child's identifier in its low half and the notification code
    // in its high half; the second points to the event. Both the event and the message it names
    // must be there, as they are read without a test.
    void statusBarNotice(Message& message) {
        auto* event = static_cast<StatusBarEvent*>(message.param2);
        heard.push_back({SHORT1FROMMP(message.param1), SHORT2FROMMP(message.param1),
                         event->message->msg, *event});
    }
};
// The entry is keyed by the bar's identifier as a child, so a bar created under another identifier
// would not reach statusBarNotice. constinit has the table built at compile time, independent of
// the order in which static objects are set up.
constinit const DispatchTable::Entry ListeningFrame::dispatchEntries[] = {
    handler<&ListeningFrame::statusBarNotice>(childIndex(StatusBar::identifier)),
};
// Chained to FrameWindow's table, so that what has no entry here can be looked up there.
constinit DispatchTable ListeningFrame::classDispatchTable{&FrameWindow::classDispatchTable,
                                                           ListeningFrame::dispatchEntries};

class StatusBarTest : public MdiTest {
  protected:
    // The editor's bar: 18 high, border 2, a 100 and a 300 pixel field.
    void makeFrame(ULONG frameFlags = FrameWindow::defaultFrameFlags, LONG cx = 560) {
        // The two raw pointers set in this helper stay null until it runs, so a test must call it
        // before cx, pixel, inkSpan or onlyBackground. Nothing in the fixture deletes the two
        // objects.
        frame = makeObject<ListeningFrame>(main(), cx, 160);
        // FCF_ flags name the controls a frame is created with, so they go in ahead of made().
        frame->setFrameFlags(frameFlags);
        ASSERT_EQ(made(frame), frame);
        bar = new CountingStatusBar(frame, 18, 2);
        ASSERT_EQ(app->makeWindow(bar), bar);
        // addField answers with the new field's position counted from 1, the same number that
        // field() and hitTest() use.
        EXPECT_EQ(bar->addField(100, "Text Editor"), 1);
        EXPECT_EQ(bar->addField(300, "Quorvane, a text editor"), 2);
        bar->setRightText("Ready");
        // Lets the first painting finish, so that a paint count taken after this helper is a
        // settled starting point.
        user->runUntilIdle();
    }

    // Positions are relative to the parent and y counts upwards from its bottom edge. The bar and
    // the client share the frame as parent, so their results can be compared directly. A failed
    // query leaves all zeros.
    static SWP positionOf(HWND hwnd) {
        SWP position{};
        WinQueryWindowPos(hwnd, &position);
        return position;
    }
    // Asked of the bar each time, because its width comes from the frame's inner width and is not
    // the 560 given to makeFrame.
    LONG cx() const { return bar->attributes().cx; }
    std::uint32_t pixel(LONG x, LONG y) { return user->pixel(bar->handle(), x, y); }

    // The leftmost and rightmost columns of x0 ... x1 - 1 holding ink between the borders; -1
    // when none does.
    template <typename Ink>
    std::pair<LONG, LONG> inkSpan(LONG x0, LONG x1, Ink isInk) {
        // The whole scan reads one snapshot, so all columns belong to the same state of the
        // screen.
        pm::testing::ScreenSnapshot screen(*user);
        LONG first = -1, last = -1;
        for (LONG x = x0; x < x1; ++x) {
            // For a bar 18 high these are rows 2 to 15; the two border rows at the bottom and at
            // the top are left out.
            for (LONG y = 2; y < bar->attributes().cy - 2; ++y) {
                if (!isInk(screen.pixel(bar->handle(), x, y))) continue;
                // Only the first column with ink sets the start, while the end moves on with each
                // later one. Gaps between letters therefore do not split the span.
                if (first < 0) first = x;
                last = x;
                // One inked pixel settles the column, so the rest of its rows need no look.
                break;
            }
        }
        return {first, last};
    }
    // Every pixel between the borders from x0 to x1 - 1 shows the background.
    bool onlyBackground(LONG x0, LONG x1) {
        pm::testing::ScreenSnapshot screen(*user);
        const RECTL area{x0, 2, x1, bar->attributes().cy - 2};
        // The right and top edges are exclusive, so the plain differences give the number of
        // pixels: columns 2 to 101 of a bar 18 high make 100 * 14 = 1400.
        const int pixels = (area.xRight - area.xLeft) * (area.yTop - area.yBottom);
        return screen.count(bar->handle(), area, rgbOf(SYSCLR_DIALOGBACKGROUND)) == pixels;
    }

    ListeningFrame* frame = nullptr;
    CountingStatusBar* bar = nullptr;
};

// ---- Place in the frame ----------------------------------------------------------------------

TEST_F(StatusBarTest, TheBarTakesTheBottomStripOfTheClientArea) {
    // A frame of the same place and size without a bar serves as the yardstick. Comparing against
    // it keeps title bar and border sizes out of the expectations.
    PlacedFrame* plain = makeObject<PlacedFrame>(main(), "Plain", 20, 20, 560, 160);
    ASSERT_EQ(made(plain), plain);
    makeFrame();
    const SWP before = positionOf(plain->getClient()->handle());
    const SWP strip = positionOf(bar->handle());
    const SWP client = positionOf(frame->getClient()->handle());
    EXPECT_EQ(WinQueryWindowUShort(bar->handle(), QWS_ID), StatusBar::identifier);
    char className[32] = {};
    WinQueryClassName(bar->handle(), sizeof className, className);
    EXPECT_STREQ(className, "ZT StatusBar");
    EXPECT_EQ(strip.cy, 18);
    EXPECT_EQ(strip.x, before.x);
    EXPECT_EQ(strip.cx, before.cx);
    EXPECT_EQ(strip.y, before.y);
    // The client starts 18 higher and is 18 shorter, so its top edge stays where it was.
    EXPECT_EQ(client.y, before.y + 18);
    EXPECT_EQ(client.cy, before.cy - 18);
    EXPECT_EQ(bar->heightTaken(), 18);
    // A strip along the bottom costs the client height only.
    EXPECT_EQ(bar->widthTaken(), 0);

    RECTL clientRect{100, 100, 400, 300}, plainRect = clientRect;
    // FALSE says that the rectangle passed in is a client rectangle, to be turned into the frame
    // rectangle around it. Both frames start from the same numbers, so whatever differs afterwards
    // is the bar's share.
    WinSendMsg(frame->handle(), WM_CALCFRAMERECT, &clientRect, MPFROMLONG(FALSE));
    WinSendMsg(plain->handle(), WM_CALCFRAMERECT, &plainRect, MPFROMLONG(FALSE));
    EXPECT_EQ(clientRect.yBottom, plainRect.yBottom - 18) << "a client rectangle grows downwards";
    EXPECT_EQ(clientRect.yTop, plainRect.yTop);
}

// The bar goes below the horizontal scroll bar and reaches under the vertical one's column,
// which gets shorter.
TEST_F(StatusBarTest, TheBarGoesBelowTheFramesScrollBars) {
    constexpr ULONG scrolled = FrameWindow::defaultFrameFlags | FCF_VERTSCROLL | FCF_HORZSCROLL;
    auto* plain = makeObject<PlacedFrame>(main(), "Plain", 20, 20, 560, 160);
    plain->setFrameFlags(scrolled);
    ASSERT_EQ(made(plain), plain);
    makeFrame(scrolled);
    const SWP plainClient = positionOf(plain->getClient()->handle());
    const SWP plainHorizontal = positionOf(horzScrollOf(plain->handle()));
    const SWP plainVertical = positionOf(vertScrollOf(plain->handle()));
    // The sums below are built from these two sizes. Were a scroll bar missing, they would
    // describe a different layout, so the test stops here.
    ASSERT_GT(plainHorizontal.cy, 0);
    ASSERT_GT(plainVertical.cx, 0);
    const LONG hs = plainHorizontal.cy;

    const SWP strip = positionOf(bar->handle());
    const SWP horizontal = positionOf(horzScrollOf(frame->handle()));
    const SWP vertical = positionOf(vertScrollOf(frame->handle()));
    // The layout counts a scroll bar as one pixel less than its size. If hs were 17, the strip
    // would start 16 below the plain client's bottom edge.
    EXPECT_EQ(strip.y, plainClient.y - (hs - 1));
    EXPECT_EQ(strip.cx, plainClient.cx + plainVertical.cx - 1);
    EXPECT_EQ(horizontal.y, plainHorizontal.y + 18);
    // With hs at 17 the column starts 18 - 16 = 2 higher and is 2 shorter, which leaves its top
    // edge in place.
    EXPECT_EQ(vertical.y, plainVertical.y + 18 - (hs - 1));
    EXPECT_EQ(vertical.cy, plainVertical.cy - 18 + (hs - 1));
    EXPECT_EQ(positionOf(frame->getClient()->handle()).y, plainClient.y + 18);
}

// ---- Drawing ---------------------------------------------------------------------------------

// Field 1 spans x = 2 to 102, a separator at 102 and 103, field 2 from 104 to 404, a separator
// at 404 and 405, and the right text from 406 to cx - 2.
TEST_F(StatusBarTest, BordersSeparatorsFieldsAndTheRightTextAreDrawnInTheirPlaces) {
    makeFrame();
    const std::uint32_t white = rgbOf(CLR_WHITE), dark = rgbOf(CLR_DARKGRAY),
                        background = rgbOf(SYSCLR_DIALOGBACKGROUND);
    // The last column of the bar, which is the outer right edge; the inner one is right - 1.
    const LONG right = cx() - 1;
    struct Probe {
        LONG x, y;
        std::uint32_t rgb;
        const char* what;
    };
    // Row 0 is the bottom and row 17 the top. The border of 2 is made of two single lines with the
    // light and dark sides exchanged, so each edge is probed twice, once per line.
    const Probe probes[] = {
        {0, 9, white, "outer left edge"},
        {200, 17, white, "outer top edge"},
        {200, 0, dark, "outer bottom edge"},
        {right, 9, dark, "outer right edge"},
        {1, 9, dark, "inner left edge"},
        {200, 16, dark, "inner top edge"},
        {200, 1, white, "inner bottom edge"},
        {right - 1, 9, white, "inner right edge"},
        {102, 9, white, "light line of the first separator"},
        {103, 9, dark, "dark line of the first separator"},
        {404, 9, white, "light line of the second separator"},
        {405, 9, dark, "dark line of the second separator"},
        {102, 16, dark, "the separator stops below the inner top edge"},
        {103, 1, dark, "the separator's dark line runs over the inner bottom edge"},
        {90, 9, background, "field 1 after its text"},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(pixel(probe.x, probe.y), probe.rgb) << probe.what;
    }

    // Left-aligned field texts start p = 2 after their field; the red right text ends p before
    // the inner right edge.
    auto [first1, last1] = inkSpan(2, 102, isBlackInk);
    auto [first2, last2] = inkSpan(104, 404, isBlackInk);
    auto [firstRight, lastRight] = inkSpan(406, right - 1, isRedInk);
    // The field starts at 2 and the padding adds 2, which gives 4. The two pixels above that allow
    // for the blank space a glyph may carry on its left side.
    EXPECT_GE(first1, 4);
    EXPECT_LE(first1, 6);
    // Keeps the probe at column 90 above meaningful: the text must have ended before it.
    EXPECT_LT(last1, 90);
    EXPECT_GE(first2, 106);
    EXPECT_LE(first2, 108);
    EXPECT_GT(firstRight, 406);
    // In a bar 550 wide, right is 549 and the inner edge 548, so the last ink may stand at 546 at
    // most.
    EXPECT_LE(lastRight, right - 3);
    EXPECT_GE(lastRight, right - 6);
    EXPECT_EQ(inkSpan(406, right - 1, isBlackInk).first, -1) << "the right text is red";
}

// A centred text stands p pixels left of its field's centre; an alignment the bar does not know
// is drawn and kept as left alignment; texts wider than their field are clipped at its end.
TEST_F(StatusBarTest, AlignmentsAndClippingOfFieldTexts) {
    makeFrame();
    StatusFieldList fields;
    // The texts are held by shared pointers, because a transfer shares them between list and bar
    // and does not copy them.
    auto text = [](PCSZ value) { return std::make_shared<const HeapText>(value); };
    fields.append(new StatusField{text("H"), 100, TA_CENTER, CLR_BLACK});
    // The 7 is the alignment the bar does not know.
    fields.append(new StatusField{text("H"), 100, 7, CLR_BLACK});
    fields.append(new StatusField{text("HHHHHHHHHHHHHHHHHHHHHHHH"), 40, TA_RIGHT, CLR_BLACK});
    StatusBarData data{};
    // Reads out first, so the record holds the bar's present font, border and colours and only the
    // fields change on the way back. The list is attached after this call, since reading out would
    // replace its entries with the bar's own.
    bar->transfer(reinterpret_cast<BYTE*>(&data), transferFromControls);
    data.fields = &fields;
    bar->transfer(reinterpret_cast<BYTE*>(&data), transferToControls);
    user->runUntilIdle();
    // Reading out allocated both texts for the caller. They can go now because the bar took copies
    // of its own in the second transfer.
    delete[] data.hintText;
    delete[] data.rightText;

    auto [left, right] = inkSpan(2, 102, isBlackInk);
    const LONG centre = (left + right) / 2;
    // The true centre of the field is 2 + 50 = 52. Taking the padding of 2 from both ends of the
    // width first gives 2 + 96 / 2 = 50, two pixels further left.
    EXPECT_LE(std::abs(centre - (2 + (100 - 4) / 2)), 1) << left << "-" << right;
    EXPECT_EQ(bar->field(2)->alignment, TA_LEFT);
    auto [left2, right2] = inkSpan(104, 204, isBlackInk);
    EXPECT_GE(left2, 106);
    EXPECT_LE(left2, 108);

    // The third field spans 206 to 246: the long right-aligned text is cut off at its left end
    // and ends p before its right end.
    auto [left3, right3] = inkSpan(206, 250, isBlackInk);
    EXPECT_GE(left3, 206);
    EXPECT_LE(left3, 209);
    EXPECT_LE(right3, 244);
    EXPECT_EQ(pixel(246, 9), rgbOf(CLR_WHITE)) << "the separator after it is drawn";
}

// The screenshot shows the bar in its strip of the frame, directly below the client and as wide
// as it: its edges, separators and texts in their colours.
TEST_F(StatusBarTest, AFrameWithAStatusBarOnScreen) {
    makeFrame();
    const std::string path = pm::testing::artifactPath("status-bar.png");
    // This test reads the picture back from the file, so it also covers the way from screen to
    // PNG, which pixel() does not touch.
    ASSERT_TRUE(user->saveScreenshot(path));
    pm::CairoSurfacePtr shot(cairo_image_surface_create_from_png(path.c_str()));
    ASSERT_EQ(cairo_surface_status(shot.get()), CAIRO_STATUS_SUCCESS);
    auto shown = [&](HWND hwnd, LONG x, LONG y) {
        POINTL at{x, y};
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
        // Window coordinates count upwards from the bottom, while image rows are stored from the
        // top down. toScreen makes that turn; without it the wrong row would be read.
        const POINTL onScreen = pm::core::Desktop::toScreen(at);
        // The stride is in bytes, so the row is found through a byte pointer before it is read as
        // 32-bit pixels.
        const unsigned char* row = cairo_image_surface_get_data(shot.get()) +
                                   onScreen.y * cairo_image_surface_get_stride(shot.get());
        // Cairo keeps alpha or unused bits in the top byte; the mask drops them so that the value
        // compares with a plain RGB colour.
        return reinterpret_cast<const std::uint32_t*>(row)[onScreen.x] & 0xFFFFFF;
    };
    const LONG right = cx() - 1;
    EXPECT_EQ(shown(bar->handle(), 0, 9), rgbOf(CLR_WHITE)) << "outer left edge";
    EXPECT_EQ(shown(bar->handle(), 200, 17), rgbOf(CLR_WHITE)) << "outer top edge";
    EXPECT_EQ(shown(bar->handle(), right, 9), rgbOf(CLR_DARKGRAY)) << "outer right edge";
    EXPECT_EQ(shown(bar->handle(), 103, 9), rgbOf(CLR_DARKGRAY)) << "first separator";
    EXPECT_EQ(shown(bar->handle(), 405, 9), rgbOf(CLR_DARKGRAY)) << "second separator";
    int fieldInk = 0, rightInk = 0;
    // Columns 4 to right - 3 and rows 3 to 14 stay inside the borders. The gap between 100 and 406
    // is counted for neither text.
    for (LONG x = 4; x < right - 2; ++x) {
        for (LONG y = 3; y < 15; ++y) {
            const std::uint32_t rgb = shown(bar->handle(), x, y);
            if (x < 100 && isBlackInk(rgb)) ++fieldInk;
            if (x > 406 && isRedInk(rgb)) ++rightInk;
        }
    }
    // More than ten pixels are asked for, so a few stray ones do not pass for a text.
    EXPECT_GT(fieldInk, 10) << "the first field's text";
    EXPECT_GT(rightInk, 10) << "the red right text";

    const SWP strip = positionOf(bar->handle());
    const SWP clientPlace = positionOf(frame->getClient()->handle());
    EXPECT_EQ(strip.y + strip.cy, clientPlace.y) << "the bar ends where the client begins";
    EXPECT_EQ(strip.cx, clientPlace.cx);
}

// ---- Hint mode -------------------------------------------------------------------------------

TEST_F(StatusBarTest, AHintIsShownReplacedInPlaceClearedAndTheFieldsComeBack) {
    makeFrame();
    const std::uint32_t background = rgbOf(SYSCLR_DIALOGBACKGROUND);
    const int paintsBefore = bar->paints;

    // The wide letters make the hint reach far over both fields, so that anything left behind
    // after it is replaced would show.
    bar->setHintText("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    // setHintMode answers with the mode that was in force before the call: false here, true
    // further down.
    EXPECT_FALSE(bar->setHintMode(true));
    user->runUntilIdle();
    EXPECT_EQ(bar->paints, paintsBefore + 1);
    auto [hintStart, hintEnd] = inkSpan(2, cx() - 2, isBlackInk);
    EXPECT_GE(hintStart, 4);
    EXPECT_LE(hintStart, 6);
    EXPECT_GT(hintEnd, 150) << "the hint runs over where the fields were";
    // Row 15 is the topmost one inside the borders, where the hint's letters are not expected. Row
    // 9, used for separators elsewhere, could hit a letter.
    EXPECT_EQ(pixel(102, 15), background) << "no separators in hint mode";
    EXPECT_EQ(pixel(404, 15), background);
    EXPECT_EQ(inkSpan(406, cx() - 2, isRedInk).first, -1) << "no right text in hint mode";

    // Switched on again, or with another true value: nothing changes.
    EXPECT_TRUE(bar->setHintMode(true));
    EXPECT_TRUE(bar->setHintMode(5));
    user->runUntilIdle();
    EXPECT_EQ(bar->paints, paintsBefore + 1);

    // The old hint is drawn over in the background colour and the new one drawn, without a
    // repaint; nothing of the old one is left behind.
    bar->setHintText("ii");
    RECTL update{};
    // This has to be asked before the user idles, because a pending paint would be carried out
    // then and the update rectangle would be gone.
    EXPECT_FALSE(WinQueryUpdateRect(bar->handle(), &update)) << "the bar is not invalidated";
    user->runUntilIdle();
    EXPECT_EQ(bar->paints, paintsBefore + 1);
    auto [newStart, newEnd] = inkSpan(2, cx() - 2, isBlackInk);
    EXPECT_GE(newStart, 4);
    // Two narrow letters end before column 20, so the rest of the bar can be checked for remains
    // of the old hint.
    EXPECT_LT(newEnd, 20);
    EXPECT_TRUE(onlyBackground(20, cx() - 2)) << "the old hint is erased";

    bar->setHintText(nullptr);
    user->runUntilIdle();
    // Here the check starts at column 2, as no text at all may remain.
    EXPECT_TRUE(onlyBackground(2, cx() - 2)) << "no hint text: the bar is empty";
    EXPECT_EQ(bar->paints, paintsBefore + 1);

    EXPECT_TRUE(bar->setHintMode(false));
    user->runUntilIdle();
    EXPECT_EQ(bar->paints, paintsBefore + 2);
    EXPECT_EQ(pixel(102, 9), rgbOf(CLR_WHITE)) << "the separators are back";
    EXPECT_EQ(pixel(103, 9), rgbOf(CLR_DARKGRAY));
    EXPECT_NE(inkSpan(2, 102, isBlackInk).first, -1) << "the fields are back";
    EXPECT_NE(inkSpan(406, cx() - 2, isRedInk).first, -1) << "the right text is back";
}

// A text set while hint mode is off is not drawn, and shows when hint mode is switched on.
TEST_F(StatusBarTest, AHintSetOutsideHintModeWaitsForIt) {
    makeFrame();
    const int paintsBefore = bar->paints;
    bar->setHintText("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    user->runUntilIdle();
    // The bar stores the text without repainting, since nothing visible has changed.
    EXPECT_EQ(bar->paints, paintsBefore);
    // The field's own text ends before column 300. The hint would reach beyond it, as the last
    // check of this test shows, so 300 tells the two apart.
    EXPECT_LT(inkSpan(104, 404, isBlackInk).second, 300) << "only the field's own text";
    bar->setHintMode(true);
    user->runUntilIdle();
    EXPECT_GT(inkSpan(2, cx() - 2, isBlackInk).second, 300);
}

// ---- Hit test --------------------------------------------------------------------------------

TEST_F(StatusBarTest, TheHitTestNamesTheFieldAtEachBoundary) {
    makeFrame();
    // Unlike in the drawing test, this is the inner right edge at cx - 2. It still counts as right
    // text, whereas the outer edge one further does not.
    const LONG right = cx() - 2;
    struct Case {
        LONG x, y, field;
    };
    // A positive answer is a field's number, -1 stands for the right text and 0 for no place. Both
    // ends of a range count: the light separator line at 102 still belongs to field 1, the dark
    // one at 103 to none. Rows 2 to 16 are inside, 1 and 17 outside.
    const Case cases[] = {
        {1, 9, 0},   {2, 9, 1},   {102, 9, 1},  {103, 9, 0},    {104, 9, 2},
        {404, 9, 2}, {405, 9, 0}, {406, 9, -1}, {right, 9, -1}, {right + 1, 9, 0},
        {50, 1, 0},  {50, 2, 1},  {50, 16, 1},  {50, 17, 0},    {500, 16, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bar->hitTest(c.x, c.y), c.field) << "x " << c.x << ", y " << c.y;
    }
    bar->setHintMode(true);
    // The same points again: with a hint covering the bar, no field and no right text can be hit.
    for (const Case& c : cases) {
        EXPECT_EQ(bar->hitTest(c.x, c.y), 0) << "hint mode: x " << c.x << ", y " << c.y;
    }
}

// ---- Notifications ---------------------------------------------------------------------------

TEST_F(StatusBarTest, ClicksAndMenuMessagesReachTheFrameWithTheEventRecord) {
    makeFrame();
    // Drops whatever was noted while the frame was being set up.
    frame->heard.clear();
    user->click(bar->handle(), 150, 9);
    user->click(bar->handle(), 450, 9, 2);
    user->runUntilIdle();
    // Switched on before the double click, so column 50, which lies in field 1, has to be reported
    // as field 0.
    bar->setHintMode(true);
    user->doubleClick(bar->handle(), 50, 9);
    user->runUntilIdle();
    // The low half of the first parameter is a signed 16-bit value.
    WinSendMsg(bar->handle(), WM_MENUSELECT, MPFROM2SHORT(USHORT(-2), 7), nullptr);

    struct Expected {
        USHORT code;
        ULONG msg;
        LONG x, y;
        ULONG hintMode;
        LONG field;
    };
    // A double click brings a press, a click and then the double click itself. In the last row the
    // position is not a place of the pointer: -2 and 7 are the two halves of the menu message's
    // first parameter.
    const Expected expected[] = {
        {StatusBar::button1Down, WM_BUTTON1DOWN, 150, 9, 0, 2},
        {StatusBar::button1Click, WM_BUTTON1CLICK, 150, 9, 0, 2},
        {StatusBar::button2Down, WM_BUTTON2DOWN, 450, 9, 0, -1},
        {StatusBar::button2Click, WM_BUTTON2CLICK, 450, 9, 0, -1},
        {StatusBar::button1Down, WM_BUTTON1DOWN, 50, 9, 1, 0},
        {StatusBar::button1Click, WM_BUTTON1CLICK, 50, 9, 1, 0},
        {StatusBar::button1DoubleClick, WM_BUTTON1DBLCLK, 50, 9, 1, 0},
        {StatusBar::menuSelect, WM_MENUSELECT, -2, 7, 1, 0},
    };
    std::vector<ListeningFrame::Heard> heard;
    bool sawMouseMove = false;
    for (const auto& notice : frame->heard) {
        EXPECT_EQ(notice.identifier, StatusBar::identifier);
        if (notice.code == StatusBar::mouseMove) sawMouseMove = true;
        // These two are left out of the order check, since pointer moves and context menu requests
        // arrive between the clicks.
        if (notice.code == StatusBar::mouseMove || notice.code == StatusBar::contextMenu) continue;
        heard.push_back(notice);
    }
    EXPECT_TRUE(sawMouseMove);
    ASSERT_GE(heard.size(), std::size(expected));
    std::size_t next = 0;
    for (const auto& notice : heard) {
        // The expected rows need only occur in this order; notices with another code in between
        // are passed over. The end test has to come first, as it keeps next from indexing behind
        // the array.
        if (next == std::size(expected) || notice.code != expected[next].code) continue;
        const Expected& e = expected[next++];
        EXPECT_EQ(notice.msg, e.msg) << "code " << e.code;
        EXPECT_EQ(notice.event.x, e.x) << "code " << e.code;
        EXPECT_EQ(notice.event.y, e.y) << "code " << e.code;
        EXPECT_EQ(notice.event.hintMode, e.hintMode) << "code " << e.code;
        EXPECT_EQ(notice.event.field, e.field) << "code " << e.code;
    }
    // A row that never arrived would stop the matching there, so this is what proves that all of
    // them were seen.
    EXPECT_EQ(next, std::size(expected)) << "the notifications arrive in order";
}

// ---- Transfer --------------------------------------------------------------------------------

TEST_F(StatusBarTest, TransferCopiesTheSettingsAndSharesTheFieldTexts) {
    makeFrame();
    bar->setHintText("a hint");
    StatusFieldList fields;
    fields.append(new StatusField{});  // the record's old entries are replaced
    StatusBarData data{};
    data.fields = &fields;
    data.hintText = new char[4]{"old"};
    EXPECT_EQ(bar->transfer(reinterpret_cast<BYTE*>(&data), transferFromControls),
              sizeof(StatusBarData));
    // The single old entry has given way to the bar's two fields.
    ASSERT_EQ(fields.count(), 2);
    EXPECT_EQ(fields.at(0)->width, 100);
    EXPECT_EQ(fields.at(1)->width, 300);
    // Compares the addresses of the texts and not their letters, which is what proves the sharing.
    // The list counts from 0 and the bar from 1, so at(0) matches field(1).
    EXPECT_EQ(fields.at(0)->textOf(), bar->field(1)->textOf()) << "the texts are shared";
    EXPECT_STREQ(data.hintText, "a hint");
    EXPECT_STREQ(data.rightText, "Ready");
    EXPECT_EQ(data.hintMode, 0u);
    EXPECT_EQ(data.hintAlignment, TA_LEFT);
    EXPECT_EQ(data.hintColor, CLR_BLACK);
    EXPECT_EQ(data.rightAlignment, TA_RIGHT);
    EXPECT_EQ(data.rightColor, CLR_RED);
    EXPECT_EQ(data.border, 2);
    EXPECT_EQ(data.padding, 2);
    EXPECT_EQ(data.sunken, 0u);
    EXPECT_EQ(data.font.usRecordLength, 56);
    EXPECT_EQ(data.font.lMatch, 1);
    EXPECT_STREQ(data.font.szFacename, "Helvetica");
    EXPECT_EQ(data.font.fsFontUse, FATTR_FONTUSE_OUTLINE);

    // Back into the bar, sunken and with a text only in the record: the bar's copies outlive it.
    const int paintsBefore = bar->paints;
    data.sunken = 1;
    // The text came from reading out and belongs to the record, so it is freed before the pointer
    // is overwritten.
    delete[] data.rightText;
    data.rightText = new char[5]{"Busy"};
    bar->transfer(reinterpret_cast<BYTE*>(&data), transferToControls);
    // The record is emptied before the user idles, so the repaint that follows can draw only from
    // what the bar holds itself.
    delete[] data.hintText;
    delete[] data.rightText;
    fields.destroyAll();
    user->runUntilIdle();
    EXPECT_EQ(bar->paints, paintsBefore + 1);
    EXPECT_STREQ(bar->field(1)->textOf(), "Text Editor");
    EXPECT_EQ(pixel(0, 9), rgbOf(CLR_DARKGRAY)) << "sunken: the light and dark edges change places";
    EXPECT_EQ(pixel(102, 9), rgbOf(CLR_DARKGRAY));
    EXPECT_EQ(pixel(103, 9), rgbOf(CLR_WHITE));
    EXPECT_NE(inkSpan(406, cx() - 2, isRedInk).first, -1);
}

// Reading the settings out replaces the record's right text without freeing it: the caller may
// have lent the bar a text it does not own.
TEST_F(StatusBarTest, ReadingTheSettingsLeavesABorrowedRightTextAlone) {
    makeFrame();
    char borrowed[] = "lent";
    StatusBarData data{};
    data.rightText = borrowed;
    bar->transfer(reinterpret_cast<BYTE*>(&data), transferFromControls);
    EXPECT_STREQ(borrowed, "lent");
    // Has to be an ASSERT: if the record still pointed at the local array, the delete[] below
    // would be applied to memory that new[] never gave out.
    ASSERT_NE(data.rightText, borrowed);
    EXPECT_STREQ(data.rightText, "Ready");
    // No hint was set here; delete[] accepts a null pointer, so the line holds whether or not
    // reading out allocated an empty text.
    delete[] data.hintText;
    delete[] data.rightText;
}

}  // namespace
}  // namespace quorvane::testing
