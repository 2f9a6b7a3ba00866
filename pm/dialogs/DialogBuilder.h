// Makes a dialog window: a frame window (title bar, system menu and border as asked) whose
// procedure is the dialog procedure, with the items as its children, sized and placed in
// pixels. Both template dialogs and the message box are made here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pm/dialogs/DialogState.h"
#include "pm/pmwin.h"

namespace pm::dialogs {

struct DialogItemPlan {
    std::string windowClass;
    std::string text;
    ULONG style = 0;
    RECTL rect{};  // pixels within the dialog's client area
    USHORT id = 0;
    PVOID controlData = nullptr;
};

struct DialogPlan {
    HWND parent = HWND_DESKTOP;
    HWND owner = 0;
    std::string title;
    ULONG style = 0;        // WS_VISIBLE shows the dialog once it is set up
    ULONG frameFlags = 0;   // FCF_ flags of the frame controls
    POINTL position{0, 0};  // lower left corner of the frame, in the parent
    SIZEL clientSize{0, 0};
    ULONG id = 0;
    HMODULE module = 0;
    PFNWP procedure = nullptr;  // none: WinDefDlgProc
    bool isMessageBox = false;
    std::vector<DialogItemPlan> items;
};

// The dialog, 0 when a window could not be made (nothing is left behind) or the dialog
// procedure destroyed the dialog while it set it up; and its record, which tells whether the
// dialog was dismissed while it was set up, even when it is gone.
struct BuiltDialog {
    HWND hwnd = 0;
    std::shared_ptr<DialogState> state;
};

class DialogBuilder {
  public:
    // Makes the frame and the items, then sends WM_INITDLG with the first tab item and the
    // creation parameters.
    static BuiltDialog build(const DialogPlan& plan, PVOID createParams);

  private:
    static HWND makeFrame(const DialogPlan& plan);
    static bool placeFrame(HWND frame, const DialogPlan& plan, POINTL& clientOrigin);
    static bool makeItems(HWND frame, const DialogPlan& plan, POINTL clientOrigin);
    static BuiltDialog initialize(HWND frame, const DialogPlan& plan, PVOID createParams);
};

}  // namespace pm::dialogs
