/*
 * Finds the object behind a window and hands it the window's messages, each wrapped in a record
 * whose result goes back to the platform. A window without an object gets one at WM_CREATE from a
 * per-thread slot filled before the window was made. Any earlier message leaves that slot alone
 * and takes the platform's default handling.
 */
#include "framework/WindowProcedure.h"

#include "framework/WindowObject.h"

namespace {

thread_local WindowObject* creating = nullptr;

WindowObject* takeCreatingObject(HWND handle) {
    WindowObject* object = creating;
    // Emptied before WM_CREATE is dispatched, so a window made by that handler cannot claim this
    // object too.
    creating = nullptr;
    adoptWindow(*object, handle);
    return object;
}

}  // namespace

bool bindObject(HWND handle, WindowObject* object) {
    return WinSetWindowPtr(handle, QWL_USER, object);
}

WindowObject* objectOf(HWND handle) {
    if (handle == 0) return nullptr;
    return static_cast<WindowObject*>(WinQueryWindowPtr(handle, QWL_USER));
}

void adoptWindow(WindowObject& object, HWND handle) {
    object.handle_ = handle;
    bindObject(handle, &object);
}

MRESULT deliverToObject(WindowObject& object, HWND handle, ULONG msg, MPARAM param1,
                        MPARAM param2) {
    Message message{handle, msg, param1, param2, nullptr};
    dispatch(object, message, messageIndex(msg), DefaultSlot::windowProc);
    return message.result;
}

WindowObject* creatingObject() {
    return creating;
}

void setCreatingObject(WindowObject* object) {
    creating = object;
}

MRESULT windowProcedure(HWND handle, ULONG msg, MPARAM param1, MPARAM param2) {
    WindowObject* object = objectOf(handle);
    if (object == nullptr) {
        if (msg != WM_CREATE || creating == nullptr) {
            return WinDefWindowProc(handle, msg, param1, param2);
        }
        object = takeCreatingObject(handle);
    }
    return deliverToObject(*object, handle, msg, param1, param2);
}
