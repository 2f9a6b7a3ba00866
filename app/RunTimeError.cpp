#include "app/RunTimeError.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <new>

#include "framework/BoundedText.h"

namespace {

struct Record {
    int number = 0;
    const void* address = nullptr;
    long thread = 0;
    char detail[160] = {};
};

Record recorded;
std::atomic<bool> isPending{false};
std::atomic<bool> isClaimed{false};

}  // namespace

void RunTimeError::record(int number, const void* address, PCSZ detail) {
    // Two threads failing at once: the first one's error is the one reported.
    if (isClaimed.exchange(true)) return;
    recorded.number = number;
    recorded.address = address;
    recorded.thread = static_cast<long>(gettid());
    copyBounded(recorded.detail, detail);
    isPending.store(true);
}

void RunTimeError::raise(int number, const void* address, PCSZ detail) {
    record(number, address, detail);
    std::terminate();
}

void RunTimeError::recordTermination(const void* address) {
    std::exception_ptr current = std::current_exception();
    if (!current) {
        record(unhandledException, address, "the program was terminated");
        return;
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
        record(heapOverflow, address, "out of memory");
    } catch (const std::exception& exception) {
        record(unhandledException, address, exception.what());
    } catch (...) {
        record(unhandledException, address, "unknown exception");
    }
}

bool RunTimeError::pending() {
    return isPending.load();
}

int RunTimeError::number() {
    return pending() ? recorded.number : 0;
}

LONG RunTimeError::describe(std::span<char> buffer) {
    if (buffer.empty()) return 0;
    int length =
        std::snprintf(buffer.data(), buffer.size(), "Run-time error %d at %p in thread %ld: %s",
                      recorded.number, recorded.address, recorded.thread, recorded.detail);
    if (length < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<LONG>(std::min<std::size_t>(std::size_t(length), buffer.size() - 1));
}

void RunTimeError::clear() {
    isPending.store(false);
    recorded = Record{};
}

// The C++ run-time calls this when an abstract operation is called (from a constructor or a
// destructor, the only places where that can happen); taking it over turns the call into the
// framework's run-time error 211.
extern "C" [[noreturn]] void __cxa_pure_virtual() {
    RunTimeError::raise(RunTimeError::abstractCall, __builtin_return_address(0),
                        "abstract operation called");
}
