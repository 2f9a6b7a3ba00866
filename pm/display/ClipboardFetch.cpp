/*
 * Holds the outcome of one clipboard fetch behind a mutex. The state leaves Waiting once, through
 * finish() or giveUp(), and whichever comes first decides; the later one changes nothing. Each
 * side can leave a function by which the other wakes it.
 */
#include "pm/display/ClipboardFetch.h"

namespace pm::display {

void ClipboardFetch::succeed(std::string utf8) {
    finish(State::Succeeded, std::move(utf8), {});
}

void ClipboardFetch::fail(std::string failure) {
    finish(State::Failed, {}, std::move(failure));
}

void ClipboardFetch::finish(State state, std::string utf8, std::string failure) {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Waiting) return;
        state_ = state;
        text_ = std::move(utf8);
        failure_ = std::move(failure);
        wakeFetcher_ = nullptr;
        // Runs with the mutex held, which is not recursive, so the function must not call back
        // into this object.
        if (wakeWaiter_) wakeWaiter_();
        wakeWaiter_ = nullptr;
    }
    finished_.notify_all();
}

bool ClipboardFetch::givenUp() const {
    std::lock_guard lock(mutex_);
    return state_ == State::GivenUp;
}

// After the fetch has ended the function is dropped uncalled, so a fetcher that registers late
// learns of a surrender only from givenUp().
void ClipboardFetch::whenGivenUp(std::function<void()> wakeFetcher) {
    std::lock_guard lock(mutex_);
    if (state_ == State::Waiting) wakeFetcher_ = std::move(wakeFetcher);
}

bool ClipboardFetch::finished() const {
    std::lock_guard lock(mutex_);
    return state_ != State::Waiting;
}

void ClipboardFetch::whenFinished(std::function<void()> wakeWaiter) {
    std::lock_guard lock(mutex_);
    if (state_ == State::Waiting) {
        // An empty function replaces the stored one, and the lock makes this wait for a call
        // already under way.
        wakeWaiter_ = std::move(wakeWaiter);
    } else if (wakeWaiter) {
        wakeWaiter();
    }
}

bool ClipboardFetch::waitFor(std::chrono::milliseconds patience) const {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, patience, [this] { return state_ != State::Waiting; });
}

void ClipboardFetch::giveUp() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Waiting) return;
    state_ = State::GivenUp;
    if (wakeFetcher_) wakeFetcher_();
    wakeFetcher_ = nullptr;
}

std::optional<std::string> ClipboardFetch::takeText(std::string& failure) {
    std::lock_guard lock(mutex_);
    failure = state_ == State::Failed ? failure_ : std::string();
    if (state_ != State::Succeeded) return std::nullopt;
    // Moves the text out, so it is there to be taken only once.
    return std::move(text_);
}

}  // namespace pm::display
