// Calls given a handle that names no live object of the kind they take: garbage, a destroyed
// object, or a live object of another kind. Each must fail and leave every object alone.
#include <functional>
#include <string>
#include <vector>

#include "pm/core/ResourceRegistry.h"
#include "pm/pmctls.h"
#include "pm/pmframe.h"
#include "pm/pmres.h"
#include "tests/pm/core/CoreFixture.h"

namespace pm::testing {
namespace {

// One id serves both the icon and the accelerator table, since the registry is also told the
// template type when it adds and removes.
constexpr ULONG kResources = 9301;

// A handle value with the words that describe it in a failure message. LHANDLE can carry handles
// of different kinds, which lets one list mix them.
struct Handle {
    const char* what;
    LHANDLE value;
};

// One API call wrapped so that it takes only the handle under test. The function returns true when
// the call gave its failure answer, whichever form that takes: FALSE, 0 or nullptr.
struct Call {
    const char* name;
    std::function<bool(LHANDLE)> refuses;
};

// Holds one live object of each kind the tests hand to the wrong call, plus a destroyed window and
// a released presentation space. The tests pass these to calls that want something else, then use
// expectAllAlive to see that the live ones took no harm.
class RefusedHandlesTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        core::ResourceRegistry::instance().add(0, kResources,
                                               IconTemplate{{{"pp", "pp"}, {{'p', 0xFF00FF}}}});
        core::ResourceRegistry::instance().add(0, kResources,
                                               AccelTableTemplate{{{AF_VIRTUALKEY, VK_F2, 7}}});
        window = make(HWND_DESKTOP, 0, 0, 20, 20);
        // The only child of window, so an enumeration of window's children must answer with it
        // first.
        child = make(window, 0, 0, 5, 5);
        destroyed = make(HWND_DESKTOP, 0, 0, 20, 20);
        // The handle is kept after the window has gone, so that it can serve as a stale one.
        WinDestroyWindow(destroyed);
        hps = WinGetPS(window);
        // A colour set here on purpose: the drawing test tries to set CLR_RED through wrong
        // handles, and expectAllAlive would notice if this space had changed.
        GpiSetColor(hps, CLR_BLUE);
        BITMAPINFOHEADER2 header{};
        // A cbFix of 16 covers just the fields set here: 4 bytes each for cbFix, cx and cy, and 2
        // each for cPlanes and cBitCount.
        header.cbFix = 16, header.cx = 2, header.cy = 2, header.cPlanes = 1, header.cBitCount = 24;
        bitmap = GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
        pointer = WinLoadPointer(HWND_DESKTOP, 0, kResources);
        accel = WinLoadAccelTable(hab, 0, kResources);
        // Begun after child exists and not advanced until expectAllAlive, which relies on it still
        // standing before child.
        henum = WinBeginEnumWindows(window);
        released = WinGetPS(window);
        WinReleasePS(released);
        // If one of these were 0, the refusal tests would pass a null handle and prove nothing
        // about live objects of other kinds. The destroyed window and the released space are left
        // out, as they are meant to be dead.
        for (LHANDLE live : {window, child, hps, bitmap, pointer, accel, henum})
            ASSERT_NE(live, 0u);
    }

    void TearDown() override {
        // The objects end first, then the templates they were loaded from, and CoreTest comes last
        // because the calls before it still need its set-up.
        WinEndEnumWindows(henum);
        WinDestroyAccelTable(accel);
        WinDestroyPointer(pointer);
        GpiDeleteBitmap(bitmap);
        WinReleasePS(hps);
        core::ResourceRegistry::instance().remove<IconTemplate>(0, kResources);
        core::ResourceRegistry::instance().remove<AccelTableTemplate>(0, kResources);
        CoreTest::TearDown();
    }

    // Live objects of every kind but windows, and handles that name nothing.
    std::vector<Handle> notWindows() const {
        return {{"garbage", 0xDEAD1234}, {"destroyed window", destroyed}, {"anchor block", hab},
                {"queue", hmq},          {"presentation space", hps},     {"bitmap", bitmap},
                {"pointer", pointer},    {"accelerator table", accel},    {"enumeration", henum}};
    }

