// The one window procedure of every framework window class and subclassed window, the one
// dialog procedure of every framework dialog, and the binding between windows and objects.
#pragma once

#include "pm/pmwin.h"

class WindowObject;

// The object bound to a window lives in the window's first word (the classes register four
// bytes of window words; a word here is pointer-sized). False when the window keeps no words,
// as the platform's menus do: no object can be bound to it.
bool bindObject(HWND handle, WindowObject* object);
WindowObject* objectOf(HWND handle);

// Binds the object to the window and records the handle in the object.
void adoptWindow(WindowObject& object, HWND handle);

// The object whose window this thread is creating: stored immediately before the platform
// call that creates the window and taken over by the first message the procedure binds.
WindowObject* creatingObject();
void setCreatingObject(WindowObject* object);

// Wraps one message in a record, dispatches it by its number and answers the record's result.
MRESULT deliverToObject(WindowObject& object, HWND handle, ULONG msg, MPARAM param1, MPARAM param2);

MRESULT windowProcedure(HWND handle, ULONG msg, MPARAM param1, MPARAM param2);
MRESULT dialogProcedure(HWND handle, ULONG msg, MPARAM param1, MPARAM param2);
