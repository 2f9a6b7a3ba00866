/*
 * Follows windows from creation to destruction and checks messages, handles, procedures, window
 * words and tree links along the way. Two tools do the watching: MessageSpy records the messages
 * so their order can be matched, and handlers set with on() run inside scriptedProcedure, where
 * they can query windows in the middle of a call. Where a test needs its own answer to WM_CREATE,
 * it registers a class with its own procedure instead.
 */
#include "CoreFixture.h"

namespace pm::testing {
namespace {

using E = Expected;

class WindowLifecycleTest : public CoreTest {};

TEST_F(WindowLifecycleTest, CreationSendsCreateWithItsDataThenPositionThenShow) {
    MessageSpy spy;
    // Painting is not part of the order under test, so its messages must not appear among the
    // expected ones.
    spy.ignore(WM_PAINT);
    int controlData = 7;
    HWND created = 0;
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, kPlainClass, "title", WS_VISIBLE, 10, 20, 200, 100, 0,
                                HWND_TOP, 5, &controlData, nullptr);
    ASSERT_NE(hwnd, 0u);
    created = hwnd;
    // The flags on each line say which parameters are compared as well. WM_CREATE must carry the
    // very address of controlData, WM_SIZE the new size 200 by 100 in its second parameter, while
    // WM_MOVE is matched without its parameters.
    EXPECT_TRUE(spy.matches({
        {created, WM_CREATE, E::Sent | E::Param1, &controlData},
        {created, WM_SIZE, E::Sent | E::Param2, nullptr, MPFROM2SHORT(200, 100)},
        {created, WM_MOVE, E::Sent},
        {created, WM_SHOW, E::Sent | E::Param1, MPFROMSHORT(TRUE)},
    }));
    char text[16];
    // The 5 is the length of "title" without its closing zero; the id checked further down happens
    // to be 5 too.
    EXPECT_EQ(WinQueryWindowText(hwnd, sizeof text, text), 5);
    EXPECT_STREQ(text, "title");
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), 5);
}

// What recordCreation saw during WM_CREATE, kept so that the test can check it after
// WinCreateWindow has returned.
struct CreationSeen {
    CREATESTRUCT record{};
    std::string text;
    bool windowExisted = false;
};
// Global because a window procedure is a plain function and has no captures through which to reach
// the test's locals.
CreationSeen creationSeen;

MRESULT recordCreation(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        // Copies the structure, as the pointer in mp2 is meant for use during the message.
        creationSeen.record = *static_cast<CREATESTRUCT*>(mp2);
        // Copying the structure copied only the text's address, so the characters are taken into a
        // string of their own while they can still be read.
        creationSeen.text = creationSeen.record.pszText;
        creationSeen.windowExisted = WinIsWindow(0, hwnd);
    }
    // WM_CREATE goes on to the default procedure as well. Its answer is what lets the creation
    // succeed, since a TRUE would refuse the window.
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowLifecycleTest, CreateSeesTheCreationRecordInsideTheCall) {
    ASSERT_TRUE(WinRegisterClass(hab, "Test Records", recordCreation, 0, 0));
    // The numbers all differ, so a swapped field would show: x 1, y 2, cx 3, cy 4 and id 6.
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, "Test Records", "hello", 0, 1, 2, 3, 4, 0, HWND_TOP,
                                6, nullptr, nullptr);
    ASSERT_NE(hwnd, 0u);
    EXPECT_TRUE(creationSeen.windowExisted);
    EXPECT_EQ(creationSeen.text, "hello");
    EXPECT_EQ(creationSeen.record.x, 1);
    EXPECT_EQ(creationSeen.record.cy, 4);
    EXPECT_EQ(creationSeen.record.id, 6u);
    EXPECT_EQ(creationSeen.record.hwndParent, HWND_DESKTOP);
}

TEST_F(WindowLifecycleTest, DestroySendsDestroyToTheWindowThenItsDescendantsBeforeHandlesDie) {
    HWND top = make(HWND_DESKTOP, 0, 0, 300, 300);
    HWND child = make(top, 0, 0, 100, 100);
    HWND grandchild = make(child, 0, 0, 10, 10);
    std::vector<BOOL> aliveDuringDestroy;
    for (HWND h : {top, child, grandchild}) {
        on(h, WM_DESTROY,
           [&, top, child, grandchild](HWND, MPARAM, MPARAM) -> std::optional<MRESULT> {
               // Each of the three handlers asks about all three windows, which makes nine
               // answers. They show that no handle dies before the last descendant has had its
               // WM_DESTROY, not just that each window is alive during its own.
               for (HWND w : {top, child, grandchild})
                   aliveDuringDestroy.push_back(WinIsWindow(hab, w));
               // An empty optional gives no answer of the handler's own, so it only looks on.
               return std::nullopt;
           });
    }
    MessageSpy spy;
    spy.ignore(WM_PAINT);
    EXPECT_TRUE(WinDestroyWindow(top));
    EXPECT_TRUE(spy.matches({{top, WM_DESTROY}, {child, WM_DESTROY}, {grandchild, WM_DESTROY}}));
    // Comparing with nine TRUE values checks the count too: a handler that never ran would leave
    // the list short.
    EXPECT_EQ(aliveDuringDestroy, std::vector<BOOL>(9, TRUE));
    // The handles must be dead as soon as WinDestroyWindow has returned, for the descendants as
    // well as for the window named.
    for (HWND h : {top, child, grandchild}) EXPECT_FALSE(WinIsWindow(hab, h));
}

