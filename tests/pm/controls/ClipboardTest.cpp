#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "ControlsFixture.h"

namespace pm::testing {
namespace {

class ClipboardTest : public ControlsTest {
  protected:
    std::string systemText() { return user->screen().clipboardText(); }
    std::string queried() {
        EXPECT_TRUE(WinOpenClipbrd(hab));
        auto data = WinQueryClipbrdData(hab, CF_TEXT);
        std::string text = data ? reinterpret_cast<const char*>(data) : "<none>";
        WinCloseClipbrd(hab);
        return text;
    }
};

TEST_F(ClipboardTest, CodePageTextWithCrLfCrossesAsUtf8WithLfAndComesBack) {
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
    user->screen().setClipboardText("a\r\nb\nc€");
    EXPECT_EQ(queried(), "a\r\nb\r\nc?");
    user->screen().setClipboardText("");
    EXPECT_FALSE(WinQueryClipbrdFmtInfo(hab, CF_TEXT, nullptr));
    EXPECT_EQ(queried(), "<none>");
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
            openedAfterClose = closed.load();
            WinCloseClipbrd(otherHab);
        }
        WinTerminate(otherHab);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    closed = true;
    WinCloseClipbrd(hab);
    other.join();
    EXPECT_TRUE(openedAfterClose);
}

}  // namespace
}  // namespace pm::testing
