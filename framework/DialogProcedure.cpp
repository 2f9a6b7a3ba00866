// Kept apart from the window procedure so that programs without dialogs do not need the
// platform's dialog manager.
#include "framework/WindowObject.h"
#include "framework/WindowProcedure.h"
#include "pm/pmdlg.h"

namespace {

// A dialog names its object as the creation parameter of WM_INITDLG; any other first message
// takes the object this thread is creating. Either way an object that has its window is no
// longer being created: left there, it would be handed to the next window, or back to its own
// window once that has freed it.
WindowObject* bindFirstMessage(HWND handle, ULONG msg, MPARAM param2) {
    if (msg == WM_INITDLG && param2 != nullptr) {
        WindowObject* object = static_cast<WindowObject*>(param2);
        if (creatingObject() == object) setCreatingObject(nullptr);
        adoptWindow(*object, handle);
        return object;
    }
    WindowObject* object = creatingObject();
    if (object == nullptr) return nullptr;
    setCreatingObject(nullptr);
    adoptWindow(*object, handle);
    return object;
}

}  // namespace

MRESULT dialogProcedure(HWND handle, ULONG msg, MPARAM param1, MPARAM param2) {
    WindowObject* object = objectOf(handle);
    if (object == nullptr) object = bindFirstMessage(handle, msg, param2);
    if (object == nullptr) return WinDefDlgProc(handle, msg, param1, param2);
    return deliverToObject(*object, handle, msg, param1, param2);
}
