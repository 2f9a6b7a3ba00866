// The editor's resources load by identifier through the platform with the texts and values the
// program relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/resources/EditorResources.h"
#include "pm/dialogs/DialogUnits.h"
#include "pm/pm.h"
#include "tests/main/ResourceFixture.h"

namespace {

// Compares the strings, menu bar, accelerators and dialogs that the platform's load calls return
// for module 0 with tables of expected rows. The base fixture registers the resources once for the
// suite and gives each test an anchor block and a queue, which the load calls need. The tests walk
// a table, load or look up each row, and also compare counts, so an extra string, menu item,
// accelerator or dialog control fails just as a lost one does. A change to one of these resources
// therefore needs the same change in its table here.
class ResourcesTest : public ResourceTest {};

struct StringRow {
    ULONG id;
    const char* text;
};

// Each identifier may stand here only once, because the number of rows is compared with the size
// of the registered table. Identifier 5 must stay unused, since the test asks for it as a string
// that does not exist. Texts must stay below 256 characters to fit the test's buffer with the
// closing null.
const StringRow strings[] = {
    {1, "Mainwindow Error"},
    {2, "Window Error"},
    {3, "Help Error"},
    {4, "Unknown Error"},
    {99, "! Continue?"},
    {200, "Mainwindow creation error"},
    {201, "Mainwindow not initialized"},
    {300, "Window creation error"},
    {301, "Window not initialized"},
    {302, "Clientwindow not initialized"},
    {400, "Help not initialized"},
    {1000, "More..."},
    {1001, " Windows"},
    {1005, "Ctrl+F4"},
    {1006, "Ctrl+F5"},
    {1007, "Ctrl+F6"},
    {1008, "Ctrl+F7"},
    {1009, "Ctrl+F8"},
    {1010, "Ctrl+F9"},
    {1011, "Ctrl+F10"},
    {1012, "Ctrl+F11"},
    {1020, "(Untitled)"},
    {1021, "Untitled file has changed. Save?"},
    {1022, "File '%s' has changed. Save?"},
    {1023, "File Changed"},
    {1024, "File '%s' was changed by another program. Overwrite it?"},
    {1025, "%s (loading, %d%%)"},
    {1030, "Search Error"},
    {1031, "Search string '%s' not found."},
    {1040, "File Error"},
    {1041, "Could not open file '%s'!"},
    {1042, "Could not read file '%s'!"},
    {1043, "Could not create file '%s'!"},
    {1044, "Could not write file '%s'!"},
    {1045, "Could not close file '%s'!"},
    {1046, "File '%s' is too large: the editor holds at most %d characters."},
    {1047, "Could not write file '%s'! Its old text is kept in '%s'."},
    {1048, "Could not open '%s': it is a device or a pipe, not a file."},
    {1050, "Print Error"},
    {1051, "Printing canceled."},
    {1052, "Error encountered during print."},
    {1053, "Printer '%s' not found. Choose one of the installed printers."},
    {1100, "Validator"},
    {1101, "Input does not conform to picture: %s"},
    {1102, "Invalid character in input!"},
    {1103, "Value not in the Range %d to %d!"},
    {1104, "Input not in valid-list!"},
};

TEST_F(ResourcesTest, EveryStringLoadsByIdentifier) {
    for (const StringRow& row : strings) {
        char buffer[256];
        LONG length = WinLoadString(hab, 0, row.id, sizeof buffer, buffer);
        // The text is cut at the returned length and not at the null, so a wrong length fails even
        // when the buffer is right: "Ctrl+F4" must come back with 7. A negative result is raised
        // to 0 first, because as a size_t it would become a huge length and read far past the
        // buffer.
        EXPECT_EQ(std::string(buffer, size_t(std::max<LONG>(length, 0))), row.text)
            << "string " << row.id;
    }
    EXPECT_EQ(editorStringTable().size(), std::size(strings)) << "and there are no others";
    // The buffer starts as "x" so that the empty string expected below proves that the failed load
    // wrote a terminator and did not just leave the buffer alone.
    char buffer[8] = "x";
    EXPECT_EQ(WinLoadString(hab, 0, 5, sizeof buffer, buffer), 0) << "no such string";
    EXPECT_STREQ(buffer, "");
}

// ---- Menu ------------------------------------------------------------------------------------

struct MenuRow {
    const char* text;  // null for a separator
    // Zero in separator rows, where it is not compared.
    USHORT command;
};

struct PullDownRow {
    USHORT id;
    const char* text;
    std::vector<MenuRow> items;
};

// Order matters, since pull-downs and items are compared by position. Separators take a position
// too: "~File" has eight entries, and "~Quit" is at index 7 behind the separator at index 6. The
// tilde that marks the mnemonic is part of the text and is compared with it.
const std::vector<PullDownRow> menuBar = {
    {100,
     "~File",
     {{"~New", 24331},
      {"~Open...", 24332},
      {"~Save", 24333},
      {"S~ave as...", 24334},
      {"P~rint...", 24373},
      {"~Printer setup...", 24372},
      {nullptr, 0},
      {"~Quit", 24358}}},
    {200,
     "~Edit",
     {{"~Cut", 24320},
      {"C~opy", 24321},
      {"~Paste", 24322},
      {"~Delete", 24323},
      {"C~lear", 24324},
      {"~Undo", 24325},
      {nullptr, 0},
      {"~Find...", 24326},
      {"~Replace...", 24327},
      {"~Search again", 24328}}},
    {800,
     "~Window",
     {{"~Cascade", 24337},
      {"~Tile", 24336},
      {"Arrange ~Icons", 24335},
      {"C~lose All", 24338},
      {nullptr, 0},
      {"~Minimize All", 24340},
      {"M~aximize All", 24341},
      {"~Restore All", 24342},
      {"~Horizontal", 24343},
      {"~Vertical", 24344}}},
    {900,
     "~Help",
     {{"Help i~ndex", 24367},
      {"G~eneral help", 24368},
      {"U~sing help", 24369},
      {"K~eys help", 24370},
      {nullptr, 0},
      {"~About", 999}}},
};

// The message carries the item's identifier and the buffer size together in its first parameter.
// The buffer starts empty, so an unknown item gives "" and the comparison fails on a defined
// value.
std::string itemText(HWND menu, USHORT id) {
    char text[64] = "";
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), text);
    return text;
}

