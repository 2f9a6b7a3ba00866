/*
 * Drives the font dialog the way a user would and checks what comes back in the caller's record.
 * WinFontDlg returns only once the dialog has ended, so a test that shows one first queues its
 * steps with whenIdle, directly or through choose and typeSize, then calls thenGiveUp, and only
 * then makes the call, during which the steps run in turn. The steps store what they see in
 * locals, which are compared after the call. The sample's pixels are held against a text width
 * measured without the dialog. Bad records are tried with no steps queued, because no dialog is to
 * show for them.
 */
#include <cstring>
#include <filesystem>

#include "DialogFixture.h"
#include "pm/dialogs/FontDialog.h"
#include "pm/gpi/DrawingTarget.h"
#include "pm/gpi/FontAttributes.h"
#include "pm/testing/ScreenSnapshot.h"
#include "tests/support/ArtifactPath.h"

namespace pm::testing {
namespace {

using dialogs::FontDialog;
using gpi::FontAttributes;

// The horizontal extent of the sample's text: the first and last columns inside the border that
// hold a dark pixel.
struct Ink {
    LONG left = -1;
    LONG right = -1;
    // Both ends are inclusive: columns 10 to 14 give 14 - 10 + 1 = 5. Without the test for a
    // negative left, a blank sample would count as one column wide, since -1 - -1 + 1 is 1.
    LONG width() const { return left < 0 ? 0 : right - left + 1; }
};

std::string faceOf(const FATTRS& attributes) {
    return FontAttributes::faceName(attributes);
}

class FontDialogTest : public DialogTest {
  protected:
    // A record as the framework fills it: the family name buffer is the face name of the
    // record's own attributes.
    static FONTDLG recordFor(const FATTRS& attributes) {
        FONTDLG record{};
        record.cbSize = sizeof record;
        record.fAttrs = attributes;
        record.pszFamilyname = record.fAttrs.szFacename;
        record.usFamilyBufLen = FACESIZE;
        // FNTS_INITFROMFATTRS makes the dialog start from fAttrs. A test that wants the family
        // name and fxPointSize to decide has to replace these flags.
        record.fl = FNTS_CENTER | FNTS_INITFROMFATTRS;
        record.clrFore = CLR_BLACK;
        record.clrBack = SYSCLR_WINDOW;
        return record;
    }

    HWND item(HWND dialog, USHORT id) { return WinWindowFromID(dialog, id); }

    std::string selected(HWND dialog, USHORT list) {
        // The reply holds the index in its low 16 bits, and no selection is -1 there. The cast to
        // a signed SHORT keeps it negative, so the test below can turn it into an empty string.
        const auto index = SHORT(SHORT1FROMMR(WinSendDlgItemMsg(
            dialog, list, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr)));
        if (index < 0) return "";
        char text[64] = "";
        WinSendDlgItemMsg(dialog, list, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(index), sizeof text),
                          text);
        return text;
    }

    // As a user picks from a list: a click into it, then Home and down to the item. Keys go to
    // the window that has the focus when they arrive, so they come in a step after the click.
    void choose(USHORT list, const char* text) {
        user->whenIdle([this, list] {
            // The dialog is looked up when the step runs, not when it is queued: at the time a
            // test calls choose, no dialog exists yet.
            HWND hwnd = item(driver->activeDialog(), list);
            RECTL rect{0, 0, 0, 0};
            WinQueryWindowRect(hwnd, &rect);
            user->click(hwnd, rect.xRight / 3, rect.yTop / 2);
        });
        // Only the pointer is captured, so the text must live until the dialog has run. String
        // literals do.
        user->whenIdle([this, list, text] {
            const auto index = SHORT(
                SHORT1FROMMR(WinSendDlgItemMsg(driver->activeDialog(), list, LM_SEARCHSTRING,
                                               MPFROM2SHORT(0, USHORT(LIT_FIRST)), MPFROMP(text))));
            // The assertion returns from this lambda only. A missing item fails the test and sends
            // no keys, but the steps queued after it still run.
            ASSERT_GE(index, 0) << text << " is not offered";
            user->key(VK_HOME);
            // Home goes to item 0, so as many presses of Down as the index reach the item: index 3
            // takes three.
            for (SHORT i = 0; i < index; ++i) user->key(VK_DOWN);
        });
    }

