// Owner-drawn bitmap buttons: the picture named by the text, centred and moved while pressed,
// greyed while disabled, the frame shown while the pointer is over the button, the switch to
// user drawing at set-up and the picture released with the button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/BitmapButton.h"
#include "tests/framework/ControlsFixture.h"
#include "tests/support/ArtifactPath.h"

namespace quorvane::testing {
namespace {

// 10 x 6 and 20 x 20 pictures, blue with a red lower left corner so that where the picture
// lands shows.
constexpr ULONG smallPictureId = 105;
// The tests that centre this picture rely on its size: in a 25 x 25 button it leaves 5 pixels over
// each way, an odd rest that shows how halves are rounded.
constexpr ULONG squarePictureId = 106;
// A disk, for the screenshot.
constexpr ULONG diskPictureId = 107;
// Registered only while a test needs it.
constexpr ULONG latePictureId = 790;
constexpr ULONG buttonsDialogId = 780;
// The four labels take 20 to 23, clear of the button identifiers 10 to 13 used in the same dialog,
// so that WinWindowFromID finds the right control.
constexpr USHORT firstLabelId = 20;

// Written as 0xRRGGBB, the form in which the pixels read back from the screen and the results of
// rgbOf are compared with them.
constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t blue = 0x0000FF;

pm::PixelArt cornerMarked(int width, int height) {
    pm::PixelArt art{
        std::vector<std::string>(std::size_t(height), std::string(std::size_t(width), 'b')),
        {{'b', blue}, {'r', red}}};
    // The rows run from top to bottom while window coordinates count upward, so the last row is
    // the one that lands lowest.
    art.rows.back()[0] = 'r';
    return art;
}

// Sixteen rows of sixteen characters. The dot in the cut corner is an ordinary light grey like the
// other colours, not a transparent pixel.
pm::PixelArt disk() {
    return {{
                "kkkkkkkkkkkkkkk.",
                "kbbwwwwwwwwwbbkk",
                "kbbwwwwwwwwwbbbk",
                "kbbwwwwwwwwwbbbk",
                "kbbwwwwwwwwwbbbk",
                "kbbwwwwwwwwwbbbk",
                "kbbbbbbbbbbbbbbk",
                "kbbbbbbbbbbbbbbk",
                "kbbbggggggggbbbk",
                "kbbbggkkggggbbbk",
                "kbbbggkkggggbbbk",
                "kbbbggkkggggbbbk",
                "kbbbggggggggbbbk",
                "kbbbggggggggbbbk",
                "kkbbggggggggbbbk",
                "kkkkkkkkkkkkkkkk",
            },
            {{'k', 0x000000}, {'b', 0x1E3C8C}, {'w', 0xFFFFFF}, {'g', 0xA0A0A0}, {'.', 0xCCCCCC}}};
}

// Runs once for the whole suite. The late picture is left out on purpose, because one test has to
// see its load fail first.
void registerPictures() {
    addBitmap(smallPictureId, cornerMarked(10, 6));
    addBitmap(squarePictureId, cornerMarked(20, 20));
    addBitmap(diskPictureId, disk());
    pm::DialogTemplate dialog;
    dialog.title = "Bitmap Buttons";
    dialog.style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS;
    dialog.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    dialog.cx = 150, dialog.cy = 44;
    constexpr ULONG shown = WS_VISIBLE | SS_TEXT | DT_CENTER;
    // The labels are 34 wide at steps of 35, so the last one ends at 144 within the dialog's 150.
    // They lie low in the dialog to leave room above them for the buttons.
    dialog.items = {{WC_STATIC, "normal", shown, 5, 4, 34, 8, firstLabelId},
                    {WC_STATIC, "hover", shown, 40, 4, 34, 8, firstLabelId + 1},
                    {WC_STATIC, "pressed", shown, 75, 4, 34, 8, firstLabelId + 2},
                    {WC_STATIC, "disabled", shown, 110, 4, 34, 8, firstLabelId + 3}};
    addTemplate(buttonsDialogId, dialog);
}

// A window holding the buttons, which notes what the pointer does over them.
class ButtonPanel : public TestWindow {
  public:
    ButtonPanel(WindowObject* parent, Journal* journal) : TestWindow(parent, "panel", journal) {}
    // Replaces the inherited handler, so the journal gets one line for each crossing, such as
    // "panel:entered 1" for the button with identifier 1.
    void childHover(bool entering, WindowObject* child) override {
        note(std::string(entering ? "entered " : "left ") + std::to_string(child->windowId()));
    }
};

class BitmapButtonTest : public ControlsTest {
  protected:
    static void SetUpTestSuite() { registerPictures(); }

