// Accelerator tables by handle, and the translation of a key into the command it stands for.
#pragma once

#include <vector>

#include "pm/pmframe.h"

namespace pm::frame {

class AccelTables {
  public:
    static HACCEL add(std::vector<ACCEL> entries);
    static bool remove(HACCEL table);
    static bool exists(HACCEL table);
    // Rewrites a key-down WM_CHAR into the table's command for the window; false when no entry
    // matches.
    static bool translate(HACCEL table, HWND hwnd, QMSG& message);
    // The frame's own keys: Alt+F4 close ... Alt+F11 hide, F10 for the menu bar, Alt+Space and
    // Shift+Esc for the system menu.
    static bool translateSystemKeys(HWND frame, QMSG& message);

    static bool matches(const ACCEL& entry, USHORT flags, UCHAR character, USHORT virtualKey,
                        UCHAR scanCode);
};

}  // namespace pm::frame