TEST_F(ResourcesTest, EveryMenuItemLoadsWithItsTextAndCommand) {
    // The bar hangs under the object window, so the test needs no frame and nothing appears on the
    // screen.
    HWND bar = WinLoadMenu(HWND_OBJECT, 0, 3841);
    ASSERT_NE(bar, 0u);
    // A wrong count ends the test here, because the loop below pairs rows with positions and each
    // later comparison would be shifted.
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMCOUNT, nullptr, nullptr)), menuBar.size());
    for (size_t position = 0; position < menuBar.size(); ++position) {
        const PullDownRow& pullDown = menuBar[position];
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(USHORT(position)),
                                          nullptr)),
                  pullDown.id);
        EXPECT_EQ(itemText(bar, pullDown.id), pullDown.text);
        MENUITEM item{};
        // FALSE limits the search to the bar itself, without descending into the pull-downs. The
        // returned item holds the handle of the submenu, which the next checks rely on, so a
        // failure from here to the item count ends the test.
        ASSERT_TRUE(WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(pullDown.id, FALSE), &item));
        ASSERT_TRUE(item.afStyle & MIS_SUBMENU) << pullDown.text;
        HWND menu = item.hwndSubMenu;
        ASSERT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr)),
                  pullDown.items.size());
        for (size_t index = 0; index < pullDown.items.size(); ++index) {
            const MenuRow& row = pullDown.items[index];
            USHORT id = SHORT1FROMMR(
                WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(USHORT(index)), nullptr));
            MENUITEM entry{};
            WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &entry);
            // A separator is known by its style alone. The loop must go on to the next item before
            // the comparisons below, since comparing a std::string with the row's null text is
            // undefined.
            if (row.text == nullptr) {
                EXPECT_TRUE(entry.afStyle & MIS_SEPARATOR) << pullDown.text << " item " << index;
                continue;
            }
            EXPECT_EQ(id, row.command) << row.text;
            EXPECT_EQ(itemText(menu, id), row.text);
        }
    }
    WinDestroyWindow(bar);
}

