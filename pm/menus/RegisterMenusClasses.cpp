#include "pm/core/SystemClasses.h"

namespace pm::menus {

// Filled in as the area's window classes are written.
void registerClasses() {}

}  // namespace pm::menus