    void typeSize(const char* size) {
        // The click gives the size field the focus. The keys come in a step of their own, for the
        // same reason as in choose.
        user->whenIdle(
            [this] { user->click(item(driver->activeDialog(), FontDialog::kSizeField), 3, 3); });
        user->whenIdle([this, size] {
            user->key(VK_END);
            // Six backspaces from the end empty a field of up to six characters, such as the five
            // of "13.25". A longer text would keep its beginning, and the new size would be added
            // to that.
            for (int i = 0; i < 6; ++i) user->key(VK_BACKSPACE);
            user->type(size);
        });
    }

    Ink inkOfSample(HWND dialog) {
        HWND sample = item(dialog, FontDialog::kSample);
        RECTL rect{0, 0, 0, 0};
        WinQueryWindowRect(sample, &rect);
        // One snapshot serves the whole scan, so all columns are judged on the same state of the
        // screen.
        const ScreenSnapshot screen(*user);
        Ink ink;
        // The outermost pixel on each side is left out. A dark border would otherwise count as ink
        // in the first and the last column, and the width would be that of the control.
        for (LONG x = 1; x < rect.xRight - 1; ++x) {
            for (LONG y = 1; y < rect.yTop - 1; ++y) {
                // The mask keeps the blue byte alone: black text gives 0 and counts as ink, a
                // white background gives 0xFF and does not. This holds for dark text on a light
                // ground, as recordFor sets it up; a pure red would count as dark too.
                if ((screen.pixel(sample, x, y) & 0xFF) < 0x60) {
                    if (ink.left < 0) ink.left = x;
                    ink.right = x;
                    // One dark pixel settles the column. Columns come in rising order, so left is
                    // set once and right moves on with each inked column.
                    break;
                }
            }
        }
        return ink;
    }

    // What the sample text measures in a font, on a memory presentation space.
    static LONG textWidth(const FATTRS& font, const char* text) {
        // The font is made from the attributes alone, without the dialog, so the result can serve
        // as an independent measure of what the sample should show.
        const HPS hps = gpi::createMemoryPS();
        GpiCreateLogFont(hps, nullptr, 1, &font);
        // Creating the logical font does not select it. Without this call the text would be
        // measured in the default font.
        GpiSetCharSet(hps, 1);
        POINTL box[TXTBOX_COUNT] = {};
        GpiQueryTextBox(hps, LONG(std::strlen(text)), text, TXTBOX_COUNT, box);
        gpi::destroyWindowPS(hps);
        return box[TXTBOX_TOPRIGHT].x - box[TXTBOX_BOTTOMLEFT].x;
    }

