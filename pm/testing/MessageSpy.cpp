/*
 * Observes window procedure calls and checks them against an expected sequence. Each delivery
 * passes the filters in delivering and is appended to messages_; matches compares a copy of that
 * list with the table and prints both when they differ. Filters act at the moment of recording, so
 * they must be set before the messages of interest arrive. One mutex guards the filters and the
 * list.
 */
#include "pm/testing/MessageSpy.h"

#include <iomanip>
#include <sstream>

#include "pm/core/MessageNames.h"

namespace pm::testing {

namespace {

std::string hex(ULONG value) {
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

// Indents two spaces per level below the first, so depth 3 gets four spaces; the max keeps a depth
// of 0 from giving a negative count.
std::string describe(const SpiedMessage& m) {
    std::string how = m.how == core::Delivery::Posted ? "posted" : "sent";
    if (m.sentByDefaultProcedure) how += " by defproc";
    return std::string(size_t(2 * std::max(m.depth - 1, 0)), ' ') + std::to_string(m.depth) + ' ' +
           hex(m.hwnd) + ' ' + core::messageName(m.msg) + ' ' + how +
           " mp1=" + hex(LONGFROMMP(m.mp1)) + " mp2=" + hex(LONGFROMMP(m.mp2));
}

// Prints just what the line demands, with "*" for any depth and "any" for any window, so a report
// shows which details were compared.
std::string describe(const Expected& e) {
    std::string text = (e.depth ? std::to_string(e.depth) : std::string("*")) + ' ' +
                       (e.hwnd ? hex(e.hwnd) : std::string("any")) + ' ' + core::messageName(e.msg);
    if (e.flags & Expected::Sent) text += " sent";
    if (e.flags & Expected::Posted) text += " posted";
    if (e.flags & Expected::DefProc) text += " by defproc";
    if (e.flags & Expected::Param1) text += " mp1=" + hex(LONGFROMMP(e.mp1));
    if (e.flags & Expected::Param2) text += " mp2=" + hex(LONGFROMMP(e.mp2));
    if (e.flags & Expected::Optional) text += " (optional)";
    return text;
}

// Each flag adds a condition, so a line with both Sent and Posted matches nothing. Parameters are
// compared in the LONGFROMMP form that describe prints.
bool lineMatches(const Expected& e, const SpiedMessage& m) {
    if ((e.hwnd && e.hwnd != m.hwnd) || e.msg != m.msg) return false;
    if ((e.flags & Expected::Sent) && m.how != core::Delivery::Sent) return false;
    if ((e.flags & Expected::Posted) && m.how != core::Delivery::Posted) return false;
    if ((e.flags & Expected::DefProc) && !m.sentByDefaultProcedure) return false;
    if ((e.flags & Expected::Param1) && LONGFROMMP(e.mp1) != LONGFROMMP(m.mp1)) return false;
    if ((e.flags & Expected::Param2) && LONGFROMMP(e.mp2) != LONGFROMMP(m.mp2)) return false;
    if (e.depth && e.depth != m.depth) return false;
    return true;
}

// Whether the actual messages match the expected lines, leaving out optional lines where that
// makes them match. Tried from the ends backwards, each pair of positions once.
bool sequenceMatches(const Sequence& expected, const std::vector<SpiedMessage>& actual) {
    // The extra row and column stand for "no lines left" and "no messages left".
    size_t rows = expected.size() + 1, columns = actual.size() + 1;
    // fits[i * columns + j]: expected from line i on matches actual from message j on.
    std::vector<char> fits(rows * columns, 0);
    fits[rows * columns - 1] = 1;
    for (size_t i = expected.size() + 1; i-- > 0;) {
        for (size_t j = actual.size() + 1; j-- > 0;) {
            // With no lines left, the match holds just when no messages are left either, so
            // surplus messages at the end fail.
            if (i == expected.size()) {
                fits[i * columns + j] = j == actual.size();
                continue;
            }
            // For lines A, B (optional), C and messages A, C: C takes message 1, B is skipped at
            // message 1, and A takes message 0, which makes fits[0] true.
            bool skip = (expected[i].flags & Expected::Optional) && fits[(i + 1) * columns + j];
            // The bound on j comes first: it guards actual[j] and keeps j + 1 inside the row.
            bool take = j < actual.size() && lineMatches(expected[i], actual[j]) &&
                        fits[(i + 1) * columns + j + 1];
            fits[i * columns + j] = skip || take;
        }
    }
    return fits[0];
}

}  // namespace

// The first table is taken by value, so a shared named table stays unchanged and adding a table to
// itself works.
Sequence operator+(Sequence first, const Sequence& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

MessageSpy::MessageSpy() {
    core::addObserver(this);
}

MessageSpy::~MessageSpy() {
    core::removeObserver(this);
}

void MessageSpy::watch(HWND hwnd) {
    std::lock_guard lock(mutex_);
    watched_.insert(hwnd);
}

void MessageSpy::watchMessage(ULONG msg) {
    std::lock_guard lock(mutex_);
    watchedMessages_.insert(msg);
}

void MessageSpy::ignore(ULONG msg) {
    std::lock_guard lock(mutex_);
    ignored_.insert(msg);
}

// Drops the recorded messages but keeps the filters.
void MessageSpy::clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

std::vector<SpiedMessage> MessageSpy::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

// Counts recorded messages, so one that the filters dropped is not included.
size_t MessageSpy::count(HWND hwnd, ULONG msg) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const SpiedMessage& m : messages_) n += m.hwnd == hwnd && m.msg == msg;
    return n;
}

void MessageSpy::delivering(const core::DeliveredMessage& m) {
    std::lock_guard lock(mutex_);
    // Ignoring wins over watching. With both watch sets filled, a message must be in both to be
    // recorded.
    if (ignored_.count(m.msg)) return;
    if (!watchedMessages_.empty() && !watchedMessages_.count(m.msg)) return;
    if (!watched_.empty() && !watched_.count(m.hwnd)) return;
    messages_.push_back({m.hwnd, m.msg, m.mp1, m.mp2, m.how, m.depth, m.sentByDefaultProcedure});
}

::testing::AssertionResult MessageSpy::matches(const Sequence& expected) const {
    // messages() locks the mutex itself, so it must not be held here. The copy makes the verdict
    // and the report describe the same messages.
    std::vector<SpiedMessage> actual = messages();
    if (sequenceMatches(expected, actual)) return ::testing::AssertionSuccess();
    std::ostringstream report;
    report << "message sequences differ\nexpected:\n";
    for (const Expected& e : expected) report << "  " << describe(e) << '\n';
    report << "actual:\n";
    for (const SpiedMessage& m : actual) report << "  " << describe(m) << '\n';
    return ::testing::AssertionFailure() << report.str();
}

}  // namespace pm::testing
