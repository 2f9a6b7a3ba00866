// The two icons, 32 x 32 pixels; blanks are transparent.
#include "main/resources/EditorResources.h"
#include "main/resources/ResourceIds.h"

namespace {

// Each letter used in a grid needs an entry here. Colours are written as red, green and blue
// bytes, so 0x808000 is half red and half green. The map is filled during static initialization,
// so editorIcons() must not be called from another file's static initializer.
const std::map<char, std::uint32_t> palette = {
    {' ', pm::kTransparent}, {'k', 0x000000},  // black
    {'w', 0xFFFFFF},                           // white
    {'n', 0x000080},                           // dark blue
    {'y', 0xFFFF00},                           // yellow
    {'o', 0x808000},                           // brown
};

// Blanks at the end of a row are pixels too: a row has to keep its full 32 characters even where
// nothing is drawn.
pm::IconTemplate icon(std::vector<std::string> rows) {
    return {{std::move(rows), palette}};
}

// The grids keep one row of pixels to a line.
// clang-format off
// The main window: a text window and a pencil.
pm::IconTemplate applicationIcon() {
    // The window covers columns 3 to 24 and rows 2 to 27, counted from 0. The pencil is drawn over
    // it in rows 8 to 22 and replaces part of the right frame edge, so moving it means restoring
    // the window pixels beneath. IconExporter renders this same grid, where a size of 64 makes
    // each letter a block of 2 x 2 pixels.
    return icon({
        "                                ",
        "                                ",
        "   kkkkkkkkkkkkkkkkkkkkkk       ",
        "   knnnnnnnnnnnnnnnnnnnnk       ",
        "   knnnnnnnnnnnnnnnnnnnnk       ",
        "   kkkkkkkkkkkkkkkkkkkkkk       ",
        "   kwwwwwwwwwwwwwwwwwwwwk       ",
        "   kwkkkkkkkkkkkwwwwwwwwk       ",
        "   kwwwwwwwwwwwwwwwwwwwwk  kk   ",
        "   kwkkkkkkkkkkkkkkkkwwwk kyyk  ",
        "   kwwwwwwwwwwwwwwwwwwwwkkyyyk  ",
        "   kwkkkkkkkkkkkkkwwwwwwkyyyk   ",
        "   kwwwwwwwwwwwwwwwwwwwkyyyk    ",
        "   kwkkkkkkkkkkkkkkkkwwkyyyk    ",
        "   kwwwwwwwwwwwwwwwwwkyyyk      ",
        "   kwkkkkkkkkkkkwwwwwkyyyk      ",
        "   kwwwwwwwwwwwwwwwwkyyyk       ",
        "   kwkkkkkkkkkkkkkkkyyykk       ",
        "   kwwwwwwwwwwwwwwwkyyyk        ",
        "   kwkkkkkkkkkkwwwkyyyk         ",
        "   kwwwwwwwwwwwwwwkoyk          ",
        "   kwkkkkkkkkkkkkkkook          ",
        "   kwwwwwwwwwwwwwkkkk           ",
        "   kwkkkkkkkkkwwwwwwwwwwk       ",
        "   kwwwwwwwwwwwwwwwwwwwwk       ",
        "   kwkkkkkkkkkkkkkkkkwwwk       ",
        "   kwwwwwwwwwwwwwwwwwwwwk       ",
        "   kkkkkkkkkkkkkkkkkkkkkk       ",
        "                                ",
        "                                ",
        "                                ",
        "                                ",
    });
}

// A file window: a page of text.
pm::IconTemplate fileWindowIcon() {
    // The folded corner is a slant that moves one column to the right per row, from column 23 in
    // row 3 to column 27 in row 7, where it meets the right edge. The blanks beyond it let the
    // background show through.
    return icon({
        "                                ",
        "                                ",
        "       kkkkkkkkkkkkkkkk         ",
        "       kwwwwwwwwwwwwwwkk        ",
        "       kwwwwwwwwwwwwwwkwk       ",
        "       kwwwwwwwwwwwwwwkwwk      ",
        "       kwkkkkkkkkwwwwwkwwwk     ",
        "       kwwwwwwwwwwwwwwkkkkkk    ",
        "       kwkkkkkkkkkkkkwwwwwwk    ",
        "       kwwwwwwwwwwwwwwwwwwwk    ",
        "       kwkkkkkkkkkkkkkkkwwwk    ",
        "       kwwwwwwwwwwwwwwwwwwwk    ",
        "       kwkkkkkkkkkkwwwwwwwwk    ",
        "       kwwwwwwwwwwwwwwwwwwwk    ",
        "       kwkkkkkkkkkkkkkkkkwwk    ",
        "       kwwwwwwwwwwwwwwwwwwwk    ",
        "       kwkkkkkkkkkkkkkwwwwwk    ",
        "       kwwwwwwwwwwwwwwwwwwwk    ",
        "       kwkkkkkkkkkkkkkkkkwwk    ",
        "       kwwwwwwwwwwwwwwwwwwwk    ",
        "       kwkkkkkkkwwwwwwwwwwwk    ",
        "       kwwwwwwwwwwwwwwwwwwwk    ",
        "       kwkkkkkkkkkkkkkkkwwwk    ",
        "       kwwwwwwwwwwwwwwwwwwwk    ",
        "       kwkkkkkkkkkkkkwwwwwwk    ",
        "       kwwwwwwwwwwwwwwwwwwwk    ",
        "       kwwwwwwwwwwwwwwwwwwwk    ",
        "       kkkkkkkkkkkkkkkkkkkkk    ",
        "                                ",
        "                                ",
        "                                ",
        "                                ",
    });
}

// clang-format on

}  // namespace

// Users find an icon by its id and not by its place in the list. IconExporter searches for
// mainWindow and ends with an error if that entry is gone.
std::vector<std::pair<ULONG, pm::IconTemplate>> editorIcons() {
    return {
        {resource::mainWindow, applicationIcon()},
        {resource::fileWindowIcon, fileWindowIcon()},
    };
}