    // The metrics of the font a record gives on a presentation space.
    static FONTMETRICS metricsOf(const FATTRS& font) {
        const HPS hps = gpi::createMemoryPS();
        GpiCreateLogFont(hps, nullptr, 1, &font);
        GpiSetCharSet(hps, 1);
        FONTMETRICS metrics{};
        // These describe the font that was matched to the attributes, not what the attributes ask
        // for. That is how a test can tell that a returned record really leads to the chosen face
        // and weight.
        GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
        gpi::destroyWindowPS(hps);
        return metrics;
    }
};

TEST_F(FontDialogTest, ChoosingAFamilyStyleAndSizeChangesTheSampleAndTheAnswer) {
    FATTRS start = FontAttributes::forFace("Helvetica", 10, FATTR_SEL_UNDERSCORE);
    FONTDLG record = recordFor(start);
    record.pszPreview = const_cast<PSZ>("Quorvane");
    Ink before, after;
    LONG expected = 0;
    // Queued ahead of the choices, so it measures the sample while it still shows the starting
    // font at 10 points.
    user->whenIdle([&] { before = inkOfSample(driver->activeDialog()); });
    choose(FontDialog::kFamilyList, "DejaVu Serif");
    choose(FontDialog::kStyleList, "Bold");
    typeSize("24");
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        // The sample is read before OK is pressed, because the dialog and its sample are gone
        // afterwards.
        after = inkOfSample(dialog);
        expected =
            textWidth(FontAttributes::forFace("DejaVu Serif", 24, FATTR_SEL_BOLD), "Quorvane");
        driver->press(dialog, USHORT(DID_OK));
    });
    thenGiveUp();

    // The return value tells only that the dialog ran: it is nonzero after Cancel as well. Which
    // button ended it is in lReturn.
    EXPECT_NE(ended(WinFontDlg(HWND_DESKTOP, 0, &record)), 0u);
    EXPECT_EQ(record.lReturn, LONG(DID_OK));
    // From 10 to 24 points is a factor of 2.4. Asking for more than double leaves room for the two
    // families having different letter widths.
    EXPECT_GT(after.width(), before.width() * 2) << "10 points became 24";
    EXPECT_NEAR(after.width(), expected, 3) << "the sample is drawn in the chosen font";

    EXPECT_EQ(faceOf(record.fAttrs), "DejaVu Serif");
    EXPECT_STREQ(record.pszFamilyname, "DejaVu Serif");
    EXPECT_EQ(record.fAttrs.fsSelection, FATTR_SEL_BOLD | FATTR_SEL_UNDERSCORE)
        << "the underscore the dialog does not offer is kept";
    // A fixed-point size has the whole points in its upper 16 bits, so 24 points are 0x180000. The
    // nominal size further down counts tenths of a point, which makes the same size 240.
    EXPECT_EQ(record.fxPointSize, MAKEFIXED(24, 0));
    EXPECT_EQ(record.flType, FTYPE_BOLD);
    EXPECT_EQ(record.usWeight, FWEIGHT_BOLD);
    EXPECT_EQ(record.sNominalPointSize, 240);
    // Goes on from the returned attributes alone, as a caller would who keeps only fAttrs and
    // makes a font of it later.
    const FONTMETRICS font = metricsOf(record.fAttrs);
    EXPECT_STREQ(font.szFamilyname, "DejaVu Serif");
    EXPECT_TRUE(font.fsSelection & FM_SEL_BOLD);
    // The record carries the size as a whole number of pixels of baseline extent.
    EXPECT_NEAR(font.sNominalPointSize, 240, 4)
        << "the record gives 24 points on a presentation space";
    EXPECT_EQ(record.lEmHeight, font.lEmHeight);
}

TEST_F(FontDialogTest, CancelLeavesTheAttributesAlone) {
    const FONTDLG original = recordFor(FontAttributes::forFace("Courier", 12, 0));
    FONTDLG record = original;
    // A copied record still carries the pointer of the record it was copied from. It is aimed at
    // this record's own attributes, so that the dialog's name buffer belongs to the record under
    // test.
    record.pszFamilyname = record.fAttrs.szFacename;
    choose(FontDialog::kFamilyList, "DejaVu Serif");
    typeSize("30");
    // By now the dialog holds another family and another size. Unchanged attributes after the call
    // therefore show that the choices were dropped, not that none were made.
    user->whenIdle([&] { driver->press("Cancel"); });
    thenGiveUp();

    EXPECT_NE(ended(WinFontDlg(HWND_DESKTOP, 0, &record)), 0u);
    EXPECT_EQ(record.lReturn, LONG(DID_CANCEL));
    EXPECT_EQ(std::memcmp(&record.fAttrs, &original.fAttrs, sizeof(FATTRS)), 0);
    EXPECT_EQ(record.fxPointSize, original.fxPointSize);
    EXPECT_EQ(record.flType, original.flType);
}