// ---- Accelerators ----------------------------------------------------------------------------

struct KeyRow {
    USHORT virtualKey;
    // Zero for the key alone. KC_VIRTUALKEY is left out here, as the test adds it to each message.
    USHORT modifiers;  // KC_ flags
    USHORT command;
};

// The same key may stand in several rows with different modifiers: F4 gives 24328 alone, 24336
// with Shift and 24359 with Ctrl. A table that ignored modifiers would fail on at least two of
// them.
const KeyRow keys[] = {
    {VK_F2, 0, 24333},        {VK_F3, 0, 24339},        {VK_F4, 0, 24328},
    {VK_F4, KC_SHIFT, 24336}, {VK_F5, KC_SHIFT, 24337}, {VK_F4, KC_CTRL, 24359},
    {VK_F5, KC_CTRL, 24360},  {VK_F6, KC_CTRL, 24361},  {VK_F7, KC_CTRL, 24362},
    {VK_F8, KC_CTRL, 24363},  {VK_F9, KC_CTRL, 24364},  {VK_F10, KC_CTRL, 24365},
    {VK_F11, KC_CTRL, 24366},
};

TEST_F(ResourcesTest, EveryAcceleratorTurnsItsKeyIntoItsCommand) {
    HACCEL table = WinLoadAccelTable(hab, 0, 3841);
    ASSERT_NE(table, 0u);
    ASSERT_TRUE(WinRegisterClass(hab, "Test Target", WinDefWindowProc, 0, 0));
    HWND target = WinCreateWindow(HWND_DESKTOP, "Test Target", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1,
                                  nullptr, nullptr);
    for (const KeyRow& key : keys) {
        // A key press as it would come from the queue: flags, a repeat count of 1 and scan code 0
        // in the first parameter, character 0 and the virtual key in the second. For Shift+F4 the
        // flags are KC_VIRTUALKEY and KC_SHIFT, and the translation must yield command 24336.
        QMSG message{target,
                     WM_CHAR,
                     MPFROMSH2CH(USHORT(KC_VIRTUALKEY | key.modifiers), 1, 0),
                     MPFROM2SHORT(0, key.virtualKey),
                     0,
                     {0, 0},
                     0};
        // On a match the call rewrites the message in place, turning WM_CHAR into WM_COMMAND. The
        // checks below therefore read the same structure, and each row needs a fresh one.
        ASSERT_TRUE(WinTranslateAccel(hab, target, table, &message)) << "key " << key.virtualKey;
        EXPECT_EQ(message.msg, WM_COMMAND);
        EXPECT_EQ(SHORT1FROMMP(message.mp1), key.command) << "key " << key.virtualKey;
        EXPECT_EQ(SHORT1FROMMP(message.mp2), CMDSRC_ACCELERATOR);
    }
    // F2 alone is in the table with command 24333, so this shows that an additional Alt keeps the
    // entry from matching.
    QMSG other{
        target, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_ALT, 1, 0), MPFROM2SHORT(0, VK_F2), 0,
        {0, 0}, 0};
    EXPECT_FALSE(WinTranslateAccel(hab, target, table, &other)) << "Alt+F2 is not in the table";
    EXPECT_EQ(editorAccelerators().entries.size(), std::size(keys)) << "and there are no others";
    WinDestroyWindow(target);
    WinDestroyAccelTable(table);
}

// ---- Dialogs ---------------------------------------------------------------------------------

constexpr USHORT none = 0xFFFF;

struct ControlRow {
    // The value none marks a control without an identifier of its own. Such a control is looked up
    // by its text, so these texts must differ within one dialog.
    USHORT id;
    const char* windowClass;
    const char* text;
    // In dialog units from the bottom left corner of the dialog's client area, with y growing
    // upwards.
    LONG x, y, cx, cy;
    ULONG style;  // the bits that must be set
};

struct DialogRow {
    ULONG id;
    const char* title;
    // In dialog units, but of two different rectangles: x and y are checked against the corner of
    // the whole frame, cx and cy against the size of its client area.
    LONG x, y, cx, cy;
    ULONG frameFlags;
    std::vector<ControlRow> controls;
};

