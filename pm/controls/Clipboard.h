// The clipboard of the process. One anchor block at a time has it open; another that wants it
// waits until it is closed. Text goes straight to the display's clipboard (the system clipboard
// with SDL, an in-process one without a display), converted at that boundary, so that what one
// program copies another can paste. A text carries its length, so a NUL inside it survives.
//
// Another program may be slow to hand its text over. On the thread that owns the display the
// wait keeps the windows painting and can be given up with Esc (see core::BusyWait); a give-up
// is no failure. Texts larger than any editor holds are refused, however they come.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "pm/pmdef.h"

namespace pm::controls {

class Clipboard {
  public:
    static Clipboard& instance();

    bool open(HAB hab);
    bool close(HAB hab);
    bool empty(HAB hab);
    bool setText(HAB hab, std::string_view codePage850);
    // The text as code page 850 with CR LF line ends, valid (and followed by a NUL) until the
    // clipboard is closed; none when the clipboard holds no text, the caller has not opened it,
    // the text could not be had, or the user gave up waiting for it.
    std::optional<std::string_view> text(HAB hab);
    bool hasText() const;
    // Why the latest transfer to or from the system clipboard failed, for the user; "" when it
    // did not fail.
    std::string failure() const;

    // The open, empty, set and close sequence that copying in a control needs.
    static bool copy(HAB hab, std::string_view codePage850);
    // The open, query and close sequence of pasting; none when there is no text, the user gave
    // up or the clipboard could not be read (failure() tells which).
    static std::optional<std::string> paste(HAB hab);

  private:
    bool heldBy(HAB hab) const { return hab != 0 && holder_ == hab; }
    bool setSystemText(std::string utf8);
    static std::optional<std::string> fetchSystemText(std::string& failure);

    mutable std::mutex mutex_;
    std::condition_variable released_;
    HAB holder_ = 0;
    std::string queried_;
    std::string failure_;
};

}  // namespace pm::controls
