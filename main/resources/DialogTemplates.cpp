// The dialog templates, in dialog units from the lower left corner of each dialog. Every
// control but the static texts is a tab stop; each starts a group of its own except the second
// radio button of a pair, so that the arrow keys move between the two.
#include "main/resources/EditorResources.h"
#include "main/resources/ResourceIds.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"
#include "pm/pmframe.h"

namespace {

// Has neither WS_TABSTOP nor WS_GROUP, so Tab passes static texts and group boxes by.
constexpr ULONG shown = WS_VISIBLE;
constexpr ULONG tabGroup = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
constexpr ULONG dialogStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS;
// The default frame of dialog(); printProgress() passes a set of its own without the system menu.
constexpr ULONG dialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;

using Item = pm::DialogItemTemplate;

Item pushButton(USHORT id, PCSZ text, LONG x, LONG y, LONG cx, LONG cy) {
    return {WC_BUTTON, text, BS_PUSHBUTTON | tabGroup, x, y, cx, cy, id};
}
Item defaultButton(USHORT id, PCSZ text, LONG x, LONG y, LONG cx, LONG cy) {
    return {WC_BUTTON, text, BS_PUSHBUTTON | BS_DEFAULT | tabGroup, x, y, cx, cy, id};
}
Item checkBox(USHORT id, PCSZ text, LONG x, LONG y, LONG cx, LONG cy) {
    return {WC_BUTTON, text, BS_AUTOCHECKBOX | tabGroup, x, y, cx, cy, id};
}
Item firstRadio(USHORT id, PCSZ text, LONG x, LONG y, LONG cx, LONG cy) {
    return {WC_BUTTON, text, BS_AUTORADIOBUTTON | tabGroup, x, y, cx, cy, id};
}
// Leaves out WS_GROUP, so the button joins the group opened before it and has to follow its
// firstRadio() directly in the item list. Choosing one auto radio button clears the others of its
// group.
Item nextRadio(USHORT id, PCSZ text, LONG x, LONG y, LONG cx, LONG cy) {
    return {WC_BUTTON, text, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_TABSTOP, x, y, cx, cy, id};
}
// ES_AUTOSCROLL lets the text run wider than the field, so cx limits what is seen and not what can
// be typed.
Item entryField(USHORT id, LONG x, LONG y, LONG cx, LONG cy) {
    return {WC_ENTRYFIELD, "", ES_LEFT | ES_AUTOSCROLL | ES_MARGIN | tabGroup, x, y, cx, cy, id};
}
Item listBox(USHORT id, LONG x, LONG y, LONG cx, LONG cy) {
    return {WC_LISTBOX, "", tabGroup, x, y, cx, cy, id};
}
Item staticText(USHORT id, PCSZ text, LONG x, LONG y, LONG cx, LONG cy, ULONG alignment = DT_LEFT) {
    return {WC_STATIC, text, SS_TEXT | alignment | DT_TOP | shown, x, y, cx, cy, id};
}
// Fixed texts share noIdentifier and cannot be addressed one by one; a text that code has to
// change needs staticText() with an id of its own.
Item label(PCSZ text, LONG x, LONG y, LONG cx, LONG cy) {
    return staticText(resource::noIdentifier, text, x, y, cx, cy);
}
// Draws only the frame and its caption. Which radio buttons belong together depends on WS_GROUP in
// the buttons, not on their lying inside this box.
Item groupBox(PCSZ text, LONG x, LONG y, LONG cx, LONG cy) {
    return {WC_STATIC, text, SS_GROUPBOX | shown, x, y, cx, cy, resource::noIdentifier};
}

// The order of the items is also the order in which Tab visits the controls, so moving an entry in
// a list changes the keyboard path.
pm::DialogTemplate dialog(PCSZ title, LONG x, LONG y, LONG cx, LONG cy, std::vector<Item> items,
                          ULONG frameFlags = dialogFrame) {
    return {title, dialogStyle, frameFlags, x, y, cx, cy, std::move(items)};
}

pm::DialogTemplate windowList() {
    return dialog("MDI Windows", 93, 37, 150, 85,
                  {
                      listBox(100, 5, 24, 140, 56),
                      pushButton(DID_OK, "~Ok", 6, 5, 40, 14),
                      pushButton(DID_CANCEL, "~Cancel", 49, 5, 40, 14),
                  });
}

pm::DialogTemplate textInput() {
    // The entry field heads the list and is the first tab stop, although it is drawn below static
    // text 100, which has an id so that code can address it.
    return dialog("", 89, 65, 151, 54,
                  {
                      entryField(101, 7, 26, 136, 8),
                      staticText(100, "", 5, 41, 140, 8),
                      defaultButton(DID_OK, "~Ok", 6, 4, 40, 14),
                      pushButton(DID_CANCEL, "~Cancel", 49, 4, 40, 14),
                  });
}

// The options and origin boxes that find and replace share.
std::vector<Item> searchOptions() {
    // Both callers must be 175 units wide and keep the band from y 23 to 58 free: their buttons
    // end at 18 and their lowest entry field starts at 63. Ids 200, 300 and 301 must not be reused
    // there. The row at y 28 inside the Options box stays empty for the extra check box of
    // replace().
    return {
        groupBox("Options", 5, 23, 80, 35),
        checkBox(200, "Case sensitive", 10, 38, 70, 10),
        groupBox("Origin", 90, 23, 80, 35),
        firstRadio(300, "From begining", 95, 38, 70, 10),
        nextRadio(301, "From cursor", 95, 28, 60, 10),
    };
}

pm::DialogTemplate find() {
    std::vector<Item> items = {
        defaultButton(DID_OK, "~Ok", 6, 4, 40, 14),
        pushButton(DID_CANCEL, "~Cancel", 49, 4, 40, 14),
        entryField(100, 65, 63, 103, 8),
        label("Text to find:", 5, 63, 55, 8),
    };
    // The loop keeps the returned vector alive until it ends, so its items can be moved out
    // instead of copied.
    for (Item& option : searchOptions()) items.push_back(std::move(option));
    return dialog("Find", 80, 32, 175, 75, std::move(items));
}

// One more entry row makes this dialog 12 units taller than find(), 87 against 75. Its y is 12
// lower, 20 against 32, so both have their top edge at 107.
pm::DialogTemplate replace() {
    std::vector<Item> items = {
        defaultButton(DID_OK, "~Ok", 6, 4, 40, 14),
        pushButton(DID_CANCEL, "~Cancel", 49, 4, 40, 14),
        entryField(100, 77, 75, 91, 8),
        label("Text to find:", 5, 75, 55, 8),
        entryField(101, 77, 63, 91, 8),
        label("Text to replace:", 5, 63, 68, 8),
    };
    for (Item& option : searchOptions()) items.push_back(std::move(option));
    // Comes after the shared items because a control with WS_GROUP between radio buttons 300 and
    // 301 would split their group. It fills the free row of the Options box.
    items.push_back(checkBox(201, "Change all", 10, 28, 69, 10));
    return dialog("Replace", 80, 20, 175, 87, std::move(items));
}

pm::DialogTemplate printerSelection() {
    // Item ids count only within one dialog: 100 is a list box here and an entry field in find().
    return dialog("Select Printer", 104, 33, 140, 81,
                  {
                      label("Printer and port", 5, 68, 85, 8),
                      listBox(100, 5, 23, 130, 40),
                      defaultButton(DID_OK, "~Ok", 6, 4, 40, 14),
                      pushButton(101, "~Setup...", 49, 4, 40, 14),
                      pushButton(DID_CANCEL, "~Cancel", 92, 4, 40, 14),
                  });
}

pm::DialogTemplate printOptions() {
    // Radio buttons 103 to 105 form one group of three. The page fields lie on the row below the
    // last of them, and their captions 106 and 108 have ids, unlike the fixed Copies label, so
    // code can address them too.
    return dialog("Print", 93, 25, 160, 93,
                  {
                      staticText(102, "Printer name", 5, 80, 105, 8),
                      groupBox("Print Range", 5, 22, 105, 53),
                      firstRadio(103, "~All", 10, 57, 39, 10),
                      nextRadio(104, "S~election", 10, 47, 52, 10),
                      nextRadio(105, "~Pages", 10, 37, 39, 10),
                      staticText(106, "From:", 20, 27, 25, 8),
                      entryField(107, 47, 27, 16, 8),
                      staticText(108, "To:", 70, 27, 15, 8),
                      entryField(109, 87, 27, 16, 8),
                      label("Copies:", 5, 7, 30, 8),
                      entryField(111, 37, 7, 16, 8),
                      checkBox(112, "Collate Cop~ies", 60, 5, 72, 10),
                      defaultButton(DID_OK, "~Ok", 114, 75, 40, 14),
                      pushButton(DID_CANCEL, "~Cancel", 114, 57, 40, 14),
                      pushButton(101, "~Setup...", 114, 39, 40, 14),
                  });
}

// The three numbered texts are formats that the print job fills in.
pm::DialogTemplate printProgress() {
    // Cancel is the only tab stop and also the default button, so Enter cancels just as Escape
    // does.
    return dialog("Print", 115, 34, 155, 58,
                  {
                      staticText(resource::noIdentifier, "Printing", 5, 47, 145, 8, DT_CENTER),
                      staticText(101, "%s", 5, 39, 145, 8, DT_CENTER),
                      staticText(102, "on the %s Printer", 5, 31, 145, 8, DT_CENTER),
                      staticText(103, "connected to %s", 5, 23, 145, 8, DT_CENTER),
                      defaultButton(DID_CANCEL, "~Cancel", 57, 4, 40, 14),
                  },
                  FCF_TITLEBAR | FCF_DLGBORDER);
}

}  // namespace

// Builds new templates on each call. The first member of a pair is the id the dialog is registered
// under, so no two entries may share one.
std::vector<std::pair<ULONG, pm::DialogTemplate>> editorDialogs() {
    return {
        {resource::windowListDialog, windowList()},
        {resource::textInputDialog, textInput()},
        {resource::findDialog, find()},
        {resource::replaceDialog, replace()},
        {resource::printerSelectionDialog, printerSelection()},
        {resource::printDialog, printOptions()},
        {resource::printProgressDialog, printProgress()},
    };
}
