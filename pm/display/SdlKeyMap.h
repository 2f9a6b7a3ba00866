// The platform's names for the keys SDL reports: virtual keys, scan codes and modifiers.
#pragma once

#include <cstdint>

#include "pm/display/KeyComposer.h"

struct SDL_KeyboardEvent;

namespace pm::display {

// A key event as the platform sees it, before the text it may type is known.
KeyStroke keyStrokeFrom(const SDL_KeyboardEvent& event);

// The platform's modifier bits (ModShift, ModCtrl, ModAlt) for SDL's modifier state.
unsigned modifiersFrom(std::uint16_t sdlModifiers);

}  // namespace pm::display
