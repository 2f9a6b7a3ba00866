#include "pm/display/KeyComposer.h"

#include <string>

#include "pm/base/CodePage850.h"

namespace pm::display {

namespace {

InputEvent eventFor(const KeyStroke& stroke, std::uint8_t character) {
    InputEvent event;
    event.kind = InputKind::Key;
    event.timeMs = stroke.timeMs;
    event.modifiers = stroke.modifiers;
    event.keyDown = stroke.down;
    event.repeat = stroke.repeat;
    event.virtualKey = stroke.virtualKey;
    event.scanCode = stroke.scanCode;
    event.character = character;
    return event;
}

std::uint8_t codePageCharacter(char32_t character) {
    return character ? pm::base::CodePage850::fromUnicode(character).value_or(0) : 0;
}

InputEvent altCombination(const KeyStroke& stroke) {
    return eventFor(stroke, codePageCharacter(stroke.keyCharacter));
}

InputEvent typed(KeyStroke stroke, std::uint8_t character) {
    // AltGr is a shift for more characters, not Alt: the character alone is what was typed.
    if (stroke.rightAltOnly) stroke.modifiers &= ~unsigned(ModAlt);
    return eventFor(stroke, character);
}

bool isShortcut(const KeyStroke& stroke) {
    return (stroke.modifiers & ModCtrl) || ((stroke.modifiers & ModAlt) && !stroke.rightAltOnly);
}

}  // namespace

void KeyComposer::key(const KeyStroke& stroke, InputSink& sink) {
    flush(sink);
    dropNextText_ = false;
    if (!stroke.down || !stroke.keyCharacter) {
        sink.deliver(eventFor(stroke, stroke.down ? stroke.controlCharacter : 0));
        return;
    }
    if (isShortcut(stroke)) {
        sink.deliver(altCombination(stroke));
        dropNextText_ = true;
        return;
    }
    pending_ = stroke;
}

void KeyComposer::text(std::string_view utf8, std::uint32_t timeMs, InputSink& sink) {
    if (dropNextText_) {
        dropNextText_ = false;
        return;
    }
    // Characters the code page lacks become 0 and type nothing.
    std::string characters = pm::base::CodePage850::fromUtf8(utf8, '\0');
    std::size_t next = 0;
    if (pending_) {
        KeyStroke stroke = *pending_;
        pending_.reset();
        std::uint8_t first = characters.empty() ? 0 : static_cast<std::uint8_t>(characters[0]);
        next = 1;
        bool altGraph = stroke.rightAltOnly && (stroke.modifiers & ModAlt);
        if (altGraph && first == codePageCharacter(stroke.keyCharacter)) {
            // The right Alt key typed what the key shows anyway: this layout has no AltGr.
            sink.deliver(altCombination(stroke));
        } else {
            sink.deliver(typed(stroke, first));
        }
    }
    for (; next < characters.size(); ++next) {
        if (characters[next] == '\0') continue;
        KeyStroke composed;
        composed.timeMs = timeMs;
        sink.deliver(eventFor(composed, static_cast<std::uint8_t>(characters[next])));
    }
}

void KeyComposer::flush(InputSink& sink) {
    if (!pending_) return;
    KeyStroke stroke = *pending_;
    pending_.reset();
    if (stroke.rightAltOnly && (stroke.modifiers & ModAlt)) {
        sink.deliver(altCombination(stroke));
        dropNextText_ = true;
    } else {
        // A dead key, or a key the layout gives no character: only its codes remain.
        sink.deliver(eventFor(stroke, 0));
    }
}

}  // namespace pm::display
