/*
 * Empties the thread's creation slot and removes the process-wide new handler.
 */
#include "app/FrameworkStartup.h"

#include <new>

#include "framework/WindowProcedure.h"

void startFramework() {
    setCreatingObject(nullptr);
    std::set_new_handler(nullptr);
}