    // Handles that a drawing call must turn down. The released space is the closest to a valid
    // one: it was a presentation space until SetUp gave it back.
    std::vector<Handle> notPresentationSpaces() const {
        return {{"garbage", 0xDEAD1234}, {"released space", released}, {"window", window},
                {"anchor block", hab},   {"bitmap", bitmap},           {"pointer", pointer}};
    }

    // True when every live object still answers as itself.
    void expectAllAlive() {
        EXPECT_TRUE(WinIsWindow(hab, window));
        EXPECT_TRUE(WinIsWindow(hab, child));
        // The window test tries to write WS_DISABLED as a style through wrong handles. This shows
        // that none of those writes landed on the desktop.
        EXPECT_EQ(WinQueryWindowULong(HWND_DESKTOP, QWL_STYLE) & WS_DISABLED, 0u);
        // Answers for two things at once: the space still exists, and no drawing call changed its
        // colour.
        EXPECT_EQ(GpiQueryColor(hps), CLR_BLUE);
        BITMAPINFOHEADER parameters;
        EXPECT_TRUE(GpiQueryBitmapParameters(bitmap, &parameters));
        // This step moves the enumeration on past the only child, so expectAllAlive can pass just
        // once in a test.
        EXPECT_EQ(WinGetNextWindow(henum), child) << "the enumeration is where it was";
    }

    HWND window = 0, child = 0, destroyed = 0;
    HPS hps = 0, released = 0;
    HBITMAP bitmap = 0;
    HPOINTER pointer = 0;
    HACCEL accel = 0;
    HENUM henum = 0;
};