// These constants hold the bits a row demands. Other bits may be set as well, except for the tab
// stop and the bits that tell the kind of control, which must agree both ways. So leaving
// WS_TABSTOP out of the static styles means that those controls must not have it.
constexpr ULONG tab = WS_TABSTOP | WS_VISIBLE;
constexpr ULONG push = BS_PUSHBUTTON | tab;
constexpr ULONG defaultPush = BS_PUSHBUTTON | BS_DEFAULT | tab;
constexpr ULONG check = BS_AUTOCHECKBOX | tab;
constexpr ULONG radio = BS_AUTORADIOBUTTON | tab;
constexpr ULONG entry = ES_AUTOSCROLL | ES_MARGIN | tab;
constexpr ULONG text = SS_TEXT | WS_VISIBLE;
constexpr ULONG centred = SS_TEXT | DT_CENTER | WS_VISIBLE;
constexpr ULONG group = SS_GROUPBOX | WS_VISIBLE;
constexpr ULONG titled = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;

// Shared by the Find and Replace dialogs. Since y counts from the bottom, the same coordinates
// serve both: Replace is 87 units high instead of 75, and the additional 12 units make room for
// its second entry field above this block. It must be defined before the dialogs table, which
// copies it while the file's variables are initialized in order.
const std::vector<ControlRow> searchOptions = {
    {none, WC_STATIC, "Options", 5, 23, 80, 35, group},
    {200, WC_BUTTON, "Case sensitive", 10, 38, 70, 10, check},
    {none, WC_STATIC, "Origin", 90, 23, 80, 35, group},
    {300, WC_BUTTON, "From begining", 95, 38, 70, 10, radio},
    {301, WC_BUTTON, "From cursor", 95, 28, 60, 10, radio},
};

