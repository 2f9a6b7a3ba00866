// The editor's keys. The keys that cut, copy, paste, clear or undo send the matching MLM_
// message to the editor's own window, so that a program that subclasses the editor sees keyboard
// and menu edits alike; the others move the cursor, select and type.
#pragma once

#include "pm/pmwin.h"

namespace pm::controls {

class MleWindow;

class MleKeyboard {
  public:
    explicit MleKeyboard(MleWindow& window) : window_(window) {}

    // Answers false for the keys that are not the editor's (they go on to its parent).
    bool handle(USHORT flags, UCHAR character, USHORT virtualKey);

  private:
    bool shortcut(USHORT flags, UCHAR character);
    bool clipboardKey(USHORT flags, USHORT virtualKey);
    bool editingKey(USHORT flags, USHORT virtualKey);
    bool movementKey(USHORT flags, USHORT virtualKey);
    bool typed(USHORT flags, UCHAR character, USHORT virtualKey);
    void send(ULONG msg);
    void type(const char* text);
    void deleteCharacter(bool backwards);

    MleWindow& window_;
};

}  // namespace pm::controls
