/*
 * Checks how text crosses between the Win clipboard calls, which use code page bytes and CR LF,
 * and the screen's system clipboard, which holds UTF-8 with LF. Window tests write on one side and
 * read on the other, while the ClipboardText conversions are also run directly as a round trip.
 * The remaining tests cover the rule that a caller must hold the clipboard open to use its data,
 * and that a second thread waits for the holder.
 */
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "ControlsFixture.h"
#include "pm/controls/ClipboardText.h"

namespace pm::testing {
namespace {

using controls::ClipboardText;

class ClipboardTest : public ControlsTest {
  protected:
    std::string systemText() { return user->screen().systemClipboard(); }
    std::string queried() {
        EXPECT_TRUE(WinOpenClipbrd(hab));
        auto data = WinQueryClipbrdData(hab, CF_TEXT);
        std::string text = data ? reinterpret_cast<const char*>(data) : "<none>";
        WinCloseClipbrd(hab);
        return text;
    }
};

TEST_F(ClipboardTest, CodePageTextWithCrLfCrossesAsUtf8WithLfAndComesBack) {
    // The literal is split because a hex escape takes every hex digit that follows: "\xE1e" would
    // be read as one escape.
    const char* text =
        "Gr\x81\xE1"
        "e\r\nzweite Zeile\r\n";
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_TRUE(WinEmptyClipbrd(hab));
    EXPECT_TRUE(
        WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(text), CF_TEXT, CFI_POINTER));
    EXPECT_TRUE(WinCloseClipbrd(hab));
    EXPECT_EQ(systemText(), "Grüße\nzweite Zeile\n");
    ULONG info = 0;
    EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab, CF_TEXT, &info));
    EXPECT_EQ(info, CFI_POINTER);
    EXPECT_EQ(queried(), text);
}

TEST_F(ClipboardTest, TextFromOtherProgramsGetsCrLfOnceAndUnknownCharactersBecomeQuestionMarks) {
    user->screen().setSystemClipboard("a\r\nb\nc€");
    // The existing CR LF is not doubled, the bare LF gains a CR, and the euro sign has no place in
    // the code page.
    EXPECT_EQ(queried(), "a\r\nb\r\nc?");
    user->screen().setSystemClipboard("");
    EXPECT_FALSE(WinQueryClipbrdFmtInfo(hab, CF_TEXT, nullptr));
    EXPECT_EQ(queried(), "<none>");
}

// Every byte but NUL, the LF only as part of a CR LF.
std::string everyByte() {
    std::string bytes;
    // An int counter can reach 256 and end the loop; an 8-bit one would wrap to 0.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '\n') bytes.push_back(char(byte));
    }
    return bytes + "\r\n";
}

TEST(ClipboardTextTest, TextsWithCrLfLineEndsComeBackByteForByte) {
    struct Case {
        const char* name;
        std::string text;
        std::string back;  // what comes back where it differs from the text
    };
    const Case cases[] = {
        {"lone CR", "a\rb", ""},
        {"lone CR before a line end", "a\r\r\nb", ""},
        {"lone CRs before line ends", "\r\r\r\n\r\r\n", ""},
        {"CR at both ends", "\ra\r\nb\r", ""},
        {"empty lines", "\r\n\r\na\r\n", ""},
        {"high code page bytes", "\x80\x81\xe1\xfe\xff\r\n\xb0", ""},
        {"every byte", everyByte() + everyByte(), ""},
        {"LF alone is a line end", "a\nb\r\n", "a\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        std::string back = ClipboardText::fromSystem(ClipboardText::toSystem(c.text));
        // An empty back means the text must return unchanged, so a case expecting an empty result
        // cannot be written in this table.
        EXPECT_EQ(back, c.back.empty() ? c.text : c.back) << c.name;
    }
}

TEST_F(ClipboardTest, CallsWithoutTheClipboardOpenOrWithWrongArgumentsFail) {
    const char* text = "x";
    auto data = reinterpret_cast<std::uintptr_t>(text);
    EXPECT_FALSE(WinSetClipbrdData(hab, data, CF_TEXT, CFI_POINTER));
    EXPECT_FALSE(WinEmptyClipbrd(hab));
    EXPECT_FALSE(WinCloseClipbrd(hab));
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0u);
    EXPECT_FALSE(WinOpenClipbrd(hab + 1000));
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_TRUE(WinOpenClipbrd(hab)) << "opening again while holding it is harmless";
    // Each of these three calls has one thing wrong: no data, a format other than text, or a flag
    // that does not fit text.
    EXPECT_FALSE(WinSetClipbrdData(hab, 0, CF_TEXT, CFI_POINTER));
    EXPECT_FALSE(WinSetClipbrdData(hab, data, CF_BITMAP, CFI_HANDLE));
    EXPECT_FALSE(WinSetClipbrdData(hab, data, CF_TEXT, CFI_HANDLE));
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_BITMAP), 0u);
    EXPECT_TRUE(WinCloseClipbrd(hab));
    EXPECT_FALSE(WinQueryClipbrdFmtInfo(hab, CF_BITMAP, nullptr));
}

TEST_F(ClipboardTest, AnotherThreadWaitsUntilTheHolderClosesTheClipboard) {
    ASSERT_TRUE(WinOpenClipbrd(hab));
    std::atomic<bool> closed{false}, openedAfterClose{false};
    std::thread other([&] {
        HAB otherHab = WinInitialize(0);
        if (WinOpenClipbrd(otherHab)) {
            // False here would mean the open succeeded while the first thread still held the
            // clipboard.
            openedAfterClose = closed.load();
            WinCloseClipbrd(otherHab);
        }
        WinTerminate(otherHab);
    });
    // Gives the other thread time to reach its open call. If it is slower than this the test still
    // passes, but without having seen it wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The flag must be set before closing; the other way round, the waiting thread could get in
    // and still read false.
    closed = true;
    WinCloseClipbrd(hab);
    other.join();
    EXPECT_TRUE(openedAfterClose);
}

}  // namespace
}  // namespace pm::testing
