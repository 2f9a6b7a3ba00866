/*
 * Keeps accelerator tables under handles and turns key-down WM_CHAR messages into command messages
 * by rewriting them in place. A program's table is loaded from a resource template, stored under
 * one lock, and searched entry by entry when a key arrives. The frame's own keys come from a fixed
 * list instead and always become WM_SYSCOMMAND. A message that matches nothing is left untouched,
 * so the caller can go on handling it as an ordinary key.
 */
#include "pm/frame/AccelTables.h"

#include <cctype>
#include <mutex>

#include "pm/base/HandleTable.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/core/ThreadContext.h"
#include "pm/frame/FrameData.h"
#include "pm/pmres.h"

namespace pm::frame {

namespace {

// The mutex guards the handle table, and a pointer that find returns may be used only while it is
// held.
struct Tables {
    std::mutex mutex;
    base::HandleTable<std::vector<ACCEL>> byHandle{base::HandleKind::AccelTable};
};

Tables& tables() {
    static Tables instance;
    return instance;
}

constexpr USHORT kModifierKeys = KC_SHIFT | KC_CTRL | KC_ALT;

// Entries and key messages use different bits for the same modifiers, so an entry's bits are
// converted before the two are compared.
USHORT modifiersOf(USHORT accelFlags) {
    USHORT keys = 0;
    if (accelFlags & AF_SHIFT) keys |= KC_SHIFT;
    if (accelFlags & AF_CONTROL) keys |= KC_CTRL;
    if (accelFlags & AF_ALT) keys |= KC_ALT;
    return keys;
}

// Only these four fields change; the rest of the message stays as it was queued.
void rewrite(QMSG& message, HWND hwnd, ULONG msg, USHORT command) {
    message.hwnd = hwnd;
    message.msg = msg;
    message.mp1 = MPFROMSHORT(command);
    message.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
}

struct SystemKey {
    USHORT modifiers;
    USHORT virtualKey;
    USHORT command;
};

// Modifiers are compared for equality, so the 0 in the last row means F10 alone: Shift+F10 does
// not match it.
constexpr SystemKey kSystemKeys[] = {
    {KC_ALT, VK_F4, SC_CLOSE}, {KC_ALT, VK_F5, SC_RESTORE},    {KC_ALT, VK_F7, SC_MOVE},
    {KC_ALT, VK_F8, SC_SIZE},  {KC_ALT, VK_F9, SC_MINIMIZE},   {KC_ALT, VK_F10, SC_MAXIMIZE},
    {KC_ALT, VK_F11, SC_HIDE}, {KC_ALT, VK_SPACE, SC_SYSMENU}, {KC_SHIFT, VK_ESC, SC_SYSMENU},
    {0, VK_F10, SC_APPMENU},
};

// F10 belongs to the nearest frame with a menu bar; a frame without one leaves it to the frame
// around it, unless there is none.
bool ownsMenuKey(HWND frame, USHORT command) {
    if (command == SC_APPMENU) {
        return WinWindowFromID(frame, FID_MENU) || WinQueryWindow(frame, QW_PARENT) == HWND_DESKTOP;
    }
    // Without a system menu the frame does not claim Alt+Space or Shift+Esc, and the key stays a
    // WM_CHAR.
    if (command == SC_SYSMENU) return WinWindowFromID(frame, FID_SYSMENU) != 0;
    return true;
}

}  // namespace

HACCEL AccelTables::add(std::vector<ACCEL> entries) {
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    return t.byHandle.add(std::move(entries));
}

bool AccelTables::remove(HACCEL table) {
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    return t.byHandle.take(table).has_value();
}

bool AccelTables::exists(HACCEL table) {
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    return t.byHandle.find(table) != nullptr;
}

// An entry is compared by virtual key, scan code or character, tested in that order. The first two
// need exactly the entry's modifiers.
bool AccelTables::matches(const ACCEL& entry, USHORT flags, UCHAR character, USHORT virtualKey,
                          UCHAR scanCode) {
    USHORT wanted = modifiersOf(entry.fs), held = flags & kModifierKeys;
    if (entry.fs & AF_VIRTUALKEY)
        return (flags & KC_VIRTUALKEY) && virtualKey == entry.key && held == wanted;
    if (entry.fs & AF_SCANCODE)
        return (flags & KC_SCANCODE) && scanCode == entry.key && held == wanted;
    // A key that produces no character cannot match a character entry.
    if (!character) return false;
    // A character's own Shift is part of the character unless the entry asks for it.
    USHORT mask = (entry.fs & AF_SHIFT) ? kModifierKeys : USHORT(KC_CTRL | KC_ALT);
    // An entry for 'a' with AF_CONTROL also matches Ctrl+Shift+A, because the mask drops Shift and
    // case is folded. With AF_SHIFT added, Shift stays in the mask and plain Ctrl+A no longer
    // matches.
    return (held & mask) == (wanted & mask) &&
           std::tolower(character) == std::tolower(entry.key & 0xFF);
}

bool AccelTables::translate(HACCEL table, HWND hwnd, QMSG& message) {
    if (message.msg != WM_CHAR) return false;
    USHORT flags = SHORT1FROMMP(message.mp1);
    if (flags & KC_KEYUP) return false;
    UCHAR character = UCHAR(SHORT1FROMMP(message.mp2)), scanCode = CHAR4FROMMP(message.mp1);
    USHORT virtualKey = SHORT2FROMMP(message.mp2);
    std::vector<ACCEL> entries;
    {
        Tables& t = tables();
        std::lock_guard lock(t.mutex);
        const std::vector<ACCEL>* found = t.byHandle.find(table);
        if (!found) return false;
        // The entries are copied so that matching runs without the lock and another thread may
        // remove the table meanwhile.
        entries = *found;
    }
    // The first matching entry wins, so the order of a table matters when two entries fit the same
    // key.
    for (const ACCEL& entry : entries) {
        if (!matches(entry, flags, character, virtualKey, scanCode)) continue;
        // AF_SYSCOMMAND takes precedence when an entry carries AF_HELP as well.
        ULONG msg = (entry.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND
                    : (entry.fs & AF_HELP)     ? WM_HELP
                                               : WM_COMMAND;
        rewrite(message, hwnd, msg, entry.cmd);
        return true;
    }
    return false;
}

bool AccelTables::translateSystemKeys(HWND frame, QMSG& message) {
    if (message.msg != WM_CHAR) return false;
    USHORT flags = SHORT1FROMMP(message.mp1);
    if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) return false;
    USHORT virtualKey = SHORT2FROMMP(message.mp2), held = flags & kModifierKeys;
    for (const SystemKey& key : kSystemKeys) {
        // A key the frame does not own is skipped like one that does not match, so the loop ends
        // with false.
        if (key.virtualKey != virtualKey || key.modifiers != held ||
            !ownsMenuKey(frame, key.command))
            continue;
        rewrite(message, frame, WM_SYSCOMMAND, key.command);
        return true;
    }
    return false;
}

}  // namespace pm::frame

