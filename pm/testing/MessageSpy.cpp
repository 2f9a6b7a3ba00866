#include "pm/testing/MessageSpy.h"

#include <iomanip>
#include <map>
#include <sstream>

namespace pm::testing {

namespace {

const std::map<ULONG, const char*>& names() {
    static const std::map<ULONG, const char*> table = {
#define NAME(m) {m, #m}
        NAME(WM_CREATE), NAME(WM_DESTROY), NAME(WM_ENABLE), NAME(WM_SHOW), NAME(WM_MOVE),
        NAME(WM_SIZE), NAME(WM_ADJUSTWINDOWPOS), NAME(WM_SETWINDOWPARAMS),
        NAME(WM_QUERYWINDOWPARAMS), NAME(WM_HITTEST), NAME(WM_ACTIVATE), NAME(WM_SETFOCUS),
        NAME(WM_COMMAND), NAME(WM_SYSCOMMAND), NAME(WM_HELP), NAME(WM_PAINT), NAME(WM_TIMER),
        NAME(WM_CLOSE), NAME(WM_QUIT), NAME(WM_CONTROL), NAME(WM_VSCROLL), NAME(WM_HSCROLL),
        NAME(WM_INITMENU), NAME(WM_MENUSELECT), NAME(WM_MENUEND), NAME(WM_DRAWITEM),
        NAME(WM_MEASUREITEM), NAME(WM_INITDLG), NAME(WM_SAVEAPPLICATION), NAME(WM_FORMATFRAME),
        NAME(WM_UPDATEFRAME), NAME(WM_FOCUSCHANGE), NAME(WM_MINMAXFRAME),
        NAME(WM_TRANSLATEACCEL), NAME(WM_QUERYTRACKINFO), NAME(WM_CALCFRAMERECT),
        NAME(WM_ADJUSTFRAMEPOS), NAME(WM_QUERYFRAMECTLCOUNT), NAME(WM_MOUSEMOVE),
        NAME(WM_BUTTON1DOWN), NAME(WM_BUTTON1UP), NAME(WM_BUTTON1DBLCLK), NAME(WM_BUTTON2DOWN),
        NAME(WM_BUTTON2UP), NAME(WM_BUTTON2DBLCLK), NAME(WM_BUTTON3DOWN), NAME(WM_BUTTON3UP),
        NAME(WM_BUTTON3DBLCLK), NAME(WM_CHAR), NAME(WM_CHORD), NAME(WM_BUTTON1MOTIONSTART),
        NAME(WM_BUTTON1MOTIONEND), NAME(WM_BUTTON1CLICK), NAME(WM_BUTTON2MOTIONSTART),
        NAME(WM_BUTTON2MOTIONEND), NAME(WM_BUTTON2CLICK), NAME(WM_BUTTON3MOTIONSTART),
        NAME(WM_BUTTON3MOTIONEND), NAME(WM_BUTTON3CLICK), NAME(WM_MOUSEENTER),
        NAME(WM_MOUSELEAVE), NAME(WM_CONTEXTMENU), NAME(WM_BEGINSELECT), NAME(WM_ENDSELECT),
#undef NAME
    };
    return table;
}

std::string describe(HWND hwnd, ULONG msg, core::Delivery how, MPARAM mp1, MPARAM mp2) {
    std::ostringstream out;
    out << std::hex << "0x" << hwnd << ' ' << messageName(msg) << ' '
        << (how == core::Delivery::Sent ? "sent" : "posted") << " mp1=0x" << LONGFROMMP(mp1)
        << " mp2=0x" << LONGFROMMP(mp2);
    return out.str();
}

bool lineMatches(const Expected& e, const SpiedMessage& m) {
    if (e.hwnd != m.hwnd || e.msg != m.msg) return false;
    if ((e.flags & Expected::Sent) && m.how != core::Delivery::Sent) return false;
    if ((e.flags & Expected::Posted) && m.how != core::Delivery::Posted) return false;
    if ((e.flags & Expected::Param1) && LONGFROMMP(e.mp1) != LONGFROMMP(m.mp1)) return false;
    if ((e.flags & Expected::Param2) && LONGFROMMP(e.mp2) != LONGFROMMP(m.mp2)) return false;
    return true;
}

}  // namespace

std::string messageName(ULONG msg) {
    auto it = names().find(msg);
    if (it != names().end()) return it->second;
    std::ostringstream out;
    out << "0x" << std::hex << std::setw(4) << std::setfill('0') << msg;
    return out.str();
}

MessageSpy::MessageSpy() {
    core::setMessageObserver([this](const core::DeliveredMessage& m) { record(m); });
}

MessageSpy::~MessageSpy() { core::setMessageObserver(nullptr); }

void MessageSpy::watch(HWND hwnd) {
    std::lock_guard lock(mutex_);
    watched_.insert(hwnd);
}

void MessageSpy::ignore(ULONG msg) {
    std::lock_guard lock(mutex_);
    ignored_.insert(msg);
}

void MessageSpy::clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

std::vector<SpiedMessage> MessageSpy::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

size_t MessageSpy::count(HWND hwnd, ULONG msg) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const SpiedMessage& m : messages_) n += m.hwnd == hwnd && m.msg == msg;
    return n;
}

void MessageSpy::record(const core::DeliveredMessage& m) {
    std::lock_guard lock(mutex_);
    if (ignored_.count(m.msg)) return;
    if (!watched_.empty() && !watched_.count(m.hwnd)) return;
    messages_.push_back({m.hwnd, m.msg, m.mp1, m.mp2, m.how});
}

::testing::AssertionResult MessageSpy::matches(const std::vector<Expected>& expected) const {
    std::vector<SpiedMessage> actual = messages();
    size_t n = std::max(expected.size(), actual.size());
    size_t firstDifference = n;
    for (size_t i = 0; i < n && firstDifference == n; ++i) {
        if (i >= expected.size() || i >= actual.size() || !lineMatches(expected[i], actual[i])) {
            firstDifference = i;
        }
    }
    if (firstDifference == n) return ::testing::AssertionSuccess();
    std::ostringstream report;
    report << "message sequences differ at line " << firstDifference << "\nexpected:\n";
    for (const Expected& e : expected) {
        core::Delivery how = (e.flags & Expected::Posted) ? core::Delivery::Posted : core::Delivery::Sent;
        report << "  " << describe(e.hwnd, e.msg, how, e.mp1, e.mp2) << '\n';
    }
    report << "actual:\n";
    for (const SpiedMessage& m : actual) report << "  " << describe(m.hwnd, m.msg, m.how, m.mp1, m.mp2) << '\n';
    return ::testing::AssertionFailure() << report.str();
}

}  // namespace pm::testing
