/*
 * Turns an SDL keyboard event into a KeyStroke: virtual key, PC scan code, character on the key,
 * control character, modifiers and time. keyStrokeFrom() takes the scan code straight from a table
 * indexed by SDL scancode and leaves the rest of the key's identity to meaningOf(), which asks the
 * keypad rules first, then the named keys, then the text keys. Keypad keys are recognised by their
 * physical position, the others by SDL's keycode, which follows the keyboard layout. Apart from
 * the scan code table, built once and then constant, no state is kept: Num Lock and Shift are read
 * from the event itself.
 */
#include "pm/display/SdlKeyMap.h"

#include <SDL.h>

#include <array>
#include <utility>

#include "pm/pmwin.h"

namespace pm::display {

namespace {

// The scan codes of the PC keyboard. The grey keys between the typing keys and the keypad get
// codes of their own (0x5A and up) so that they stay apart from the keypad keys they double.
const std::array<std::uint8_t, SDL_NUM_SCANCODES>& scanCodes() {
    // Built by the first call and shared by later ones; the language makes this initialisation
    // happen once even if threads race for it.
    static const auto table = [] {
        // Zeroed first, so a key missing from the list below, such as F13, reports scan code 0
        // while it may still have a virtual key.
        std::array<std::uint8_t, SDL_NUM_SCANCODES> codes{};
        const std::pair<SDL_Scancode, std::uint8_t> known[] = {
            {SDL_SCANCODE_ESCAPE, 0x01},
            {SDL_SCANCODE_1, 0x02},
            {SDL_SCANCODE_2, 0x03},
            {SDL_SCANCODE_3, 0x04},
            {SDL_SCANCODE_4, 0x05},
            {SDL_SCANCODE_5, 0x06},
            {SDL_SCANCODE_6, 0x07},
            {SDL_SCANCODE_7, 0x08},
            {SDL_SCANCODE_8, 0x09},
            {SDL_SCANCODE_9, 0x0A},
            {SDL_SCANCODE_0, 0x0B},
            {SDL_SCANCODE_MINUS, 0x0C},
            {SDL_SCANCODE_EQUALS, 0x0D},
            {SDL_SCANCODE_BACKSPACE, 0x0E},
            {SDL_SCANCODE_TAB, 0x0F},
            {SDL_SCANCODE_Q, 0x10},
            {SDL_SCANCODE_W, 0x11},
            {SDL_SCANCODE_E, 0x12},
            {SDL_SCANCODE_R, 0x13},
            {SDL_SCANCODE_T, 0x14},
            {SDL_SCANCODE_Y, 0x15},
            {SDL_SCANCODE_U, 0x16},
            {SDL_SCANCODE_I, 0x17},
            {SDL_SCANCODE_O, 0x18},
            {SDL_SCANCODE_P, 0x19},
            {SDL_SCANCODE_LEFTBRACKET, 0x1A},
            {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
            {SDL_SCANCODE_RETURN, 0x1C},
            {SDL_SCANCODE_LCTRL, 0x1D},
            {SDL_SCANCODE_A, 0x1E},
            {SDL_SCANCODE_S, 0x1F},
            {SDL_SCANCODE_D, 0x20},
            {SDL_SCANCODE_F, 0x21},
            {SDL_SCANCODE_G, 0x22},
            {SDL_SCANCODE_H, 0x23},
            {SDL_SCANCODE_J, 0x24},
            {SDL_SCANCODE_K, 0x25},
            {SDL_SCANCODE_L, 0x26},
            {SDL_SCANCODE_SEMICOLON, 0x27},
            {SDL_SCANCODE_APOSTROPHE, 0x28},
            {SDL_SCANCODE_GRAVE, 0x29},
            {SDL_SCANCODE_LSHIFT, 0x2A},
            {SDL_SCANCODE_BACKSLASH, 0x2B},
            {SDL_SCANCODE_NONUSHASH, 0x2B},
            {SDL_SCANCODE_Z, 0x2C},
            {SDL_SCANCODE_X, 0x2D},
            {SDL_SCANCODE_C, 0x2E},
            {SDL_SCANCODE_V, 0x2F},
            {SDL_SCANCODE_B, 0x30},
            {SDL_SCANCODE_N, 0x31},
            {SDL_SCANCODE_M, 0x32},
            {SDL_SCANCODE_COMMA, 0x33},
            {SDL_SCANCODE_PERIOD, 0x34},
            {SDL_SCANCODE_SLASH, 0x35},
            {SDL_SCANCODE_RSHIFT, 0x36},
            {SDL_SCANCODE_KP_MULTIPLY, 0x37},
            {SDL_SCANCODE_LALT, 0x38},
            {SDL_SCANCODE_SPACE, 0x39},
            {SDL_SCANCODE_CAPSLOCK, 0x3A},
            {SDL_SCANCODE_F1, 0x3B},
            {SDL_SCANCODE_F2, 0x3C},
            {SDL_SCANCODE_F3, 0x3D},
            {SDL_SCANCODE_F4, 0x3E},
            {SDL_SCANCODE_F5, 0x3F},
            {SDL_SCANCODE_F6, 0x40},
            {SDL_SCANCODE_F7, 0x41},
            {SDL_SCANCODE_F8, 0x42},
            {SDL_SCANCODE_F9, 0x43},
            {SDL_SCANCODE_F10, 0x44},
            {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
            {SDL_SCANCODE_SCROLLLOCK, 0x46},
            {SDL_SCANCODE_KP_7, 0x47},
            {SDL_SCANCODE_KP_8, 0x48},
            {SDL_SCANCODE_KP_9, 0x49},
            {SDL_SCANCODE_KP_MINUS, 0x4A},
            {SDL_SCANCODE_KP_4, 0x4B},
            {SDL_SCANCODE_KP_5, 0x4C},
            {SDL_SCANCODE_KP_6, 0x4D},
            {SDL_SCANCODE_KP_PLUS, 0x4E},
            {SDL_SCANCODE_KP_1, 0x4F},
            {SDL_SCANCODE_KP_2, 0x50},
            {SDL_SCANCODE_KP_3, 0x51},
            {SDL_SCANCODE_KP_0, 0x52},
            {SDL_SCANCODE_KP_PERIOD, 0x53},
            {SDL_SCANCODE_SYSREQ, 0x54},
            {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
            {SDL_SCANCODE_F11, 0x57},
            {SDL_SCANCODE_F12, 0x58},
            {SDL_SCANCODE_KP_ENTER, 0x5A},
            {SDL_SCANCODE_RCTRL, 0x5B},
            {SDL_SCANCODE_KP_DIVIDE, 0x5C},
            {SDL_SCANCODE_PRINTSCREEN, 0x5D},
            {SDL_SCANCODE_RALT, 0x5E},
            {SDL_SCANCODE_PAUSE, 0x5F},
            {SDL_SCANCODE_HOME, 0x60},
            {SDL_SCANCODE_UP, 0x61},
            {SDL_SCANCODE_PAGEUP, 0x62},
            {SDL_SCANCODE_LEFT, 0x63},
            {SDL_SCANCODE_RIGHT, 0x64},
            {SDL_SCANCODE_END, 0x65},
            {SDL_SCANCODE_DOWN, 0x66},
            {SDL_SCANCODE_PAGEDOWN, 0x67},
            {SDL_SCANCODE_INSERT, 0x68},
            {SDL_SCANCODE_DELETE, 0x69},
        };
        // Indexed by SDL scancode, so the order of the list does not matter. Two keys may share a
        // code: the backslash key and the non-US hash key both give 0x2B.
        for (auto [scancode, code] : known) codes[scancode] = code;
        return codes;
    }();
    return table;
}

// What a key stands for apart from its position. Zero in a field means the key has none of that
// kind; Space has both a virtual key and a character, and an unknown key leaves all three at zero.
struct KeyMeaning {
    std::uint16_t virtualKey = 0;
    char32_t keyCharacter = 0;
    std::uint8_t controlCharacter = 0;
};

// The keypad types digits while Num Lock is on and moves the cursor while it is off.
bool keypadMeaning(SDL_Scancode scancode, bool numLock, KeyMeaning& meaning) {
    // Indexed by keypad digit minus one. The 0 in the middle is the 5 key, which moves nothing.
    static constexpr std::uint16_t navigation[] = {VK_END,   VK_DOWN, VK_PAGEDOWN, VK_LEFT,  0,
                                                   VK_RIGHT, VK_HOME, VK_UP,       VK_PAGEUP};
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        // SDL numbers keypad 1 to 9 consecutively. Keypad 7 gives digit 6, hence U'1' + 6 = U'7'
        // with Num Lock on and navigation[6] = VK_HOME with it off.
        int digit = scancode - SDL_SCANCODE_KP_1;
        if (numLock) {
            meaning.keyCharacter = U'1' + digit;
        } else {
            meaning.virtualKey = navigation[digit];
        }
        // Also true for 5 with Num Lock off: the meaning stays empty, but the key counts as
        // handled and keeps its scan code 0x4C.
        return true;
    }
    // Keypad 0 needs its own case because SDL places it after 9, not before 1.
    if (scancode == SDL_SCANCODE_KP_0 || scancode == SDL_SCANCODE_KP_PERIOD) {
        bool zero = scancode == SDL_SCANCODE_KP_0;
        if (numLock) {
            meaning.keyCharacter = zero ? U'0' : U'.';
        } else {
            meaning.virtualKey = zero ? VK_INSERT : VK_DELETE;
        }
        return true;
    }
    // These keys mean the same whatever the state of Num Lock. Enter shares the control character
    // 0x0D with the main Enter key and differs from it by virtual key.
    switch (scancode) {
        case SDL_SCANCODE_KP_ENTER:
            meaning = {VK_ENTER, 0, 0x0D};
            return true;
        case SDL_SCANCODE_KP_DIVIDE:
            meaning.keyCharacter = U'/';
            return true;
        case SDL_SCANCODE_KP_MULTIPLY:
            meaning.keyCharacter = U'*';
            return true;
        case SDL_SCANCODE_KP_MINUS:
            meaning.keyCharacter = U'-';
            return true;
        case SDL_SCANCODE_KP_PLUS:
            meaning.keyCharacter = U'+';
            return true;
        default:
            return false;
    }
}

// Returns 0 for anything but F1 to F24. SDL's keycodes for F13 to F24 do not follow on from F12,
// so they form a second range; F14 becomes VK_F1 + 12 + 1. This relies on the VK_F values being
// consecutive.
std::uint16_t functionKey(SDL_Keycode keycode) {
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return VK_F1 + (keycode - SDLK_F1);
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24) return VK_F1 + 12 + (keycode - SDLK_F13);
    return 0;
}

// Looks up keys that have a virtual key; fields left out of the braces are zero. A text key such
// as A falls through to functionKey() and comes back empty, which tells meaningOf() to look for a
// character.
KeyMeaning namedKeyMeaning(SDL_Keycode keycode, bool shift) {
    switch (keycode) {
        case SDLK_BACKSPACE:
            return {VK_BACKSPACE, 0, 0x08};
        case SDLK_TAB:
            // Shift changes the virtual key, but the control character stays 0x09.
            return {shift ? VK_BACKTAB : VK_TAB, 0, 0x09};
        case SDLK_RETURN:
            return {VK_NEWLINE, 0, 0x0D};
        case SDLK_ESCAPE:
            return {VK_ESC, 0, 0x1B};
        case SDLK_SPACE:
            return {VK_SPACE, U' ', 0};
        case SDLK_PAGEUP:
            return {VK_PAGEUP};
        case SDLK_PAGEDOWN:
            return {VK_PAGEDOWN};
        case SDLK_END:
            return {VK_END};
        case SDLK_HOME:
            return {VK_HOME};
        case SDLK_LEFT:
            return {VK_LEFT};
        case SDLK_UP:
            return {VK_UP};
        case SDLK_RIGHT:
            return {VK_RIGHT};
        case SDLK_DOWN:
            return {VK_DOWN};
        case SDLK_INSERT:
            return {VK_INSERT};
        case SDLK_DELETE:
            return {VK_DELETE};
        case SDLK_PRINTSCREEN:
            return {VK_PRINTSCRN};
        case SDLK_SYSREQ:
            return {VK_SYSRQ};
        case SDLK_SCROLLLOCK:
            return {VK_SCRLLOCK};
        case SDLK_NUMLOCKCLEAR:
            return {VK_NUMLOCK};
        case SDLK_CAPSLOCK:
            return {VK_CAPSLOCK};
        case SDLK_PAUSE:
            return {VK_PAUSE};
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return {VK_SHIFT};
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            // Left and right share one virtual key here, as with Shift; their scan codes, 0x1D and
            // 0x5B for Ctrl, still tell them apart. The two Alt keys below differ in both.
            return {VK_CTRL};
        case SDLK_LALT:
            return {VK_ALT};
        case SDLK_RALT:
            return {VK_ALTGRAF};
        default:
            return {functionKey(keycode)};
    }
}

// SDL names a key that types text by the character on it, a key that does not by its scan code.
bool typesText(SDL_Keycode keycode) {
    // Backspace, Tab, Enter and Esc also lack the mask bit, but lie below 0x20. Delete is 0x7F,
    // above that limit, and so has to be excluded by name.
    return !(keycode & SDLK_SCANCODE_MASK) && keycode >= 0x20 && keycode != SDLK_DELETE;
}

// The keypad comes first because its meaning depends on Num Lock, which the later steps do not
// consider. The character is the unshifted one: Shift+A gives U'a' here, and Shift shows up only
// in the stroke's modifiers.
KeyMeaning meaningOf(const SDL_Keysym& keysym) {
    KeyMeaning meaning;
    if (keypadMeaning(keysym.scancode, keysym.mod & KMOD_NUM, meaning)) return meaning;
    meaning = namedKeyMeaning(keysym.sym, keysym.mod & KMOD_SHIFT);
    if (!meaning.virtualKey && typesText(keysym.sym)) {
        meaning.keyCharacter = static_cast<char32_t>(keysym.sym);
    }
    return meaning;
}

}  // namespace

// Each KMOD_ mask covers the left and the right key, so either one sets the flag. Lock states and
// other SDL modifiers are dropped.
unsigned modifiersFrom(std::uint16_t sdlModifiers) {
    unsigned modifiers = 0;
    if (sdlModifiers & KMOD_SHIFT) modifiers |= ModShift;
    if (sdlModifiers & KMOD_CTRL) modifiers |= ModCtrl;
    if (sdlModifiers & KMOD_ALT) modifiers |= ModAlt;
    return modifiers;
}

// Presses and releases go through the same steps, so a release has its character fields filled
// too; `down` tells them apart.
KeyStroke keyStrokeFrom(const SDL_KeyboardEvent& event) {
    KeyMeaning meaning = meaningOf(event.keysym);
    KeyStroke stroke;
    stroke.down = event.state == SDL_PRESSED;
    stroke.repeat = event.repeat != 0;
    stroke.virtualKey = meaning.virtualKey;
    // The index is not checked: the event's scancode must be below SDL_NUM_SCANCODES, as SDL's own
    // are. An unknown scancode is 0 and yields 0.
    stroke.scanCode = scanCodes()[event.keysym.scancode];
    stroke.keyCharacter = meaning.keyCharacter;
    stroke.controlCharacter = meaning.controlCharacter;
    stroke.modifiers = modifiersFrom(event.keysym.mod);
    // ModAlt cannot say which Alt is held, so this keeps the distinction: true for right Alt
    // alone, false for left Alt or for both together.
    stroke.rightAltOnly = (event.keysym.mod & KMOD_RALT) && !(event.keysym.mod & KMOD_LALT);
    stroke.timeMs = event.timestamp;
    return stroke;
}

}  // namespace pm::display
