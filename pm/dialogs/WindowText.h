// A window's text as a string.
#pragma once

#include <string>

#include "pm/pmwin.h"

namespace pm::dialogs {

std::string windowText(HWND hwnd);

}  // namespace pm::dialogs
