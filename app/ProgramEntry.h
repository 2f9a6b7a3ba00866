// The program's entry: main() answers runProgram<TheApplication>("Name"), with any further
// values the application's constructor takes after the name.
#pragma once

#include <utility>

#include "app/ExitHook.h"
#include "app/FrameworkStartup.h"
#include "pm/pmdef.h"

template <typename ConcreteApplication, typename... Arguments>
int runProgram(PCSZ name, Arguments&&... arguments) {
    startFramework();
    ExitHook::install(name);
    // The one application object is static; it is shut down, never freed.
    static ConcreteApplication application(name, std::forward<Arguments>(arguments)...);
    application.start();
    application.run();
    application.destroy();
    return 0;
}