    void SetUp() override {
        ControlsTest::SetUp();
        // The place and size go into creation() before makeWindow, which makes the window from
        // them. At 300 x 200 the panel has room for a button at 20, 20 and for a spot well away
        // from it where the pointer can rest.
        panel = new ButtonPanel(app->main(), &journal);
        panel->creation().x = 20;
        panel->creation().y = 20;
        panel->creation().cx = 300;
        panel->creation().cy = 200;
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs with a panel that has no window.
        ASSERT_EQ(app->makeWindow(panel), panel);
        middle = rgbOf(SYSCLR_BUTTONMIDDLE);
        light = rgbOf(SYSCLR_BUTTONLIGHT);
        dark = rgbOf(SYSCLR_BUTTONDARK);
    }

    // Each button gets identifier 1 and the same place in the panel, so a test that makes several
    // closes each before the next. The hover flag is set before the window exists, and open lets
    // the button paint, so its pixels can be read at once.
    BitmapButton* makeButton(PCSZ text, LONG cx, LONG cy, bool ownerDrawn = true) {
        auto* button = new BitmapButton(panel, 1, text, 20, 20, cx, cy, ownerDrawn);
        button->setFlag(hoverNotify, true);
        return open(button);
    }

    // Sets the highlight by message and not with the pointer, so the pressed look can be tested
    // without the hover frame coming into it.
    void press(BitmapButton* button, bool pressed) {
        WinSendMsg(button->handle(), BM_SETHILITE, MPFROMSHORT(pressed), nullptr);
        user->runUntilIdle();
    }

    // The four edges of a button of 40 x 30: left, top, right, bottom.
    std::vector<std::uint32_t> edges(HWND button) {
        // Window coordinates count from the bottom, so y 29 is the top row. The points lie near
        // the middle of each edge, away from the corners where light and dark lines meet.
        return {user->pixel(button, 0, 15), user->pixel(button, 20, 29),
                user->pixel(button, 39, 15), user->pixel(button, 20, 0)};
    }

