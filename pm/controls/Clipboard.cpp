#include "pm/controls/Clipboard.h"

#include <chrono>

#include "pm/controls/ClipboardText.h"
#include "pm/controls/MleDocument.h"
#include "pm/core/BusyWait.h"
#include "pm/display/DisplayBackend.h"

namespace pm::controls {

namespace {

// A holder that never closes must not hang every other thread for good.
constexpr auto kLongestWait = std::chrono::seconds(5);
// A thread without the display has nobody who could give up a slow paste: it waits this long.
constexpr auto kLongestPasteOffDisplay = std::chrono::seconds(10);
// No editor holds more characters, and every character takes at least one byte of UTF-8.
constexpr std::size_t kLargestText = controls::MleDocument::kMaxLength;

}  // namespace

Clipboard& Clipboard::instance() {
    static Clipboard clipboard;
    return clipboard;
}

bool Clipboard::open(HAB hab) {
    if (hab == 0) return false;
    std::unique_lock lock(mutex_);
    // Opening again succeeds at once and is not counted; a single close releases the clipboard.
    if (holder_ == hab) return true;
    // The wait gives up the mutex while it sleeps, so the holder can get into close.
    if (!released_.wait_for(lock, kLongestWait, [this] { return holder_ == 0; })) {
        failure_ = "Another part of the program kept the clipboard open.";
        return false;
    }
    holder_ = hab;
    failure_.clear();
    return true;
}

bool Clipboard::close(HAB hab) {
    {
        std::lock_guard lock(mutex_);
        if (!heldBy(hab)) return false;
        holder_ = 0;
        // Ends the life of the pointer that text() returned.
        queried_.clear();
        queried_.shrink_to_fit();
    }
    // Waking one waiter is enough, as only one can become the holder.
    released_.notify_one();
    return true;
}

bool Clipboard::empty(HAB hab) {
    std::lock_guard lock(mutex_);
    if (!heldBy(hab)) return false;
    return setSystemText(std::string());
}

bool Clipboard::setText(HAB hab, std::string_view codePage850) {
    std::lock_guard lock(mutex_);
    if (!heldBy(hab)) return false;
    return setSystemText(ClipboardText::toSystem(codePage850));
}

bool Clipboard::setSystemText(std::string utf8) {
    // The caller must already hold mutex_; locking it here again would deadlock.
    failure_.clear();
    return display::backend().setClipboardText(std::move(utf8), failure_);
}

std::optional<std::string_view> Clipboard::text(HAB hab) {
    {
        std::lock_guard lock(mutex_);
        if (!heldBy(hab)) return std::nullopt;
        failure_.clear();
    }
    // Unlocked meanwhile: the wait serves other threads' calls, which may ask for the failure.
    std::string failure;
    std::optional<std::string> system = fetchSystemText(failure);
    std::lock_guard lock(mutex_);
    failure_ = std::move(failure);
    if (!system || system->empty()) return std::nullopt;
    queried_ = ClipboardText::fromSystem(*system);
    return queried_;
}

std::optional<std::string> Clipboard::fetchSystemText(std::string& failure) {
    std::shared_ptr<display::ClipboardFetch> fetch =
        display::backend().fetchClipboardText(kLargestText);
    if (core::BusyWait::possible()) {
        fetch->whenFinished(core::BusyWait::waker());
        bool finished = core::BusyWait::until([&] { return fetch->finished(); });
        fetch->whenFinished(nullptr);
        // The user gave up, which is no failure; the transfer stops.
        if (!finished) fetch->giveUp();
    } else if (!fetch->waitFor(kLongestPasteOffDisplay)) {
        fetch->giveUp();
        failure = display::ClipboardFetch::ownerSilent;
        return std::nullopt;
    }
    return fetch->takeText(failure);
}

bool Clipboard::hasText() const {
    return display::backend().clipboardHasText();
}

std::string Clipboard::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

bool Clipboard::copy(HAB hab, std::string_view codePage850) {
    Clipboard& clipboard = instance();
    if (!clipboard.open(hab)) return false;
    bool copied = clipboard.empty(hab) && clipboard.setText(hab, codePage850);
    // Closing leaves failure_ alone, so the reason for a failed copy can still be asked for.
    clipboard.close(hab);
    return copied;
}

std::optional<std::string> Clipboard::paste(HAB hab) {
    Clipboard& clipboard = instance();
    if (!clipboard.open(hab)) return std::nullopt;
    std::optional<std::string> text;
    if (std::optional<std::string_view> data = clipboard.text(hab)) text = *data;
    clipboard.close(hab);
    return text;
}

}  // namespace pm::controls
