/*
 * Describes the file dialog as a table of controls in dialog units and turns it into a plan in
 * pixels for the current dialog font. The positions derive from a few shared measures, so the two
 * lists stay equally wide and the margins even.
 */
#include "pm/dialogs/FileDialogLayout.h"

#include "pm/dialogs/DialogUnits.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"
#include "pm/pmframe.h"

namespace pm::dialogs {

namespace {

constexpr USHORT kLabel = 0xFFFF;
constexpr ULONG kShown = WS_VISIBLE;
// Each such control starts a group of its own. Cancel leaves out WS_GROUP and so shares OK's
// group, where the arrow keys move between the two.
constexpr ULONG kStop = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
constexpr ULONG kLabelStyle = kShown | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC;
// Without DT_MNEMONIC, a tilde in a path or message shows as itself.
constexpr ULONG kTextStyle = kShown | SS_TEXT | DT_LEFT | DT_VCENTER;

// Dialog units: the client area, and the columns of the two lists.
constexpr LONG kWidth = 280, kHeight = 186;
constexpr LONG kMargin = 6, kGap = 8;
// (280 - 12 - 8) / 2 gives 130, so the right column starts at 144 and ends at 274, one margin from
// the edge.
constexpr LONG kColumn = (kWidth - 2 * kMargin - kGap) / 2;
constexpr LONG kRightColumn = kMargin + kColumn + kGap;
constexpr LONG kInner = kWidth - 2 * kMargin;

struct Item {
    const char* windowClass;
    std::string text;
    ULONG style;
    LONG x, y, cx, cy;
    USHORT id;
};

}  // namespace

DialogPlan FileDialogLayout::plan(const std::string& title, const std::string& okText) {
    // Heights count upwards from the bottom edge, so the buttons at 5 are lowest.
    const Item items[] = {
        {WC_STATIC, "Folder:", kTextStyle, kMargin, 170, 30, 9, kLabel},
        {WC_STATIC, "", kTextStyle, kMargin + 32, 170, kInner - 32, 9, kFolderText},
        {WC_STATIC, "File ~name:", kLabelStyle, kMargin, 157, kInner, 9, kLabel},
        {WC_ENTRYFIELD, "", kStop | ES_MARGIN | ES_AUTOSCROLL, kMargin + 1, 146, kInner - 2, 9,
         kNameField},
        {WC_STATIC, "F~olders:", kLabelStyle, kMargin, 130, kColumn, 9, kLabel},
        {WC_LISTBOX, "", kStop, kMargin, 38, kColumn, 91, kFolderList},
        {WC_STATIC, "F~iles:", kLabelStyle, kRightColumn, 130, kColumn, 9, kFileLabel},
        {WC_LISTBOX, "", kStop, kRightColumn, 38, kColumn, 91, kFileList},
        {WC_STATIC, "", kTextStyle, kMargin, 25, kInner, 9, kStatusText},
        {WC_BUTTON, okText, kStop | BS_PUSHBUTTON | BS_DEFAULT, kMargin, 5, 50, 14, DID_OK},
        {WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kMargin + 56, 5, 50, 14,
         DID_CANCEL},
    };
    DialogUnits units = DialogUnits::ofDialogFont();
    DialogPlan plan;
    plan.title = title;
    plan.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    plan.clientSize = {units.toPixelsX(kWidth), units.toPixelsY(kHeight)};
    for (const Item& item : items) {
        plan.items.push_back({item.windowClass, item.text, item.style,
                              units.toPixels(item.x, item.y, item.cx, item.cy), item.id, nullptr});
    }
    return plan;
}

}  // namespace pm::dialogs