    Journal journal;
    ButtonPanel* panel = nullptr;
    std::uint32_t middle = 0, light = 0, dark = 0;
};

TEST_F(BitmapButtonTest, PictureIsCentredAndMovesTwoRightAndTwoDownWhilePressed) {
    struct Case {
        PCSZ text;
        LONG cx, cy;
        bool pressed;
        POINTL corner;  // where the picture's lower left pixel lands
    };
    // The corner is half of what the picture leaves over: (40 - 10) / 2 = 15 and (30 - 6) / 2 =
    // 12. Pressing adds 2 to x and takes 2 from y, as y grows upward, which gives 17, 10. For 41 x
    // 31 the halves 15.5 and 12.5 become 15 and 12, and 2.5 becomes 2 for the square picture.
    const Case cases[] = {
        {"#105", 40, 30, false, {15, 12}},
        {"#105", 40, 30, true, {17, 10}},
        {"Open #105 file", 41, 31, false, {15, 12}},  // halves cut toward zero
        {"#106", 25, 25, false, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.pressed ? " pressed" : ""));
        BitmapButton* button = makeButton(c.text, c.cx, c.cy);
        if (c.pressed) press(button, true);
        HWND hwnd = button->handle();
        // Red at the corner, blue diagonally inside it and plain face to its left and below fix
        // the place to the exact pixel; a shift by one in either direction fails a check.
        EXPECT_EQ(user->pixel(hwnd, c.corner.x, c.corner.y), red);
        EXPECT_EQ(user->pixel(hwnd, c.corner.x + 1, c.corner.y + 1), blue);
        EXPECT_EQ(user->pixel(hwnd, c.corner.x - 1, c.corner.y), middle);
        EXPECT_EQ(user->pixel(hwnd, c.corner.x, c.corner.y - 1), middle);
        button->closeWindow();
    }
}

TEST_F(BitmapButtonTest, ButtonWithoutItsPictureShowsAFlatFaceUntilThePictureCanBeLoaded) {
    // In turn: no number sign, a sign with no digits, a sign followed by a letter, and a number
    // too large even for 64 bits.
    for (PCSZ text : {"Open", "#", "#x105", "#99999999999999999999"}) {
        SCOPED_TRACE(text);
        BitmapButton* button = makeButton(text, 40, 30);
        EXPECT_EQ(button->bitmap(), 0u);
        // The middle of the face would lie inside a centred 10 x 6 picture, which covers 15 to 24
        // by 12 to 17, so the face colour here shows that none was drawn.
        EXPECT_EQ(user->pixel(button->handle(), 20, 15), middle);
        button->closeWindow();
    }

    std::string late = "#" + std::to_string(latePictureId);
    BitmapButton* button = makeButton(late.c_str(), 40, 30);
    EXPECT_EQ(button->bitmap(), 0u);
    addBitmap(latePictureId, cornerMarked(10, 6));
    // Registering the picture repaints nothing by itself; the button has to be made to paint
    // before it can look for the picture again.
    WinInvalidateRect(button->handle(), nullptr, FALSE);
    user->runUntilIdle();
    EXPECT_NE(button->bitmap(), 0u) << "the load is tried again at the next paint";
    EXPECT_EQ(user->pixel(button->handle(), 15, 12), red);
    // The registry outlives the test. Were the picture left in it, a repeated run would find it at
    // the first paint and the check for an empty bitmap would fail.
    pm::core::ResourceRegistry::instance().remove<pm::BitmapTemplate>(Application::programModule,
                                                                      latePictureId);
}

TEST_F(BitmapButtonTest, FrameShowsWhileThePointerIsOverTheButtonPressedOrNot) {
    BitmapButton* button = makeButton("#105", 40, 30);
    HWND hwnd = button->handle();
    // In the order edges() answers: left and top light, right and bottom dark.
    const std::vector<std::uint32_t> raised{light, light, dark, dark};
    const std::vector<std::uint32_t> flat(4, middle);
    EXPECT_EQ(edges(hwnd), flat);

    user->moveTo(hwnd, 20, 15);
    user->runUntilIdle();
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(edges(hwnd), raised);

    user->press(hwnd, 20, 15);
    user->runUntilIdle();
    EXPECT_EQ(edges(hwnd), raised) << "pressing keeps the frame";
    // The picture has moved from 15, 12 to 17, 10 inside a frame that stays where it was.
    EXPECT_EQ(user->pixel(hwnd, 17, 10), red);
    user->release(hwnd, 20, 15);
    user->runUntilIdle();
    EXPECT_EQ(edges(hwnd), raised);
    EXPECT_EQ(user->pixel(hwnd, 15, 12), red);

    // The button covers 20 to 59 by 20 to 49 of the panel, so this point is over the panel alone.
    user->moveTo(panel->handle(), 250, 150);
    user->runUntilIdle();
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(edges(hwnd), flat);
    // The parent still hears of the pointer, and of the click in between.
    EXPECT_EQ(journal, (Journal{"panel:entered 1", "panel:defaultChildNotify", "panel:left 1"}));
}

// Also when the pointer rests on it while it is disabled and it is painted again.
TEST_F(BitmapButtonTest, DisabledButtonShowsAHalftonedPictureAndNoFrame) {
    BitmapButton* button = makeButton("#105", 40, 30);
    HWND hwnd = button->handle();
    user->moveTo(hwnd, 20, 15);
    user->runUntilIdle();
    ASSERT_EQ(edges(hwnd), (std::vector<std::uint32_t>{light, light, dark, dark}));
    button->disableWindow();
    user->runUntilIdle();
    // The button still counts as hovered, so the missing frame comes from its being disabled and
    // not from the pointer having left.
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(edges(hwnd), std::vector<std::uint32_t>(4, middle));
    WinInvalidateRect(hwnd, nullptr, FALSE);
    user->runUntilIdle();
    EXPECT_EQ(edges(hwnd), std::vector<std::uint32_t>(4, middle)) << "painted again";
    // Every other pixel of the picture is lightened by the face beneath it.
    const std::uint32_t greyed = blue | middle;
    // All three points lie in the blue part, clear of the red pixel at 15, 12. Which of two
    // neighbours is greyed is left open; they only have to differ, and the pixel above the first
    // has to match the second, as on a chessboard.
    std::uint32_t first = user->pixel(hwnd, 16, 13), second = user->pixel(hwnd, 17, 13),
                  above = user->pixel(hwnd, 16, 14);
    EXPECT_TRUE((first == blue && second == greyed) || (first == greyed && second == blue))
        << std::hex << first << " " << second;
    EXPECT_EQ(above, second);
}

TEST_F(BitmapButtonTest, OwnerDrawnButtonTurnsToUserDrawingAtSetUp) {
    struct Case {
        bool ownerDrawn;
        ULONG styles;
    };
    // The mask below takes in BS_NOPOINTERFOCUS for both cases, so a push button that had picked
    // up that style would fail as well.
    for (const Case& c : {Case{true, BS_USERBUTTON | BS_BITMAP | BS_NOPOINTERFOCUS},
                          Case{false, BS_PUSHBUTTON | BS_BITMAP}}) {
        SCOPED_TRACE(c.ownerDrawn);
        BitmapButton* button = makeButton("#105", 40, 30, c.ownerDrawn);
        ULONG style = WinQueryWindowULong(button->handle(), QWL_STYLE);
        EXPECT_EQ(style & (BS_PRIMARYSTYLES | BS_BITMAP | BS_NOPOINTERFOCUS), c.styles);
        EXPECT_EQ(style & (WS_VISIBLE | WS_TABSTOP), WS_VISIBLE | WS_TABSTOP);
        // The object's own record of the style has to follow the change, not just the window's.
        EXPECT_EQ(button->attributes().style & BS_PRIMARYSTYLES, c.styles & BS_PRIMARYSTYLES);
        button->closeWindow();
    }
}

TEST_F(BitmapButtonTest, PictureIsReleasedWithTheButton) {
    BitmapButton* button = makeButton("#105", 40, 30);
    HBITMAP picture = button->bitmap();
    BITMAPINFOHEADER header{};
    // Shows that the handle names a real bitmap while the button lives; without this the failing
    // query after closing would prove nothing.
    ASSERT_TRUE(GpiQueryBitmapParameters(picture, &header));
    EXPECT_EQ(header.cx, 10);
    button->closeWindow();
    EXPECT_FALSE(GpiQueryBitmapParameters(picture, &header));
}

TEST_F(BitmapButtonTest, ScreenshotOfTheFourFaces) {
    auto* dialog = new Dialog(app->main(), buttonsDialogId);
    const LONG width = 40, height = 34;
    BitmapButton* buttons[4];
    // The buttons are made as children of the dialog object before it has a window, and get theirs
    // when the dialog is opened. Their place is only provisional.
    for (int index = 0; index < 4; ++index) {
        buttons[index] =
            new BitmapButton(dialog, ULONG(10 + index), "#107", 0, 0, width, height, true);
    }
    ASSERT_EQ(open(dialog), dialog);
    // Each button over its label.
    for (int index = 0; index < 4; ++index) {
        SWP label{};
        WinQueryWindowPos(WinWindowFromID(dialog->handle(), USHORT(firstLabelId + index)), &label);
        // The template's units become pixels only when the dialog is made, so the place is worked
        // out from the label's window. A label 60 wide at x 10 puts a 40 wide button at 10 + (60 -
        // 40) / 2 = 20. With SWP_MOVE alone the zero size is ignored.
        WinSetWindowPos(buttons[index]->handle(), 0, label.x + (label.cx - width) / 2,
                        label.y + label.cy + 4, 0, 0, SWP_MOVE);
    }
    // The states follow the labels: 0 is left alone, 1 gets the pointer, 2 is pressed and 3 is
    // disabled.
    buttons[3]->disableWindow();
    press(buttons[2], true);
    user->moveTo(buttons[1]->handle(), width / 2, height / 2);
    user->runUntilIdle();

    // The left edge tells the frame apart from the flat face, and of the three buttons probed only
    // the hovered one shows it.
    EXPECT_EQ(user->pixel(buttons[0]->handle(), 0, 10), middle);
    EXPECT_EQ(user->pixel(buttons[1]->handle(), 0, 10), light);
    EXPECT_EQ(user->pixel(buttons[3]->handle(), 0, 10), middle);
    EXPECT_TRUE(user->saveScreenshot(pm::testing::artifactPath("bitmap-buttons.png")));
}

}  // namespace
}  // namespace quorvane::testing
