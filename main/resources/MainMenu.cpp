// The main window's menu bar and accelerator table.
#include "framework/Commands.h"
#include "main/resources/EditorResources.h"
#include "main/resources/ResourceIds.h"
#include "pm/pmframe.h"
#include "pm/pmmenu.h"

namespace {

// The attribute 0 leaves the item enabled and unchecked until code changes it. The tilde in the
// text marks the letter that chooses the item.
pm::MenuItemTemplate item(PCSZ text, USHORT command) {
    return {MIS_TEXT, 0, command, text, {}};
}

// Separators all carry the id 0, so a single one cannot be addressed by id.
pm::MenuItemTemplate separator() {
    return {MIS_SEPARATOR, 0, 0, "", {}};
}

// The id names the pull-down itself, so that code can find it; it is not a command to be carried
// out.
pm::MenuItemTemplate pullDown(PCSZ text, USHORT id, std::vector<pm::MenuItemTemplate> items) {
    return {MIS_TEXT | MIS_SUBMENU, 0, id, text, std::move(items)};
}

// AF_VIRTUALKEY makes the code count as a VK_ key and not as a character. The cast is needed
// because the | gives a wider type, which the braces would refuse to narrow.
pm::AccelTableTemplate::Entry key(USHORT virtualKey, USHORT command, USHORT modifiers = 0) {
    return {USHORT(AF_VIRTUALKEY | modifiers), virtualKey, command};
}

}  // namespace

// Within a pull-down a letter already taken moves the tilde on: Save has the S, so "S~ave as..."
// uses the a, and Print uses the r because Printer setup has the P.
pm::MenuTemplate editorMainMenu() {
    return {{
        pullDown("~File", resource::fileMenu,
                 {
                     item("~New", command::newFile),
                     item("~Open...", command::open),
                     item("~Save", command::save),
                     item("S~ave as...", command::saveAs),
                     item("P~rint...", command::print),
                     item("~Printer setup...", command::printerSetup),
                     separator(),
                     item("~Quit", command::quit),
                 }),
        pullDown("~Edit", resource::editMenu,
                 {
                     item("~Cut", command::cut),
                     item("C~opy", command::copy),
                     item("~Paste", command::paste),
                     item("~Delete", command::deleteSelection),
                     item("C~lear", command::clear),
                     item("~Undo", command::undo),
                     separator(),
                     item("~Find...", command::find),
                     item("~Replace...", command::replace),
                     item("~Search again", command::searchAgain),
                 }),
        pullDown("~Window", resource::windowMenu,
                 {
                     item("~Cascade", command::cascade),
                     item("~Tile", command::tile),
                     item("Arrange ~Icons", command::arrangeIcons),
                     item("C~lose All", command::closeAll),
                     separator(),
                     item("~Minimize All", command::minimizeAll),
                     item("M~aximize All", command::maximizeAll),
                     item("~Restore All", command::restoreAll),
                     item("~Horizontal", command::horizontal),
                     item("~Vertical", command::vertical),
                 }),
        pullDown("~Help", resource::helpMenu,
                 {
                     item("Help i~ndex", command::helpIndex),
                     item("G~eneral help", command::generalHelp),
                     item("U~sing help", command::usingHelp),
                     item("K~eys help", command::keysHelp),
                     separator(),
                     item("~About", command::about),
                 }),
    }};
}

// Ctrl+F4 to Ctrl+F11 act on the active editor window, in the order of the child commands.
pm::AccelTableTemplate editorAccelerators() {
    // One key can serve several commands as long as the modifiers differ: F4 alone searches again,
    // with Shift it tiles, and with Ctrl it closes the child through the loop below.
    pm::AccelTableTemplate table{{
        key(VK_F2, command::save),
        key(VK_F3, command::newChild),
        key(VK_F4, command::searchAgain),
        key(VK_F4, command::tile, AF_SHIFT),
        key(VK_F5, command::cascade, AF_SHIFT),
    }};
    // Needs the child commands to be numbered without gaps, as the VK_F codes are. Step 0 pairs F4
    // with closeChild and step 2 pairs F6 with closeChild + 2; the <= takes in hideChild as well.
    // A command inserted between the two shifts the keys of those after it.
    for (USHORT step = 0; step <= command::hideChild - command::closeChild; ++step) {
        table.entries.push_back(
            key(USHORT(VK_F4 + step), USHORT(command::closeChild + step), AF_CONTROL));
    }
    return table;
}
