/*
 * Offers each key press to five handlers in turn until one answers true; when none does, the
 * caller learns that the key is not the editor's. The order matters: clipboardKey runs before
 * editingKey, so Shift+Delete, and Delete with a selection, never reach the plain deletion.
 * Deleting and typing change the document directly and pass the result to the window's userEdit,
 * while movement goes through the window's cursor and scroll methods.
 */
#include "pm/controls/MleKeyboard.h"

#include <algorithm>

#include "pm/controls/MleWindow.h"
#include "pm/controls/MleWords.h"
#include "pm/pmctls.h"

namespace pm::controls {

namespace {

bool has(USHORT flags, USHORT flag) {
    return (flags & flag) != 0;
}

}  // namespace

bool MleKeyboard::handle(USHORT flags, UCHAR character, USHORT virtualKey) {
    // Only presses act; a release would otherwise repeat the key's work.
    if (has(flags, KC_KEYUP)) return false;
    // A field whose flag is missing holds nothing meaningful, so it is zeroed here and the
    // handlers can simply test for zero.
    if (!has(flags, KC_VIRTUALKEY)) virtualKey = 0;
    if (!has(flags, KC_CHAR)) character = 0;
    return shortcut(flags, character) || clipboardKey(flags, virtualKey) ||
           editingKey(flags, virtualKey) || movementKey(flags, virtualKey) ||
           typed(flags, character, virtualKey);
}

void MleKeyboard::send(ULONG msg) {
    WinSendMsg(window_.hwnd(), msg, nullptr, nullptr);
}

void MleKeyboard::type(const char* text) {
    window_.userEdit(window_.document().typeText(text, MleEditKind::Typing, window_.overtype()));
}

bool MleKeyboard::shortcut(USHORT flags, UCHAR character) {
    if (!has(flags, KC_CTRL) || has(flags, KC_ALT) || !character) return false;
    // Setting bit 0x20 folds capitals into small letters, so Ctrl+C works with Caps Lock on: 'C'
    // is 0x43 and becomes 0x63, 'c'.
    switch (character | 0x20) {
        case 'x':
            send(MLM_CUT);
            return true;
        case 'c':
            send(MLM_COPY);
            return true;
        case 'v':
            send(MLM_PASTE);
            return true;
        case 'z':
            send(MLM_UNDO);
            return true;
        case 'a':
            window_.setSelection(0, window_.document().length());
            return true;
        default:
            return false;
    }
}

bool MleKeyboard::clipboardKey(USHORT flags, USHORT virtualKey) {
    // Each combination must match exactly, with the other modifiers up. Delete without a selection
    // is not taken here and goes on to editingKey, which removes one character.
    bool shift = has(flags, KC_SHIFT), ctrl = has(flags, KC_CTRL), alt = has(flags, KC_ALT);
    if (virtualKey == VK_DELETE && shift && !ctrl && !alt) {
        send(MLM_CUT);
    } else if (virtualKey == VK_DELETE && !shift && !ctrl && !alt &&
               !window_.document().selection().empty()) {
        send(MLM_CLEAR);
    } else if (virtualKey == VK_INSERT && ctrl && !shift && !alt) {
        send(MLM_COPY);
    } else if (virtualKey == VK_INSERT && shift && !ctrl && !alt) {
        send(MLM_PASTE);
    } else if (virtualKey == VK_BACKSPACE && alt && !ctrl && !shift) {
        send(MLM_UNDO);
    } else {
        return false;
    }
    return true;
}

void MleKeyboard::deleteCharacter(bool backwards) {
    MleDocument& document = window_.document();
    const MleSelection& selection = document.selection();
    // Backspace gets here with a selection, while plain Delete has already gone out as MLM_CLEAR.
    // The removal is of kind Other, so it is an undo step of its own.
    if (!selection.empty()) {
        window_.userEdit(document.removeSelection());
        return;
    }
    int64_t at = selection.cursor;
    // At either end of the text there is nothing to remove, yet the key still counts as handled by
    // editingKey.
    if (backwards ? at == 0 : at >= document.length()) return;
    // A CR LF pair is one position, so a step of one takes the whole break and never half of it.
    int64_t from = backwards ? at - 1 : at;
    window_.userEdit(document.removeRange(from, from + 1, MleEditKind::Deleting));
}

bool MleKeyboard::editingKey(USHORT flags, USHORT virtualKey) {
    if (has(flags, KC_ALT) || has(flags, KC_CTRL)) return false;
    switch (virtualKey) {
        case VK_BACKSPACE:
            deleteCharacter(true);
            return true;
        case VK_DELETE:
            deleteCharacter(false);
            return true;
        case VK_INSERT:
            window_.toggleOvertype();
            return true;
        case VK_NEWLINE:
        case VK_ENTER:
            // The break goes in as a single edit of kind Typing, so the limit admits or refuses it
            // whole and a run of typing continues across lines as one undo step.
            type("\r\n");
            return true;
        case VK_TAB:
            // No later handler takes the key either: movementKey has no case for it and typed
            // refuses virtual keys other than the space bar. So it reaches the parent.
            if (has(flags, KC_SHIFT) || (window_.style() & MLS_IGNORETAB)) return false;
            type("\t");
            return true;
        default:
            return false;
    }
}

bool MleKeyboard::movementKey(USHORT flags, USHORT virtualKey) {
    if (has(flags, KC_ALT)) return false;
    const bool extend = has(flags, KC_SHIFT);
    const bool ctrl = has(flags, KC_CTRL);
    const MleDocument& document = window_.document();
    const text::TextStore& store = document.store();
    const MleSelection& selection = document.selection();
    const int64_t cursor = selection.cursor;
    const int64_t line = store.lineOfPosition(cursor);
    MleWords words(store);
    switch (virtualKey) {
        case VK_LEFT:
            // Without modifiers, an arrow key first collapses the selection to its near edge
            // instead of stepping: with 3 to 7 selected, Left goes to 3 and Right to 7.
            if (!extend && !ctrl && !selection.empty()) {
                window_.moveCursor(selection.min(), false);
            } else {
                window_.moveCursor(
                    ctrl ? words.previousWordStart(cursor) : std::max<int64_t>(0, cursor - 1),
                    extend);
            }
            return true;
        case VK_RIGHT:
            if (!extend && !ctrl && !selection.empty()) {
                window_.moveCursor(selection.max(), false);
            } else {
                window_.moveCursor(
                    ctrl ? words.nextWordStart(cursor) : std::min(document.length(), cursor + 1),
                    extend);
            }
            return true;
        case VK_UP:
            window_.moveToLine(line - 1, extend);
            return true;
        case VK_DOWN:
            window_.moveToLine(line + 1, extend);
            return true;
        case VK_HOME:
            window_.moveCursor(ctrl ? 0 : store.lineStart(line), extend);
            return true;
        case VK_END:
            window_.moveCursor(ctrl ? document.length() : store.lineEnd(line), extend);
            return true;
        case VK_PAGEUP:
        case VK_PAGEDOWN: {
            int64_t rows = window_.pageRows() * (virtualKey == VK_PAGEUP ? -1 : 1);
            window_.scrollLines(rows);
            window_.moveToLine(line + rows, extend);
            return true;
        }
        default:
            return false;
    }
}

bool MleKeyboard::typed(USHORT flags, UCHAR character, USHORT virtualKey) {
    // Ctrl and Alt combinations that no earlier handler took are left to the parent rather than
    // inserted as text.
    if (!character || has(flags, KC_CTRL) || has(flags, KC_ALT)) return false;
    // Keys such as Esc carry a control character; only what the keyboard types as text, and the
    // space bar, is typed.
    if (virtualKey && virtualKey != VK_SPACE) return false;
    const char text[2] = {static_cast<char>(character), 0};
    window_.userEdit(window_.document().typeText(std::string_view(text, 1), MleEditKind::Typing,
                                                 window_.overtype()));
    return true;
}

}  // namespace pm::controls
