// The forms in which a program's resources are written: menus, accelerator tables, dialog
// templates, bitmaps and icons, registered under a module and identifier with pm::addResource
// (string-table entries are plain std::string) and loaded through the platform's calls
// (WinLoadMenu, WinLoadAccelTable, WinLoadDlg, WinDlgBox, GpiLoadBitmap, WinLoadPointer,
// WinLoadString).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pm/pmdef.h"

namespace pm {

struct MenuItemTemplate {
    USHORT style = 0;      // MIS_ flags
    USHORT attribute = 0;  // MIA_ flags
    USHORT id = 0;
    std::string text;                       // "~" before the mnemonic; key text after a tab
    std::vector<MenuItemTemplate> submenu;  // the pull-down of a MIS_SUBMENU item
};

struct MenuTemplate {
    std::vector<MenuItemTemplate> items;
};

struct AccelTableTemplate {
    struct Entry {
        USHORT fs;  // AF_ flags
        USHORT key;
        USHORT cmd;
    };
    std::vector<Entry> entries;
};

struct DialogItemTemplate {
    std::string windowClass;  // WC_BUTTON, WC_STATIC, ... or a registered class name
    std::string text;
    ULONG style = 0;
    // Dialog units from the lower left corner of the dialog's client area; a dialog unit is a
    // quarter of the dialog font's average character width across and an eighth of its height.
    LONG x = 0, y = 0, cx = 0, cy = 0;
    USHORT id = 0;
};

struct DialogTemplate {
    std::string title;
    ULONG style = 0;                    // window and frame styles of the dialog frame
    ULONG frameFlags = 0;               // FCF_ flags: title bar, system menu, border
    LONG x = 0, y = 0, cx = 0, cy = 0;  // dialog units, relative to the parent
    std::vector<DialogItemTemplate> items;
};

// A picture as a grid of characters, top row first; each character names a colour.
constexpr std::uint32_t kTransparent = 0xFF000000;  // in icons: where the background shows
struct PixelArt {
    std::vector<std::string> rows;
    std::map<char, std::uint32_t> colors;  // 0xRRGGBB, or kTransparent
};

struct BitmapTemplate {
    PixelArt picture;
};

struct IconTemplate {
    PixelArt picture;
};

// Registers a resource under its module and identifier, in place of one of the same kind and
// identifier. Programs register theirs once at start-up, before the first call that loads one.
void addResource(HMODULE module, ULONG id, std::string stringTableEntry);
void addResource(HMODULE module, ULONG id, MenuTemplate menu);
void addResource(HMODULE module, ULONG id, AccelTableTemplate table);
void addResource(HMODULE module, ULONG id, DialogTemplate dialog);
void addResource(HMODULE module, ULONG id, BitmapTemplate bitmap);
void addResource(HMODULE module, ULONG id, IconTemplate icon);

enum class PngExport { written, notAPicture, notWritten };
// Writes a picture as a PNG file of width x height pixels, scaled without smoothing as the window
// system scales icons and pointers, so that a picture outside the program looks as it does inside.
PngExport writePictureAsPng(const PixelArt& picture, int width, int height,
                            const std::string& path);

}  // namespace pm
