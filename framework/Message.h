// The record every message handler receives. It lives on the window procedure's stack for one
// message; handlers get it by reference and never keep it.
#pragma once

#include "pm/pmdef.h"

struct Message {
    HWND receiver = 0;  // the window the platform delivered the message to
    ULONG msg = 0;
    MPARAM param1 = nullptr;
    MPARAM param2 = nullptr;
    MRESULT result = nullptr;  // handed back to the platform
};
