/*
 * Registers the frame, menu, control and dialog classes once per process, however many threads
 * ask.
 */
#include "pm/core/SystemClasses.h"

#include <mutex>

namespace pm::core {

void registerSystemClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        frame::registerClasses();
        menus::registerClasses();
        controls::registerClasses();
        dialogs::registerClasses();
    });
}

}  // namespace pm::core