// What a window's WM_DESTROY sets off, such as its frame laying out its controls again, must
// leave the window out.
TEST_F(WindowLifecycleTest, AWindowBeingDestroyedIsNoLongerVisible) {
    HWND top = make(HWND_DESKTOP, 0, 0, 300, 300);
    HWND child = make(top, 0, 0, 100, 100);
    HWND sibling = make(top, 100, 0, 100, 100);
    std::vector<BOOL> visibleDuringDestroy;
    on(child, WM_DESTROY, [&](HWND, MPARAM, MPARAM) -> std::optional<MRESULT> {
        // Asks in the order top, child, sibling, which is the order of the expected TRUE, FALSE,
        // TRUE. Parent and sibling show that only the window being destroyed drops out.
        for (HWND w : {top, child, sibling}) visibleDuringDestroy.push_back(WinIsWindowVisible(w));
        return std::nullopt;
    });
    // Without this, a child that had never been visible would also give the FALSE expected later.
    ASSERT_TRUE(WinIsWindowVisible(child));
    EXPECT_TRUE(WinDestroyWindow(child));
    EXPECT_EQ(visibleDuringDestroy, (std::vector<BOOL>{TRUE, FALSE, TRUE}));
}

TEST_F(WindowLifecycleTest, StaleHandlesNeverNameANewWindow) {
    HWND first = make(HWND_DESKTOP, 0, 0, 10, 10);
    ASSERT_TRUE(WinDestroyWindow(first));
    std::vector<HWND> later;
    // Many windows are made after the first one has gone, to give a reused handle value the chance
    // to turn up.
    for (int i = 0; i < 50; ++i) later.push_back(make(HWND_DESKTOP, 0, 0, 10, 10));
    for (HWND h : later) EXPECT_NE(h, first);
    // The old handle must be refused even though fifty newer windows are alive, and none of them
    // may be moved in its place.
    EXPECT_FALSE(WinSetWindowPos(first, 0, 1, 1, 1, 1, SWP_MOVE));
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_HWND);
}

TEST_F(WindowLifecycleTest, CreateAnsweringTrueRefusesTheWindow) {
    // A class whose windows refuse creation.
    ASSERT_TRUE(WinRegisterClass(
        hab, "Test Refuses",
        [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
            // TRUE in answer to WM_CREATE means that the window is not to be made; every other
            // message gets the default treatment.
            return m == WM_CREATE ? MRFROMLONG(TRUE) : WinDefWindowProc(h, m, a, b);
        },
        0, 0));
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "Test Refuses", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0,
                              nullptr, nullptr),
              0u);
    // An unknown class also gives 0, but no procedure is involved here; the last error tells what
    // was wrong.
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "No Such Class", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0,
                              nullptr, nullptr),
              0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_CLASS_NAME);
}

TEST_F(WindowLifecycleTest, InvalidHandlesAnswerZeroEverywhere) {
    const HWND bogus = 0x7FFF1234;
    RECTL rect;
    SWP swp;
    POINTL pt{1, 1};
    char text[4];
    EXPECT_EQ(WinSendMsg(bogus, WM_USER, nullptr, nullptr), nullptr);
    EXPECT_FALSE(WinPostMsg(bogus, WM_USER, nullptr, nullptr));
    EXPECT_FALSE(WinDestroyWindow(bogus));
    EXPECT_FALSE(WinShowWindow(bogus, TRUE));
    EXPECT_FALSE(WinEnableWindow(bogus, TRUE));
    EXPECT_FALSE(WinQueryWindowRect(bogus, &rect));
    EXPECT_FALSE(WinQueryWindowPos(bogus, &swp));
    EXPECT_FALSE(WinMapWindowPoints(bogus, HWND_DESKTOP, &pt, 1));
    EXPECT_EQ(WinQueryWindow(bogus, QW_PARENT), 0u);
    EXPECT_EQ(WinWindowFromID(bogus, 1), 0u);
    EXPECT_EQ(WinQueryWindowULong(bogus, QWL_STYLE), 0u);
    EXPECT_EQ(WinQueryWindowPtr(bogus, QWL_USER), nullptr);
    EXPECT_EQ(WinSubclassWindow(bogus, scriptedProcedure), nullptr);
    EXPECT_EQ(WinQueryWindowText(bogus, sizeof text, text), 0);
    EXPECT_FALSE(WinSetWindowText(bogus, "x"));
    EXPECT_FALSE(WinInvalidateRect(bogus, nullptr, FALSE));
    EXPECT_EQ(WinGetPS(bogus), 0u);
    EXPECT_EQ(WinBeginPaint(bogus, 0, &rect), 0u);
    EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, bogus));
    EXPECT_FALSE(WinEndPaint(0xDEAD));
    EXPECT_FALSE(WinFillRect(0xDEAD, &rect, CLR_RED));
    HWND real = make(HWND_DESKTOP, 0, 0, 10, 10);
    // The handle is good this time and the offset is not: 400 lies outside the window's words, so
    // the error differs from the one for a bad handle.
    EXPECT_FALSE(WinSetWindowULong(real, 400, 1));
    EXPECT_EQ(WinGetLastError(hab), PMERR_PARAMETER_OUT_OF_RANGE);
}

