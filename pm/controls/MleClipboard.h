// The editor's side of the clipboard: text goes there with CR LF line ends, whatever form the
// editor's own breaks have, and comes back as the user's text, NUL bytes and all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pm/pmwin.h"
#include "pm/text/TextStore.h"

namespace pm::controls {

class MleClipboard {
  public:
    // Puts [from, to) of the text on the clipboard as CF_TEXT; false when the clipboard could
    // not be opened or took nothing.
    static bool put(HAB hab, const text::TextStore& store, int64_t from, int64_t to);
    // The clipboard's text; none when it holds no text, when the user gave up waiting for it, or
    // when it could not be read, which sets `failed` (Clipboard::failure() says why).
    static std::optional<std::string> take(HAB hab, bool& failed);

  private:
    static std::string withCrLfBreaks(const text::TextStore& store, int64_t from, int64_t to);
};

}  // namespace pm::controls