// The first list is taken by value, so the shared lists stay unchanged and calls can be nested.
// For Replace, 6 own rows, 5 search options and 1 check box make 12 controls.
std::vector<ControlRow> plus(std::vector<ControlRow> rows, const std::vector<ControlRow>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// The controls of a dialog may stand in any order, because each is found by identifier or text,
// but their number must be exact. Texts such as "on the %s Printer" are expected with their
// placeholders, as the test loads the dialogs with the default procedure and fills nothing in.
const std::vector<DialogRow> dialogs = {
    {3843,
     "MDI Windows",
     93,
     37,
     150,
     85,
     titled,
     {{100, WC_LISTBOX, "", 5, 24, 140, 56, tab},
      {1, WC_BUTTON, "~Ok", 6, 5, 40, 14, push},
      {2, WC_BUTTON, "~Cancel", 49, 5, 40, 14, push}}},
    {3844,
     "",
     89,
     65,
     151,
     54,
     titled,
     {{101, WC_ENTRYFIELD, "", 7, 26, 136, 8, entry},
      {100, WC_STATIC, "", 5, 41, 140, 8, text},
      {1, WC_BUTTON, "~Ok", 6, 4, 40, 14, defaultPush},
      {2, WC_BUTTON, "~Cancel", 49, 4, 40, 14, push}}},
    {3845, "Find", 80, 32, 175, 75, titled,
     plus({{1, WC_BUTTON, "~Ok", 6, 4, 40, 14, defaultPush},
           {2, WC_BUTTON, "~Cancel", 49, 4, 40, 14, push},
           {100, WC_ENTRYFIELD, "", 65, 63, 103, 8, entry},
           {none, WC_STATIC, "Text to find:", 5, 63, 55, 8, text}},
          searchOptions)},
    {3846, "Replace", 80, 20, 175, 87, titled,
     plus(plus({{1, WC_BUTTON, "~Ok", 6, 4, 40, 14, defaultPush},
                {2, WC_BUTTON, "~Cancel", 49, 4, 40, 14, push},
                {100, WC_ENTRYFIELD, "", 77, 75, 91, 8, entry},
                {none, WC_STATIC, "Text to find:", 5, 75, 55, 8, text},
                {101, WC_ENTRYFIELD, "", 77, 63, 91, 8, entry},
                {none, WC_STATIC, "Text to replace:", 5, 63, 68, 8, text}},
               searchOptions),
          {{201, WC_BUTTON, "Change all", 10, 28, 69, 10, check}})},
    {3849,
     "Select Printer",
     104,
     33,
     140,
     81,
     titled,
     {{none, WC_STATIC, "Printer and port", 5, 68, 85, 8, text},
      {100, WC_LISTBOX, "", 5, 23, 130, 40, tab},
      {1, WC_BUTTON, "~Ok", 6, 4, 40, 14, defaultPush},
      {101, WC_BUTTON, "~Setup...", 49, 4, 40, 14, push},
      {2, WC_BUTTON, "~Cancel", 92, 4, 40, 14, push}}},
    {3850,
     "Print",
     93,
     25,
     160,
     93,
     titled,
     {{102, WC_STATIC, "Printer name", 5, 80, 105, 8, text},
      {none, WC_STATIC, "Print Range", 5, 22, 105, 53, group},
      {103, WC_BUTTON, "~All", 10, 57, 39, 10, radio},
      {104, WC_BUTTON, "S~election", 10, 47, 52, 10, radio},
      {105, WC_BUTTON, "~Pages", 10, 37, 39, 10, radio},
      {106, WC_STATIC, "From:", 20, 27, 25, 8, text},
      {107, WC_ENTRYFIELD, "", 47, 27, 16, 8, entry},
      {108, WC_STATIC, "To:", 70, 27, 15, 8, text},
      {109, WC_ENTRYFIELD, "", 87, 27, 16, 8, entry},
      {none, WC_STATIC, "Copies:", 5, 7, 30, 8, text},
      {111, WC_ENTRYFIELD, "", 37, 7, 16, 8, entry},
      {112, WC_BUTTON, "Collate Cop~ies", 60, 5, 72, 10, check},
      {1, WC_BUTTON, "~Ok", 114, 75, 40, 14, defaultPush},
      {2, WC_BUTTON, "~Cancel", 114, 57, 40, 14, push},
      {101, WC_BUTTON, "~Setup...", 114, 39, 40, 14, push}}},
    {3851,
     "Print",
     115,
     34,
     155,
     58,
     FCF_TITLEBAR | FCF_DLGBORDER,
     {{none, WC_STATIC, "Printing", 5, 47, 145, 8, centred},
      {101, WC_STATIC, "%s", 5, 39, 145, 8, centred},
      {102, WC_STATIC, "on the %s Printer", 5, 31, 145, 8, centred},
      {103, WC_STATIC, "connected to %s", 5, 23, 145, 8, centred},
      {2, WC_BUTTON, "~Cancel", 57, 4, 40, 14, defaultPush}}},
};

std::string windowText(HWND hwnd) {
    char buffer[128] = "";
    WinQueryWindowText(hwnd, sizeof buffer, buffer);
    return buffer;
}

std::string classOf(HWND hwnd) {
    char buffer[64] = "";
    WinQueryClassName(hwnd, sizeof buffer, buffer);
    return buffer;
}

// The dialog's items, without the frame's own controls.
std::vector<HWND> itemsOf(HWND dialog) {
    std::vector<HWND> items;
    HENUM all = WinBeginEnumWindows(dialog);
    while (HWND hwnd = WinGetNextWindow(all)) {
        USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
        // The frame's own controls have identifiers from FID_SYSMENU upwards. The value none,
        // 0xFFFF, lies in that range as well, so it has to be let in explicitly or the unnamed
        // static texts and group boxes would be lost.
        if (id < FID_SYSMENU || id == none) items.push_back(hwnd);
    }
    WinEndEnumWindows(all);
    return items;
}

// A control without identifier is found by its text.
HWND unnamedItem(const std::vector<HWND>& items, const char* text) {
    for (HWND hwnd : items) {
        // The identifier is checked too, so that a named control that happens to have the same
        // text is not taken. With no match the result is 0, which the caller's assertion reports.
        if (WinQueryWindowUShort(hwnd, QWS_ID) == none && windowText(hwnd) == text) return hwnd;
    }
    return 0;
}

TEST_F(ResourcesTest, EveryDialogControlLoadsWithItsTextPositionAndStyle) {
    // Turns the dialog units of the tables into pixels, so that no pixel sizes are fixed in this
    // test.
    pm::dialogs::DialogUnits units = pm::dialogs::DialogUnits::ofDialogFont();
    for (const DialogRow& row : dialogs) {
        SCOPED_TRACE("dialog " + std::to_string(row.id));
        HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, row.id, nullptr);
        EXPECT_NE(dialog, 0u);
        // Only this dialog is given up and the others are still checked. A control that is not
        // found further down ends the whole test instead.
        if (dialog == 0) continue;
        EXPECT_EQ(windowText(dialog), row.title);
        // Two truth values are compared, so a control must also be absent when its flag is. Dialog
        // 3851 has no FCF_SYSMENU and must come without a system menu.
        EXPECT_EQ(WinWindowFromID(dialog, FID_TITLEBAR) != 0, (row.frameFlags & FCF_TITLEBAR) != 0);
        EXPECT_EQ(WinWindowFromID(dialog, FID_SYSMENU) != 0, (row.frameFlags & FCF_SYSMENU) != 0);
        RECTL client{};
        WinQueryWindowRect(dialog, &client);
        // TRUE turns the frame's rectangle into that of its client area, still in the frame's
        // coordinates. Its left and bottom edges are then the offsets that are added to each
        // control's position below.
        WinCalcFrameRect(dialog, &client, TRUE);
        RECTL area = units.toPixels(row.x, row.y, row.cx, row.cy);
        EXPECT_EQ(client.xRight - client.xLeft, area.xRight - area.xLeft);
        EXPECT_EQ(client.yTop - client.yBottom, area.yTop - area.yBottom);

        SWP placed{};
        WinQueryWindowPos(dialog, &placed);
        EXPECT_EQ(placed.x, area.xLeft);
        EXPECT_EQ(placed.y, area.yBottom);

        std::vector<HWND> items = itemsOf(dialog);
        EXPECT_EQ(items.size(), row.controls.size()) << "and there are no others";
        for (const ControlRow& control : row.controls) {
            SCOPED_TRACE(std::string("control \"") + control.text + "\"");
            HWND item = control.id == none ? unnamedItem(items, control.text)
                                           : WinWindowFromID(dialog, control.id);
            ASSERT_NE(item, 0u);
            EXPECT_EQ(classOf(item), control.windowClass);
            EXPECT_EQ(windowText(item), control.text);
            ULONG style = WinQueryWindowULong(item, QWL_STYLE);
            EXPECT_EQ(style & control.style, control.style);
            // Push buttons, check boxes and radio buttons differ in the low bits only.
            ULONG kind = control.windowClass == std::string(WC_BUTTON)
                             ? BS_PRIMARYSTYLES | BS_DEFAULT
                             : 0x0F;
            // The check above lets additional bits pass, while this one does not: a "~Cancel"
            // listed as push fails if it has BS_DEFAULT.
            EXPECT_EQ(style & kind, control.style & kind);
            EXPECT_EQ(style & WS_TABSTOP, control.style & WS_TABSTOP)
                << "every control but the static texts is a tab stop";
            SWP swp{};
            WinQueryWindowPos(item, &swp);
            RECTL expected = units.toPixels(control.x, control.y, control.cx, control.cy);
            // An entry field's margin lies around the rectangle the template gives.
            LONG margin = (style & ES_MARGIN) && control.windowClass == std::string(WC_ENTRYFIELD)
                              ? (swp.cx - (expected.xRight - expected.xLeft)) / 2
                              : 0;
            EXPECT_GE(margin, 0);
            // The margin is measured from the window's width, and the position and height then
            // show that it is the same on all sides. If an entry field is 6 pixels wider than its
            // template, the margin is 3, and the field must begin 3 pixels further left and lower
            // and be 6 pixels higher. For other controls the margin is 0.
            WinInflateRect(hab, &expected, margin, margin);
            // The controls are children of the dialog frame, so their positions count from the
            // frame's corner and not from the client's.
            EXPECT_EQ(swp.x, client.xLeft + expected.xLeft);
            EXPECT_EQ(swp.y, client.yBottom + expected.yBottom);
            EXPECT_EQ(swp.cx, expected.xRight - expected.xLeft);
            EXPECT_EQ(swp.cy, expected.yTop - expected.yBottom);
        }
        WinDestroyWindow(dialog);
    }
}

}  // namespace
