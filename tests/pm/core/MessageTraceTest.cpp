/*
 * Checks the text that a MessageTrace writes while windows exchange messages, take input and
 * repaint, and how tracing is switched on by name. The fixture registers a trace as a core
 * observer writing into a string stream, and the tests compare the lines split from that stream.
 * Windows are created and the queue is drained before tracing starts, so creation traffic stays
 * out of the expected lines. The last two tests use no fixture: one parses category lists, the
 * other runs a whole session in a child process.
 */
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "CoreFixture.h"
#include "pm/core/MessageTrace.h"

namespace pm::testing {
namespace {

using core::MessageTrace;

// The width applies only to the next value written, so it is set right before it; 0x61 becomes
// 0x00000061.
std::string hex(ULONG value) {
    std::ostringstream out;
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << value;
    return out.str();
}

// A trace of the chosen categories that writes into a string while the test runs.
class TraceTest : public CoreTest {
  protected:
    // The observer list gets a raw pointer while the fixture keeps ownership. Call this once per
    // test: a second call would replace the registered object, and TearDown removes only the
    // latest one.
    void startTrace(unsigned categories) {
        trace = std::make_unique<MessageTrace>(categories, output);
        core::addObserver(trace.get());
    }
    // The trace is unregistered while it still exists, and before the base class tears down, so
    // nothing that happens there reaches it.
    void TearDown() override {
        if (trace) core::removeObserver(trace.get());
        CoreTest::TearDown();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        std::istringstream in(output.str());
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }

    // Declared before the trace so that it is destroyed after it, since the trace writes into this
    // stream.
    std::ostringstream output;
    std::unique_ptr<MessageTrace> trace;
};

TEST_F(TraceTest, MessagesShowNestingResultAndWhoSentThem) {
    HWND parent = make(HWND_DESKTOP, 0, 0, 50, 50);
    HWND child = make(parent, 0, 0, 10, 10);
    on(parent, WM_CHAR,
       [](HWND, MPARAM, MPARAM) -> std::optional<MRESULT> { return MRFROMLONG(TRUE); });
    user->runUntilIdle();
    startTrace(MessageTrace::Messages);
    // The child leaves the key to default processing, which hands it to the parent.
    MPARAM key = MPFROMSH2CH(KC_CHAR, 1, 0);
    WinSendMsg(child, WM_CHAR, key, MPFROM2SHORT('a', 0));
    // A posted message is traced when the loop delivers it, not here, so its lines follow the
    // finished send and start again at depth 1.
    WinPostMsg(parent, WM_USER + 2, MPFROMLONG(7), nullptr);
    user->runUntilIdle();
    EXPECT_EQ(lines(),
              (std::vector<std::string>{
                  "msg 1> " + hex(child) + " WM_CHAR sent mp1=" + hex(LONGFROMMP(key)) +
                      " mp2=0x00000061",
                  "msg   2> " + hex(parent) +
                      " WM_CHAR sent by defproc mp1=" + hex(LONGFROMMP(key)) + " mp2=0x00000061",
                  "msg   2< " + hex(parent) + " WM_CHAR = 0x00000001",
                  "msg 1< " + hex(child) + " WM_CHAR = 0x00000001",
                  "msg 1> " + hex(parent) + " WM_USER+2 posted mp1=0x00000007 mp2=0x00000000",
                  "msg 1< " + hex(parent) + " WM_USER+2 = 0x00000000",
              }));
}

TEST_F(TraceTest, InputAndPaintShowWhatArrivedAndWhatWaitsForPainting) {
    HWND hwnd = make(HWND_DESKTOP, 100, 100, 50, 40);
    user->runUntilIdle();
    startTrace(MessageTrace::Input | MessageTrace::Paint);
    user->press(hwnd, 10, 20);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    user->runUntilIdle();
    std::vector<std::string> all = lines();
    auto has = [&](const std::string& line) {
        return std::find(all.begin(), all.end(), line) != all.end();
    };
    // Window coordinates count up from the bottom, the traced ones down from the top: 20 above a
    // window bottom at 100 is 120, and 768 - 1 - 120 gives 647.
    int screenY = 768 - 1 - (100 + 20);
    EXPECT_TRUE(has("input button 1 down at (110," + std::to_string(screenY) + ")"))
        << output.str();
    // The queued message keeps window coordinates, with y in the high half and x in the low:
    // 0x0014 is 20 and 0x000a is 10.
    EXPECT_TRUE(
        has("input   queued " + hex(hwnd) + " WM_BUTTON1DOWN mp1=0x0014000a mp2=0x00000000"))
        << output.str();
    EXPECT_TRUE(has("paint invalidate " + hex(hwnd) + " (0,0)-(50,40)")) << output.str();
    EXPECT_TRUE(has("paint begin " + hex(hwnd) + " (0,0)-(50,40)")) << output.str();
    for (const std::string& line : all)
        EXPECT_NE(line.rfind("msg ", 0), 0u) << "messages were not asked for";
}

TEST(TraceCategoriesTest, CommaSeparatedNamesChooseCategories) {
    struct Case {
        const char* names;
        unsigned categories;
        bool complains;
    };
    // Null and empty lists choose nothing, and empty items are skipped silently. An unknown name
    // is reported but does not discard the known ones beside it, and names are case-sensitive.
    const Case cases[] = {
        {nullptr, 0, false},
        {"", 0, false},
        {"msg", MessageTrace::Messages, false},
        {"paint,msg", MessageTrace::Paint | MessageTrace::Messages, false},
        {"input,,paint,", MessageTrace::Input | MessageTrace::Paint, false},
        {"msg,mouse", MessageTrace::Messages, true},
        {"MSG", 0, true},
    };
    for (const Case& c : cases) {
        std::ostringstream errors;
        EXPECT_EQ(MessageTrace::categoriesFrom(c.names, errors), c.categories)
            << (c.names ? c.names : "(none)");
        EXPECT_EQ(!errors.str().empty(), c.complains) << errors.str();
    }
}

// The trace is read from the environment once per process, so the check runs in a process of
// its own.
TEST(TraceEnvironmentTest, EnvironmentTurnsTheTraceOnForTheWholeRun) {
    // This style starts the test program afresh for the child, so no earlier test there has
    // already caused the environment to be read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("QUORVANE_TRACE", "msg,bogus", 1);
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            WinRegisterClass(hab, kPlainClass, scriptedProcedure, 0, 0);
            HWND hwnd = WinCreateWindow(HWND_DESKTOP, kPlainClass, "", 0, 0, 0, 10, 10, 0, HWND_TOP,
                                        0, nullptr, nullptr);
            WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(5), nullptr);
            WinDestroyWindow(hwnd);
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "'bogus' is not a trace category.*msg 1> 0x[0-9a-f]+ WM_CREATE sent.*"
        "msg 1> 0x[0-9a-f]+ WM_COMMAND sent mp1=0x00000005.*msg 1< 0x[0-9a-f]+ WM_COMMAND = "
        "0x00000000");
}

}  // namespace
}  // namespace pm::testing
