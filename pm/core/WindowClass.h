// A registered window class.
#pragma once

#include <string>

#include "pm/pmwin.h"

namespace pm::core {

struct WindowClass {
    std::string name;
    PFNWP procedure = nullptr;
    ULONG style = 0;
    ULONG windowDataBytes = 0;
};

}  // namespace pm::core