// The way an editor lets the user choose its font: the framework's record (with the platform's
// record size and the family buffer inside its own attributes) around the editor's font, sized
// for the editor's presentation space, and the answer set as the editor's font.
TEST_F(FontDialogTest, AnEditorsFontIsChosenAndSet) {
    HWND editor = WinCreateWindow(HWND_DESKTOP, WC_MLE, "", WS_VISIBLE, 10, 10, 300, 200, 0,
                                  HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(editor, 0u);
    FATTRS font{};
    ASSERT_TRUE(WinSendMsg(editor, MLM_QUERYFONT, MPFROMP(&font), nullptr));
    FONTDLG record = recordFor(font);
    // The platform's record size is accepted in place of sizeof record. A size that is neither,
    // such as the 100 tried further down, is refused.
    record.cbSize = FONTDLG_PLATFORMSIZE;
    record.pszFamilyname = record.fAttrs.szFacename;
    // The caller gets this presentation space and gives it back itself, after the dialog has
    // returned, since the record refers to it during the call.
    record.hpsScreen = WinGetPS(editor);
    std::string startFamily;
    user->whenIdle(
        [&] { startFamily = selected(driver->activeDialog(), FontDialog::kFamilyList); });
    choose(FontDialog::kFamilyList, "DejaVu Sans Mono");
    // The size is picked from the list here, where the other tests type it into the field.
    choose(FontDialog::kSizeList, "12");
    user->whenIdle([&] { driver->press("OK"); });
    thenGiveUp();
    EXPECT_NE(ended(WinFontDlg(HWND_DESKTOP, editor, &record)), 0u);
    WinReleasePS(record.hpsScreen);

    EXPECT_EQ(startFamily, "DejaVu Sans") << "the editor's font is the system's";
    // The rest makes sense only for a confirmed choice, so the test stops here if the dialog ended
    // in another way.
    ASSERT_EQ(record.lReturn, LONG(DID_OK));
    EXPECT_EQ(record.fxPointSize, MAKEFIXED(12, 0));
    // The font is set and then queried into a fresh record, which shows that the editor took it.
    EXPECT_TRUE(WinSendMsg(editor, MLM_SETFONT, MPFROMP(&record.fAttrs), nullptr));
    FATTRS chosen{};
    WinSendMsg(editor, MLM_QUERYFONT, MPFROMP(&chosen), nullptr);
    EXPECT_EQ(faceOf(chosen), "DejaVu Sans Mono");
    WinDestroyWindow(editor);
}

// One starting record and what the dialog should show for it before anything is touched. The
// record is held by value, so the loop has to set the family name pointer of its working copy
// again.
struct StartCase {
    const char* name;
    FONTDLG record;
    const char* family;
    const char* style;
    const char* size;
};

TEST_F(FontDialogTest, TheDialogStartsFromTheCallersFont) {
    // Empty attributes and no FNTS_INITFROMFATTRS: only the family name and the point size are
    // left to decide the start.
    FONTDLG byName = recordFor(FATTRS{});
    char family[FACESIZE] = "DejaVu Sans";
    byName.fl = FNTS_CENTER;
    byName.pszFamilyname = family;
    // The low 16 bits are a fraction of 65536: 0x8000 is one half, so this is 9.5 points.
    byName.fxPointSize = MAKEFIXED(9, 0x8000);
    // The flag makes the attributes win over a family name and size that say otherwise.
    FONTDLG both = recordFor(FontAttributes::forFace("DejaVu Serif", 14, FATTR_SEL_ITALIC));
    both.pszFamilyname = family;
    // The name and size given here are DejaVu Sans at 9.5, the attributes say DejaVu Serif at 14,
    // so the result shows which of them was used.
    both.fxPointSize = byName.fxPointSize;
    const StartCase cases[] = {
        {"a platform face name", recordFor(FontAttributes::forFace("Courier", 12, FATTR_SEL_BOLD)),
         "DejaVu Sans Mono", "Bold", "12"},
        {"an installed family",
         recordFor(FontAttributes::forFace("DejaVu Serif", 14, FATTR_SEL_ITALIC)), "DejaVu Serif",
         "Italic", "14"},
        {"the family and size without FNTS_INITFROMFATTRS", byName, "DejaVu Sans", "Regular",
         "9.5"},
        // Last: the dialog writes the family it ends with into the family name's buffer.
        {"the attributes over the family name", both, "DejaVu Serif", "Italic", "14"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        FONTDLG record = c.record;
        // Records that use the shared buffer keep it. The others must point into this copy. The
        // comparison has to stand above the next line, from which on family means the string and
        // no longer the buffer.
        if (record.pszFamilyname != family) record.pszFamilyname = record.fAttrs.szFacename;
        std::string family, style, size, sizeItem;
        user->whenIdle([&] {
            HWND dialog = driver->activeDialog();
            family = selected(dialog, FontDialog::kFamilyList);
            style = selected(dialog, FontDialog::kStyleList);
            size = driver->controlText(dialog, FontDialog::kSizeField);
            sizeItem = selected(dialog, FontDialog::kSizeList);
            // Everything is read first, then the dialog is confirmed without a change, so the
            // answer must equal the start.
            driver->press(dialog, USHORT(DID_OK));
        });
        thenGiveUp();
        ended(WinFontDlg(HWND_DESKTOP, 0, &record));
        EXPECT_EQ(family, c.family);
        EXPECT_EQ(style, c.style);
        EXPECT_EQ(size, c.size);
        // The size list has no 9.5, so nothing is selected there and selected gives an empty
        // string, while the field still shows the size.
        EXPECT_EQ(sizeItem, size == "9.5" ? "" : size) << "a common size is selected in the list";
        EXPECT_EQ(record.lReturn, LONG(DID_OK));
        EXPECT_EQ(faceOf(record.fAttrs), c.family) << "confirmed at once, the start is the answer";
    }
}

TEST_F(FontDialogTest, ASizeThatIsNoneKeepsTheDialogUp) {
    FONTDLG record = recordFor(FontAttributes::forFace("Helvetica", 10, 0));
    bool stillUp = false;
    size_t beeps = 0;
    typeSize("abc");
    user->whenIdle([&] {
        // Taken after the typing and just before OK, so a beep during the typing cannot pass for
        // the one that refuses the size.
        beeps = user->beepCount();
        driver->press(driver->activeDialog(), USHORT(DID_OK));
    });
    // A separate step, so that the press has been dealt with before the dialog is looked at.
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        stillUp = dialog != 0 && WinIsWindowVisible(dialog);
        EXPECT_GT(user->beepCount(), beeps);
    });
    typeSize("13.25");
    user->whenIdle([&] { driver->press(driver->activeDialog(), USHORT(DID_OK)); });
    thenGiveUp();
    ended(WinFontDlg(HWND_DESKTOP, 0, &record));
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(record.lReturn, LONG(DID_OK));
    // 0x4000 of 65536 is a quarter, so this is 13.25.
    EXPECT_EQ(record.fxPointSize, MAKEFIXED(13, 0x4000)) << "any size can be typed";
}

