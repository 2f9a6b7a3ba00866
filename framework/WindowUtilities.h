// Free-standing wrappers of platform calls that several parts of the framework need in the
// same form. They keep no state.
#pragma once

#include <initializer_list>

#include "pm/pmgpi.h"
#include "pm/pmwin.h"

class WindowObject;

// An OK box owned by the window, without an icon; answers the platform's answer.
ULONG messageBox(HWND owner, PCSZ text, PCSZ title);

// The platform's file dialog, centred over the owner, for opening a file (open) or for saving
// one under a name. The buffer must hold CCHMAXPATH (260) bytes. The dialog starts from its
// text, a name, a full path or a pattern such as "*.*", read up to its terminator and never
// beyond CCHMAXPATH - 1 characters (a longer text is cut there). When the user confirms, the
// buffer receives the chosen full path with its terminator, never more than CCHMAXPATH bytes,
// and the answer is true; otherwise the answer is false and the buffer keeps its text.
bool fileDialog(HWND owner, PSZ buffer, bool open);

// The window's state; false also when the window does not exist.
bool isMinimized(HWND hwnd);
bool isMaximized(HWND hwnd);
bool isRestored(HWND hwnd);

// The frame controls of a frame window; 0 when there is none (or the window is no frame).
HWND systemMenuOf(HWND frame);
HWND titleBarOf(HWND frame);
HWND minMaxOf(HWND frame);
HWND vertScrollOf(HWND frame);
HWND horzScrollOf(HWND frame);

// Pops the menu up at the pointer, over the owner object's window, which is parent and owner.
BOOL popupAtPointer(const WindowObject& owner, HWND menu, LONG item, ULONG flags);

// The width of the first `length` characters of the text in the presentation space's font.
LONG textWidth(HPS hps, PCCH text, LONG length);

// Lines in the colour from the first point through each of the others, as one figure.
void drawLine(HPS hps, LONG color, std::initializer_list<POINTL> points);

// The platform's font dialog, owned by the window and started from the attributes; true when the
// user confirmed, and the attributes then hold the chosen font. Cancelled or failed, the
// attributes are left as they were.
bool fontDialog(HWND owner, FATTRS& attributes);