using pm::frame::AccelTables;
using pm::frame::FrameData;

HACCEL WinLoadAccelTable(HAB /*hab*/, HMODULE hmod, ULONG idAccelTable) {
    const auto* table =
        pm::core::ResourceRegistry::instance().find<pm::AccelTableTemplate>(hmod, idAccelTable);
    if (!table) return pm::core::fail<HACCEL>(PMERR_RESOURCE_NOT_FOUND);
    std::vector<ACCEL> entries;
    // Copying the template gives each load a table of its own, which can be destroyed without
    // touching the resource.
    for (const auto& e : table->entries) entries.push_back({e.fs, e.key, e.cmd});
    return AccelTables::add(std::move(entries));
}

BOOL WinDestroyAccelTable(HACCEL haccel) {
    return AccelTables::remove(haccel) ? TRUE : pm::core::fail(PMERR_PARAMETER_OUT_OF_RANGE);
}

BOOL WinSetAccelTable(HAB /*hab*/, HACCEL haccel, HWND hwndFrame) {
    // A zero handle passes this check and takes the frame's table away.
    if (haccel && !AccelTables::exists(haccel)) return pm::core::fail(PMERR_PARAMETER_OUT_OF_RANGE);
    FrameData* frame = FrameData::of(hwndFrame);
    if (!frame) return pm::core::fail(PMERR_INVALID_HWND);
    // The frame keeps just the handle, and the table it had before is not destroyed here.
    frame->accelTable = haccel;
    return TRUE;
}

HACCEL WinQueryAccelTable(HAB /*hab*/, HWND hwndFrame) {
    FrameData* frame = FrameData::of(hwndFrame);
    return frame ? frame->accelTable : pm::core::fail<HACCEL>(PMERR_INVALID_HWND);
}

BOOL WinTranslateAccel(HAB /*hab*/, HWND hwnd, HACCEL haccel, PQMSG pqmsg) {
    if (!WinIsWindow(0, hwnd)) return pm::core::fail(PMERR_INVALID_HWND);
    if (!pqmsg) return pm::core::fail(PMERR_PARAMETER_OUT_OF_RANGE);
    // FALSE covers an unknown table, a message that is no key-down, and a key without an entry
    // alike; no error is set for these.
    return AccelTables::translate(haccel, hwnd, *pqmsg) ? TRUE : FALSE;
}
