// Records every call of a window procedure and compares what arrived with an expected sequence,
// printing the actual sequence when they differ. Sequences that several tests expect are named
// tables shared between them.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "pm/core/Observers.h"
#include "pm/pmwin.h"

namespace pm::testing {

struct SpiedMessage {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    core::Delivery how;
    int depth;
    bool sentByDefaultProcedure;
};

// One line of an expected sequence. By default only window and message are compared; the flags
// and a depth ask for more. A window of 0 stands for any window the spy records, so that a table
// can be written once for windows that each test makes anew.
struct Expected {
    enum Flags : unsigned {
        Sent = 1,
        Posted = 2,
        Param1 = 4,
        Param2 = 8,
        DefProc = 16,   // sent from inside default processing
        Optional = 32,  // may be missing; the rest of the sequence must still match
    };
    HWND hwnd;
    ULONG msg;
    unsigned flags = 0;
    MPARAM mp1 = nullptr;
    MPARAM mp2 = nullptr;
    int depth = 0;  // nesting of window procedures on the receiving thread; 0: any
};

using Sequence = std::vector<Expected>;

// The lines of the first sequence, then those of the second: named sequences combine into longer.
Sequence operator+(Sequence first, const Sequence& second);

class MessageSpy : public core::Observer {
  public:
    MessageSpy();
    ~MessageSpy() override;
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    // Only these windows are recorded; none given: every window.
    void watch(HWND hwnd);
    // Only these messages are recorded; none given: every message not ignored.
    void watchMessage(ULONG msg);
    // These messages are never recorded.
    void ignore(ULONG msg);
    void clear();
    std::vector<SpiedMessage> messages() const;
    size_t count(HWND hwnd, ULONG msg) const;

    ::testing::AssertionResult matches(const Sequence& expected) const;

    void delivering(const core::DeliveredMessage& message) override;

  private:
    mutable std::mutex mutex_;
    std::set<HWND> watched_;
    std::set<ULONG> watchedMessages_;
    std::set<ULONG> ignored_;
    std::vector<SpiedMessage> messages_;
};

}  // namespace pm::testing
