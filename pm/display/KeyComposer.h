// Turns a keyboard's two reports of one key press, the key going down and the text it typed
// (which arrives separately and may come without any key, from an input method), into the
// platform's single key event that carries the virtual key, the scan code and the code page 850
// character together.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pm/display/DisplayBackend.h"

namespace pm::display {

// One key going down or up, as the keyboard names it before any text is known.
struct KeyStroke {
    bool down = true;
    bool repeat = false;
    std::uint16_t virtualKey = 0;
    std::uint8_t scanCode = 0;
    // The character printed on a key that types text (unshifted, letters in lower case); 0 for
    // keys that type none, such as arrows or function keys.
    char32_t keyCharacter = 0;
    // The control character a non-text key stands for (Enter 0x0D, Tab 0x09, ...), or 0.
    std::uint8_t controlCharacter = 0;
    unsigned modifiers = 0;
    // Alt is held through the right Alt key alone; on many layouts that key is AltGr, which
    // types characters instead of making Alt combinations.
    bool rightAltOnly = false;
    std::uint32_t timeMs = 0;
};

class KeyComposer {
  public:
    void key(const KeyStroke& stroke, InputSink& sink);
    void text(std::string_view utf8, std::uint32_t timeMs, InputSink& sink);
    // Hands on a key press still waiting for its text: none came.
    void flush(InputSink& sink);
    bool hasPending() const { return pending_.has_value(); }

  private:
    std::optional<KeyStroke> pending_;
    // An Alt combination has been reported; the text the keyboard still sends for it is not
    // typing.
    bool dropNextText_ = false;
};

}  // namespace pm::display