TEST_F(WindowLifecycleTest, SubclassingReturnsThePreviousProcedureAndChainsToIt) {
    HWND hwnd = make(HWND_DESKTOP, 0, 0, 10, 10);
    // Both are static because the lambda must convert to a PFNWP, which rules out captures. Static
    // objects can be used without capturing them.
    static PFNWP previous = nullptr;
    static std::vector<std::string> calls;
    // The list outlives the test body, so a repeated run in the same process would otherwise start
    // with old entries.
    calls.clear();
    PFNWP outer = [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
        if (m == WM_USER) calls.push_back("outer");
        // Needs previous to be set, so no message may reach this procedure before
        // WinSubclassWindow has returned and its result has been stored.
        return previous(h, m, a, b);
    };
    on(hwnd, WM_USER, [](HWND, MPARAM, MPARAM) -> std::optional<MRESULT> {
        calls.push_back("class");
        return MRFROMLONG(42);
    });
    previous = WinSubclassWindow(hwnd, outer);
    EXPECT_EQ(previous, &scriptedProcedure);
    // The 42 comes from the handler inside scriptedProcedure and passes back unchanged through the
    // outer procedure.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_USER, nullptr, nullptr)), 42u);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "class"}));
    // Putting the old procedure back returns the outer one, and later messages such as those of
    // destruction no longer pass through it.
    EXPECT_EQ(WinSubclassWindow(hwnd, previous), outer);
}

TEST_F(WindowLifecycleTest, WindowWordsHoldPointersStyleIdAndRestoreWords) {
    HWND hwnd = make(HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE | WS_CLIPCHILDREN, kPlainClass, 9);
    int object = 0;
    EXPECT_TRUE(WinSetWindowPtr(hwnd, QWL_USER, &object));
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &object);
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE), WS_VISIBLE | WS_CLIPCHILDREN);
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), 9);
    EXPECT_TRUE(WinSetWindowUShort(hwnd, QWS_CXRESTORE, 321));
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_CXRESTORE), 321);
}

TEST_F(WindowLifecycleTest, TreeQueriesAndIdLookup) {
    HWND top = make(HWND_DESKTOP, 0, 0, 300, 300);
    HWND a = make(top, 0, 0, 10, 10, WS_VISIBLE, kPlainClass, 1);
    HWND b = make(top, 0, 0, 10, 10, WS_VISIBLE, kPlainClass, 2);
    EXPECT_EQ(WinQueryWindow(a, QW_PARENT), top);
    EXPECT_EQ(WinQueryWindow(top, QW_TOP), b);  // the newest child is on top
    // QW_NEXT goes down the stacking order, from the newer window to the older one.
    EXPECT_EQ(WinQueryWindow(b, QW_NEXT), a);
    EXPECT_EQ(WinWindowFromID(top, 1), a);
    EXPECT_EQ(WinWindowFromID(top, 3), 0u);
    // Sets an owner without touching the parent, which shows that the two links are separate.
    EXPECT_TRUE(WinSetOwner(a, b));
    EXPECT_EQ(WinQueryWindow(a, QW_OWNER), b);
    HWND other = make(HWND_DESKTOP, 0, 0, 50, 50);
    // The new parent takes effect in both directions: the window counts as a child of other and no
    // longer as one of top.
    EXPECT_TRUE(WinSetParent(a, other, FALSE));
    EXPECT_EQ(WinQueryWindow(a, QW_PARENT), other);
    EXPECT_TRUE(WinIsChild(a, other));
    EXPECT_FALSE(WinIsChild(a, top));
}

}  // namespace
}  // namespace pm::testing
