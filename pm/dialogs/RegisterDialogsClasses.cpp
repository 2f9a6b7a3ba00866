#include "pm/core/SystemClasses.h"
#include "pm/dialogs/FontDialogSample.h"
#include "pm/dialogs/MessageBoxIcon.h"
#include "pm/dialogs/MessageText.h"

namespace pm::dialogs {

// Dialogs are frame windows; the dialog manager's own classes are the parts of the message box
// and of the standard dialogs.
void registerClasses() {
    HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
    WinRegisterClass(hab, MessageBoxIcon::kClassName, MessageBoxIcon::procedure, 0, 0);
    WinRegisterClass(hab, MessageText::kClassName, MessageText::procedure, 0, 0);

    WinRegisterClass(hab, FontDialogSample::kClassName, FontDialogSample::procedure, 0, 0);
}

}  // namespace pm::dialogs