TEST_F(FontDialogTest, BadRecordsAreRefusedWithoutWritingPastThem) {
    // The two buffers lie next to each other behind the record, so a write that runs past the
    // family buffer lands in guard and shows.
    struct Guarded {
        FONTDLG record;
        char familyBuffer[8];
        char guard[8];
    };
    struct BadCase {
        const char* name;
        // The lambdas in the table capture nothing, which is what lets them convert to this plain
        // function pointer.
        void (*spoil)(Guarded&);
        ERRORID error;
    };
    const BadCase cases[] = {
        {"a size that is no font dialog record's", [](Guarded& g) { g.record.cbSize = 100; },
         PMERR_PARAMETER_OUT_OF_RANGE},
        {"a family buffer smaller than a face name",
         [](Guarded& g) {
             g.record.pszFamilyname = g.familyBuffer;
             g.record.usFamilyBufLen = sizeof g.familyBuffer;
         },
         PMERR_PARAMETER_OUT_OF_RANGE},
        {"an unknown flag", [](Guarded& g) { g.record.fl |= 0x40; }, PMERR_INVALID_FLAG},
        {"a presentation space that does not exist",
         [](Guarded& g) { g.record.hpsScreen = 0x4242; }, PMERR_PARAMETER_OUT_OF_RANGE},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Guarded guarded{};
        guarded.record = recordFor(FontAttributes::forFace("Courier", 12, 0));
        // No family buffer, with length 0 to match. Each case then changes this common record in
        // one respect, and the expected error belongs to that change.
        guarded.record.pszFamilyname = nullptr;
        guarded.record.usFamilyBufLen = 0;
        std::memset(guarded.guard, 'G', sizeof guarded.guard);
        std::memset(guarded.familyBuffer, 'F', sizeof guarded.familyBuffer);
        c.spoil(guarded);
        const Guarded before = guarded;
        // Reading the error also clears it, so one left by an earlier case cannot be taken for
        // this one's.
        WinGetLastError(hab);
        EXPECT_EQ(WinFontDlg(HWND_DESKTOP, 0, &guarded.record), 0u);
        EXPECT_EQ(WinGetLastError(hab), c.error);
        EXPECT_EQ(std::memcmp(&guarded.record.fAttrs, &before.record.fAttrs, sizeof(FATTRS)), 0);
        // The comparison starts at familyBuffer and runs on through guard, 8 + 8 = 16 bytes.
        EXPECT_EQ(std::memcmp(guarded.familyBuffer, before.familyBuffer,
                              sizeof(Guarded::familyBuffer) + sizeof(Guarded::guard)),
                  0);
        // With a wrong size lReturn keeps the 0 it was made with. The records with a valid size
        // get DID_ERROR.
        EXPECT_EQ(guarded.record.lReturn, guarded.record.cbSize == 100 ? 0 : LONG(DID_ERROR));
        EXPECT_EQ(driver->activeDialog(), 0u) << "no dialog showed";
    }
    EXPECT_EQ(WinFontDlg(HWND_DESKTOP, 0, nullptr), 0u);
    FONTDLG record = recordFor(FATTRS{});
    EXPECT_EQ(WinFontDlg(HWND_DESKTOP, 0x12345678, &record), 0u) << "no such owner";
}

TEST_F(FontDialogTest, TheFontDialogAsTheUserSeesIt) {
    FONTDLG record = recordFor(FontAttributes::forFace("DejaVu Serif", 14, FATTR_SEL_ITALIC));
    record.pszTitle = const_cast<PSZ>("Editor Font");
    record.pszFamilyname = record.fAttrs.szFacename;
    std::uint32_t title = 0;
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        // The picture is kept for a person to look at. Only the saving is checked, not what it
        // shows.
        EXPECT_TRUE(user->saveScreenshot(artifactPath("font-dialog.png")));
        EXPECT_EQ(driver->caption(dialog), "Editor Font");
        // Read while the dialog is up and compared after the call, when the title bar no longer
        // exists.
        title = user->pixel(WinWindowFromID(dialog, FID_TITLEBAR), 30, 3);
        driver->press("Cancel");
    });
    thenGiveUp();
    ended(WinFontDlg(HWND_DESKTOP, 0, &record));
    EXPECT_EQ(title, 0x000080u) << "the dialog is the active window";
}

}  // namespace
}  // namespace pm::testing