TEST_F(RefusedHandlesTest, WindowCallsRefuseEverythingButALiveWindow) {
    // Storage shared by the calls below. The lambdas capture it by reference, which holds because
    // they all run before the test returns.
    RECTL rect{0, 0, 4, 4};
    SWP swp;
    POINTL point{1, 1};
    char text[8];
    QMSG qmsg{};
    // Each entry puts the wrong handle where a window belongs. Names ending in "to" or "in" mark
    // the less obvious places: the new parent, the new owner, or the parent of a window being
    // created. The other window in those calls is the live child, so the wrong handle is the one
    // thing to refuse.
    const std::vector<Call> calls = {
        {"WinSetWindowULong",
         [](LHANDLE h) { return !WinSetWindowULong(h, QWL_STYLE, WS_DISABLED); }},
        {"WinQueryWindowULong", [](LHANDLE h) { return WinQueryWindowULong(h, QWL_STYLE) == 0; }},
        {"WinSetWindowUShort", [](LHANDLE h) { return !WinSetWindowUShort(h, QWS_ID, 9); }},
        {"WinSetWindowPtr", [](LHANDLE h) { return !WinSetWindowPtr(h, QWL_USER, nullptr); }},
        {"WinSetWindowText", [](LHANDLE h) { return !WinSetWindowText(h, "x"); }},
        {"WinQueryWindowText",
         [&](LHANDLE h) { return WinQueryWindowText(h, sizeof text, text) == 0; }},
        {"WinQueryClassName",
         [&](LHANDLE h) { return WinQueryClassName(h, sizeof text, text) == 0; }},
        {"WinShowWindow", [](LHANDLE h) { return !WinShowWindow(h, FALSE); }},
        {"WinEnableWindow", [](LHANDLE h) { return !WinEnableWindow(h, FALSE); }},
        {"WinIsWindowVisible", [](LHANDLE h) { return !WinIsWindowVisible(h); }},
        {"WinSetWindowPos",
         [](LHANDLE h) { return !WinSetWindowPos(h, HWND_TOP, 1, 1, 3, 3, SWP_MOVE | SWP_SIZE); }},
        {"WinQueryWindowPos", [&](LHANDLE h) { return !WinQueryWindowPos(h, &swp); }},
        {"WinQueryWindowRect", [&](LHANDLE h) { return !WinQueryWindowRect(h, &rect); }},
        {"WinMapWindowPoints",
         [&](LHANDLE h) { return !WinMapWindowPoints(h, HWND_DESKTOP, &point, 1); }},
        {"WinWindowFromPoint", [&](LHANDLE h) { return WinWindowFromPoint(h, &point, TRUE) == 0; }},
        {"WinQueryWindow", [](LHANDLE h) { return WinQueryWindow(h, QW_PARENT) == 0; }},
        {"WinWindowFromID", [](LHANDLE h) { return WinWindowFromID(h, 0) == 0; }},
        {"WinIsChild", [](LHANDLE h) { return !WinIsChild(h, HWND_DESKTOP); }},
        {"WinSetParent", [](LHANDLE h) { return !WinSetParent(h, HWND_DESKTOP, FALSE); }},
        {"WinSetParent to", [&](LHANDLE h) { return !WinSetParent(child, h, FALSE); }},
        {"WinSetOwner", [](LHANDLE h) { return !WinSetOwner(h, 0); }},
        {"WinSetOwner to", [&](LHANDLE h) { return !WinSetOwner(child, h); }},
        {"WinCreateWindow in",
         [](LHANDLE h) {
             // The class name is a valid one, so a result of 0 has to come from the parent handle.
             return WinCreateWindow(h, kPlainClass, "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr,
                                    nullptr) == 0;
         }},
        {"WinDestroyWindow", [](LHANDLE h) { return !WinDestroyWindow(h); }},
        {"WinBeginEnumWindows", [](LHANDLE h) { return WinBeginEnumWindows(h) == 0; }},
        {"WinSendMsg",
         [](LHANDLE h) { return WinSendMsg(h, WM_USER, nullptr, nullptr) == nullptr; }},
        {"WinPostMsg", [](LHANDLE h) { return !WinPostMsg(h, WM_USER, nullptr, nullptr); }},
        {"WinSetFocus", [](LHANDLE h) { return !WinSetFocus(HWND_DESKTOP, h); }},
        {"WinSetActiveWindow", [](LHANDLE h) { return !WinSetActiveWindow(HWND_DESKTOP, h); }},
        {"WinSetCapture", [](LHANDLE h) { return !WinSetCapture(HWND_DESKTOP, h); }},
        {"WinInvalidateRect", [](LHANDLE h) { return !WinInvalidateRect(h, nullptr, FALSE); }},
        {"WinValidateRect", [](LHANDLE h) { return !WinValidateRect(h, nullptr, FALSE); }},
        {"WinQueryUpdateRect", [&](LHANDLE h) { return !WinQueryUpdateRect(h, &rect); }},
        {"WinUpdateWindow", [](LHANDLE h) { return !WinUpdateWindow(h); }},
        {"WinEnableWindowUpdate", [](LHANDLE h) { return !WinEnableWindowUpdate(h, FALSE); }},
        {"WinGetPS", [](LHANDLE h) { return WinGetPS(h) == 0; }},
        {"WinBeginPaint", [&](LHANDLE h) { return WinBeginPaint(h, 0, &rect) == 0; }},
        {"WinStartTimer", [&](LHANDLE h) { return WinStartTimer(hab, h, 1, 1000) == 0; }},
        {"WinStopTimer", [&](LHANDLE h) { return !WinStopTimer(hab, h, 1); }},
        {"WinQueryAnchorBlock", [](LHANDLE h) { return WinQueryAnchorBlock(h) == 0; }},
        {"WinSetPresParam",
         [](LHANDLE h) {
             // The size of 4 counts the three letters and the closing zero.
             return !WinSetPresParam(h, PP_FOREGROUNDCOLOR, 4, const_cast<char*>("abc"));
         }},
        {"WinSetAccelTable", [&](LHANDLE h) { return !WinSetAccelTable(hab, 0, h); }},
        {"WinTranslateAccel", [&](LHANDLE h) { return !WinTranslateAccel(hab, h, accel, &qmsg); }},
        {"WinCalcFrameRect", [&](LHANDLE h) { return !WinCalcFrameRect(h, &rect, TRUE); }},
    };
    // Runs every call against every wrong handle, so a call that merely rejects garbage but
    // accepts, say, a bitmap is caught and named.
    for (const Handle& handle : notWindows()) {
        for (const Call& call : calls) {
            // Reading the last error also resets it, so the code checked after the call cannot be
            // left over from an earlier one.
            WinGetLastError(hab);
            EXPECT_TRUE(call.refuses(handle.value)) << call.name << " took a " << handle.what;
            // The failure answer alone is not enough. WinIsWindowVisible also says FALSE for a
            // hidden window, and WinWindowFromID says 0 when no child has the id, so the error
            // code shows that the handle was the reason.
            EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_HWND)
                << call.name << " given a " << handle.what;
        }
    }
    expectAllAlive();
}

