// Records every call of a window procedure and compares what arrived with an expected sequence,
// printing the actual sequence when they differ.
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
};

// One line of an expected sequence. By default only window and message are compared; the flags
// ask for more.
struct Expected {
    enum Flags : unsigned { Sent = 1, Posted = 2, Param1 = 4, Param2 = 8 };
    HWND hwnd;
    ULONG msg;
    unsigned flags = 0;
    MPARAM mp1 = nullptr;
    MPARAM mp2 = nullptr;
};

class MessageSpy {
public:
    MessageSpy();
    ~MessageSpy();
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    // Only these windows are recorded; none given: every window.
    void watch(HWND hwnd);
    // These messages are never recorded.
    void ignore(ULONG msg);
    void clear();
    std::vector<SpiedMessage> messages() const;
    size_t count(HWND hwnd, ULONG msg) const;

    ::testing::AssertionResult matches(const std::vector<Expected>& expected) const;

private:
    void record(const core::DeliveredMessage& message);

    mutable std::mutex mutex_;
    std::set<HWND> watched_;
    std::set<ULONG> ignored_;
    std::vector<SpiedMessage> messages_;
};

std::string messageName(ULONG msg);

}  // namespace pm::testing
