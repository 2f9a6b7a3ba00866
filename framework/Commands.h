// The framework's standard commands, numbered from 0x5F00; in dispatch tables a command is found
// under 0xA000 plus its number, so these appear there as 0xFF00 + n.
#pragma once

#include "pm/pmdef.h"

namespace command {

// A tool bar button for this command has the identifier 0x5F00 + 0x2000 = 0x7F00, whose child
// index 0x8000 + 0x7F00 = 0xFF00 equals commandIndex(cut). One table entry therefore serves the
// menu and the button.
constexpr USHORT cut = 0x5F00;
constexpr USHORT copy = 0x5F01;
constexpr USHORT paste = 0x5F02;
// An entry field answers this one by removing just the selected text, whereas clear goes to its
// clearText.
constexpr USHORT deleteSelection = 0x5F03;
constexpr USHORT clear = 0x5F04;
constexpr USHORT undo = 0x5F05;
constexpr USHORT find = 0x5F06;
constexpr USHORT replace = 0x5F07;
constexpr USHORT searchAgain = 0x5F08;
constexpr USHORT newTextHere = 0x5F09;
constexpr USHORT openHere = 0x5F0A;
constexpr USHORT newFile = 0x5F0B;
constexpr USHORT open = 0x5F0C;
constexpr USHORT save = 0x5F0D;
constexpr USHORT saveAs = 0x5F0E;
constexpr USHORT arrangeIcons = 0x5F0F;
constexpr USHORT tile = 0x5F10;
constexpr USHORT cascade = 0x5F11;
constexpr USHORT closeAll = 0x5F12;
constexpr USHORT newChild = 0x5F13;
constexpr USHORT minimizeAll = 0x5F14;
constexpr USHORT maximizeAll = 0x5F15;
constexpr USHORT restoreAll = 0x5F16;
constexpr USHORT horizontal = 0x5F17;
constexpr USHORT vertical = 0x5F18;
// Entry n has the number 0x5F19 + n, so entry 9 is 0x5F22; inserting another command among them
// would break that sum.
constexpr USHORT firstWindowEntry = 0x5F19;  // window entries 0 to 9
constexpr USHORT lastWindowEntry = 0x5F22;
// Lies just past the ten entries, so a range test from firstWindowEntry to lastWindowEntry leaves
// it out.
constexpr USHORT moreWindows = 0x5F23;
constexpr USHORT quit = 0x5F26;
constexpr USHORT closeChild = 0x5F27;
constexpr USHORT restoreChild = 0x5F28;
constexpr USHORT nextChild = 0x5F29;
constexpr USHORT moveChild = 0x5F2A;
constexpr USHORT sizeChild = 0x5F2B;
constexpr USHORT minimizeChild = 0x5F2C;
constexpr USHORT maximizeChild = 0x5F2D;
constexpr USHORT hideChild = 0x5F2E;
constexpr USHORT helpIndex = 0x5F2F;
constexpr USHORT generalHelp = 0x5F30;
constexpr USHORT usingHelp = 0x5F31;
constexpr USHORT keysHelp = 0x5F32;
constexpr USHORT selectAll = 0x5F33;
constexpr USHORT printerSetup = 0x5F34;
constexpr USHORT print = 0x5F35;

}  // namespace command