TEST_F(RefusedHandlesTest, DrawingCallsRefuseEverythingButALivePresentationSpace) {
    RECTL rect{0, 0, 4, 4};
    // Here the wrong handle stands in for the presentation space, while the window, the pointer
    // and the rectangle passed with it are live and usable. Only the refusal is checked, not the
    // error code.
    const std::vector<Call> calls = {
        {"GpiSetColor", [](LHANDLE h) { return !GpiSetColor(h, CLR_RED); }},
        {"WinFillRect", [&](LHANDLE h) { return !WinFillRect(h, &rect, CLR_RED); }},
        {"WinDrawText",
         [&](LHANDLE h) {
             // The count of 2 matches the text "ab", so the length gives no cause for failure.
             return WinDrawText(h, 2, "ab", &rect, CLR_RED, CLR_WHITE, DT_LEFT) == 0;
         }},
        {"WinDrawPointer", [&](LHANDLE h) { return !WinDrawPointer(h, 0, 0, pointer, DP_NORMAL); }},
        {"WinBeginPaint", [&](LHANDLE h) { return WinBeginPaint(window, h, &rect) == 0; }},
        {"WinEndPaint", [](LHANDLE h) { return !WinEndPaint(h); }},
        {"WinReleasePS", [](LHANDLE h) { return !WinReleasePS(h); }},
    };
    for (const Handle& handle : notPresentationSpaces()) {
        for (const Call& call : calls)
            EXPECT_TRUE(call.refuses(handle.value)) << call.name << " took a " << handle.what;
    }
    expectAllAlive();
}

// Every call that ends an object refuses a live object of any other kind.
TEST_F(RefusedHandlesTest, DestroyingCallsRefuseLiveObjectsOfOtherKinds) {
    // The order matters: the loops below pair this list with the list of owned objects by index.
    // An entry added to one needs its partner at the same place in the other, or a destroyer would
    // be given its own kind and really end it.
    const std::vector<Call> destroyers = {
        {"WinDestroyWindow", [](LHANDLE h) { return !WinDestroyWindow(h); }},
        {"WinReleasePS", [](LHANDLE h) { return !WinReleasePS(h); }},
        {"GpiDeleteBitmap", [](LHANDLE h) { return !GpiDeleteBitmap(h); }},
        {"WinDestroyPointer", [](LHANDLE h) { return !WinDestroyPointer(h); }},
        {"WinDestroyAccelTable", [](LHANDLE h) { return !WinDestroyAccelTable(h); }},
        {"WinEndEnumWindows", [](LHANDLE h) { return !WinEndEnumWindows(h); }},
        {"WinDestroyMsgQueue", [](LHANDLE h) { return !WinDestroyMsgQueue(h); }},
        {"WinTerminate", [](LHANDLE h) { return !WinTerminate(h); }},
    };
    // The live object each destroyer owns sits at the same position in this list.
    const std::vector<Handle> owned = {
        {"window", child},    {"presentation space", hps},  {"bitmap", bitmap},
        {"pointer", pointer}, {"accelerator table", accel}, {"enumeration", henum},
        {"queue", hmq},       {"anchor block", hab}};
    for (size_t d = 0; d < destroyers.size(); ++d) {
        for (size_t h = 0; h < owned.size(); ++h) {
            // Skips the object the destroyer is meant for. With 8 entries in each list, 64 pairs
            // less the 8 matching ones leave 56 refusals to check; index 2, for example, leaves
            // out GpiDeleteBitmap on the bitmap.
            if (h == d) continue;
            EXPECT_TRUE(destroyers[d].refuses(owned[h].value))
                << destroyers[d].name << " took a " << owned[h].what;
        }
    }
    expectAllAlive();
    // Neither the pointer nor the accelerator table is looked at by expectAllAlive, so ending them
    // successfully here is the proof that they survived.
    EXPECT_TRUE(WinDestroyPointer(pointer)) << "the pointer itself is still there to destroy";
    EXPECT_TRUE(WinDestroyAccelTable(accel));
    // Cleared so that TearDown does not hand over handles that have already been ended.
    pointer = accel = 0;
    EXPECT_TRUE(WinIsWindow(hab, window));
    // The window still names the fixture's queue, so WinDestroyMsgQueue did not take the queue
    // away from it through another handle.
    EXPECT_EQ(WinQueryWindowULong(window, QWL_HMQ), hmq);
}

}  // namespace
}  // namespace pm::testing
