// Identifiers of the editor's resources and of the items inside them.
#pragma once

#include "pm/pmdef.h"

namespace resource {

// Menu, accelerator table and icon of the main window.
constexpr ULONG mainWindow = 3841;
constexpr ULONG windowListDialog = 3843;
constexpr ULONG textInputDialog = 3844;
constexpr ULONG findDialog = 3845;
constexpr ULONG replaceDialog = 3846;
constexpr ULONG fileWindowIcon = 3848;
constexpr ULONG printerSelectionDialog = 3849;
constexpr ULONG printDialog = 3850;
constexpr ULONG printProgressDialog = 3851;

// Tool bar button faces, in button order.
constexpr ULONG firstBitmap = 100;
constexpr ULONG lastBitmap = 108;

// Pull-downs of the menu bar.
constexpr USHORT fileMenu = 100;
constexpr USHORT editMenu = 200;
constexpr USHORT windowMenu = 800;
constexpr USHORT helpMenu = 900;

// Dialog items without an identifier of their own.
constexpr USHORT noIdentifier = 0xFFFF;

}  // namespace resource

namespace command {

// The program's own command, outside the framework's numbering.
constexpr USHORT about = 999;

}  // namespace command
