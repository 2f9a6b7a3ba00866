// One paste of the system clipboard's text, shared by the thread that waits for it and the one
// that fetches it. Either may let go first: the waiter when the user gives up, the fetcher when
// the text came or its owner failed. Another program may take its time to deliver, so the waiter
// is never made to block for it; it asks whether the fetch has finished whenever it is woken.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace pm::display {

class ClipboardFetch {
  public:
    static constexpr const char* ownerSilent =
        "The program that holds the clipboard did not answer.";
    static constexpr const char* tooLarge =
        "The text on the clipboard is larger than the program can take.";

    ClipboardFetch() = default;
    ClipboardFetch(const ClipboardFetch&) = delete;
    ClipboardFetch& operator=(const ClipboardFetch&) = delete;

    // ---- The fetcher's side: each ends the fetch unless it has already ended.
    void succeed(std::string utf8);
    void fail(std::string failure);
    // Whether nobody waits for the text any longer, so that the transfer can stop.
    bool givenUp() const;
    // Called once, from giveUp(), so that a fetcher asleep in its own wait learns of it. It runs
    // under the fetch's lock, so a fetcher that ends the fetch before it goes away is never
    // called afterwards.
    void whenGivenUp(std::function<void()> wakeFetcher);

    // ---- The waiter's side.
    bool finished() const;
    // Called once when the fetch finishes (at once when it has), under the fetch's lock, so that
    // a waiter asleep in its own wait learns of it; an empty function ends this before the
    // waiter goes away.
    void whenFinished(std::function<void()> wakeWaiter);
    // Blocks until the fetch has finished or the time is up; true when it has finished.
    bool waitFor(std::chrono::milliseconds patience) const;
    // The waiter no longer wants the text; a fetch that already finished keeps its outcome.
    void giveUp();
    // The text once the fetch has succeeded; none otherwise, with the reason in `failure` ("" when
    // the waiter gave up or the fetch has not finished).
    std::optional<std::string> takeText(std::string& failure);

  private:
    enum class State { Waiting, Succeeded, Failed, GivenUp };

    void finish(State state, std::string utf8, std::string failure);

    mutable std::mutex mutex_;
    mutable std::condition_variable finished_;
    State state_ = State::Waiting;
    std::string text_;
    std::string failure_;
    std::function<void()> wakeFetcher_;
    std::function<void()> wakeWaiter_;
};

}  // namespace pm::display
