/*
 * Checks how long the state that WindowStates ties to a window lives. Watched sets a flag of the
 * test's when it is destroyed, so each test can tell at which moment the state was freed: after
 * WM_DESTROY, after the running procedure has returned, or when another state takes its place. The
 * last test turns to the platform's own classes and shows that they keep their state outside the
 * window words a program can write.
 */
#include "CoreFixture.h"

#include <utility>
#include <vector>

#include "pm/core/WindowStates.h"
#include "pm/pm.h"

namespace pm::testing {
namespace {

using core::WindowStates;

// A state that records whether it still exists.
struct Watched {
    // Clears the flag on creation, so a later true can only come from the destructor. The flag is
    // held by reference and must outlive the state.
    explicit Watched(bool& freed) : freed(freed) { freed = false; }
    ~Watched() { freed = true; }
    bool& freed;
    int value = 7;
};

class WindowStatesTest : public CoreTest {};

TEST_F(WindowStatesTest, StateIsFoundUntilTheWindowHasHandledDestroyAndFreedWithIt) {
    bool freed = false;
    HWND hwnd = make(HWND_DESKTOP, 0, 0, 50, 50);
    ASSERT_TRUE(WindowStates::attach(hwnd, std::make_shared<Watched>(freed)));
    int seenInDestroy = 0;
    on(hwnd, WM_DESTROY, [&](HWND h, MPARAM, MPARAM) -> std::optional<MRESULT> {
        // Reads through the result of find without a check, as the state must still be attached
        // while the window handles WM_DESTROY.
        seenInDestroy = WindowStates::find<Watched>(h)->value;
        return std::nullopt;
    });
    ASSERT_TRUE(WinDestroyWindow(hwnd));
    EXPECT_EQ(seenInDestroy, 7);
    EXPECT_TRUE(freed);
    EXPECT_EQ(WindowStates::find<Watched>(hwnd), nullptr);
    // A window that has gone takes no new state, neither through attach nor through findOrMake.
    EXPECT_FALSE(WindowStates::attach(hwnd, std::make_shared<Watched>(freed)));
    EXPECT_EQ(WindowStates::findOrMake<Watched>(hwnd, freed), nullptr);
}

TEST_F(WindowStatesTest, ProcedureThatDestroysItsOwnWindowKeepsTheStateUntilItReturns) {
    bool freed = false;
    HWND hwnd = make(HWND_DESKTOP, 0, 0, 50, 50);
    ASSERT_TRUE(WindowStates::attach(hwnd, std::make_shared<Watched>(freed)));
    // Starts as true, so the check after the call fails if the handler never ran.
    bool freedInside = true;
    int valueAfterDestroy = 0;
    on(hwnd, WM_USER, [&](HWND h, MPARAM, MPARAM) -> std::optional<MRESULT> {
        // Keeps only the bare pointer. The shared pointer from find ends with this statement, so
        // nothing in the test holds the state and its survival is up to WindowStates.
        Watched* state = WindowStates::find<Watched>(h).get();
        WinDestroyWindow(h);
        freedInside = freed;
        // The window is already destroyed here, yet the state must still be readable because the
        // procedure that uses it has not returned.
        valueAfterDestroy = state->value;
        return MRFROMLONG(1);
    });
    WinSendMsg(hwnd, WM_USER, nullptr, nullptr);
    EXPECT_FALSE(freedInside);
    EXPECT_EQ(valueAfterDestroy, 7);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(WinIsWindow(hab, hwnd));
}

TEST_F(WindowStatesTest, OneStateOfEachKindAndMakingKeepsTheOneThere) {
    bool firstFreed = false, secondFreed = false;
    HWND hwnd = make(HWND_DESKTOP, 0, 0, 50, 50);
    auto first = WindowStates::findOrMake<Watched>(hwnd, firstFreed);
    // Asking again gives back the same object, not one tied to the second flag.
    EXPECT_EQ(WindowStates::findOrMake<Watched>(hwnd, secondFreed), first);
    // Attach, unlike findOrMake, replaces a state of the same type that is already there.
    ASSERT_TRUE(WindowStates::attach(hwnd, std::make_shared<Watched>(secondFreed)));
    EXPECT_NE(WindowStates::find<Watched>(hwnd), first);
    // The test's own pointer was the last one holding the replaced state, so letting go frees it
    // at once.
    first.reset();
    EXPECT_TRUE(firstFreed);
    EXPECT_FALSE(secondFreed);
    WinDestroyWindow(hwnd);
    EXPECT_TRUE(secondFreed);
}

// Every word a program can reach is its own: the platform's classes keep working whatever the
// program writes there.
TEST_F(WindowStatesTest, PlatformClassesKeepWorkingWhenTheProgramWritesItsWindowWords) {
    FRAMECDATA frameData{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SIZEBORDER, 0, 0};
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "f", WS_VISIBLE, 0, 0, 200, 150, 0,
                                 HWND_TOP, 1, &frameData, nullptr);
    HWND button = WinCreateWindow(frame, WC_BUTTON, "b", WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 80,
                                  20, frame, HWND_TOP, 2, nullptr, nullptr);
    HWND menu = WinCreateWindow(frame, WC_MENU, "", 0, 0, 0, 0, 0, frame, HWND_TOP, FID_MENU,
                                nullptr, nullptr);
    ASSERT_TRUE(frame && button && menu);
    std::vector<std::pair<HWND, LONG>> written;
    for (HWND hwnd : {frame, button, menu}) {
        char name[32];
        WinQueryClassName(hwnd, sizeof name, name);
        CLASSINFO info{};
        ASSERT_TRUE(WinQueryClassInfo(hab, name, &info));
        // Goes up by 4 because each write fills a ULONG. A class with 12 bytes of window data
        // would get writes at 0, 4 and 8.
        for (LONG word = 0; word < LONG(info.cbWindowData); word += 4) {
            ASSERT_TRUE(WinSetWindowULong(hwnd, word, 0xDEADBEEF));
            written.emplace_back(hwnd, word);
        }
    }

    // From here on each control is used in a way that needs stored state: a check mark, an icon
    // and a menu item. All of it has to work with every one of the words overwritten.
    WinSendMsg(button, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(button, BM_QUERYCHECK, nullptr, nullptr)), 1);
    WinSendMsg(frame, WM_SETICON, MPFROMLONG(42), nullptr);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, nullptr, nullptr)), 42);
    MENUITEM item{MIT_END, MIS_TEXT, 0, 9, 0, 0};
    WinSendMsg(menu, MM_INSERTITEM, &item, const_cast<char*>("~Open"));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr)), 1);
    // Guards the loop below, which would pass without checking anything if no class offered a
    // word.
    ASSERT_FALSE(written.empty());
    // The words must also be unchanged after the controls have worked, so the classes neither read
    // nor write them for their own use.
    for (auto [hwnd, word] : written) EXPECT_EQ(WinQueryWindowULong(hwnd, word), 0xDEADBEEFu);
    WinDestroyWindow(frame);
}

}  // namespace
}  // namespace pm::testing
