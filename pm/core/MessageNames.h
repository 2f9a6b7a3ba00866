// The platform's names of its messages, for whatever shows a message to a person: the trace and
// the test spy's reports.
#pragma once

#include <string>

#include "pm/pmwin.h"

namespace pm::core {

// The name the platform's headers give the message; WM_USER+n for an application's own; the
// number in hexadecimal for anything else.
std::string messageName(ULONG msg);

}  // namespace pm::core
