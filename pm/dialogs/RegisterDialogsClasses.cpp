#include "pm/core/SystemClasses.h"

namespace pm::dialogs {

// Filled in as the area's window classes are written.
void registerClasses() {}

}  // namespace pm::dialogs
