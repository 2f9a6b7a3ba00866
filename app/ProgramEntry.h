// The program's entry: main() answers runProgram<TheApplication>("Name").
#pragma once

#include "app/ExitHook.h"
#include "app/FrameworkStartup.h"
#include "pm/pmdef.h"

template <typename ConcreteApplication>
int runProgram(PCSZ name) {
    startFramework();
    ExitHook::install(name);
    // The one application object is static; it is shut down, never freed.
    static ConcreteApplication application(name);
    application.start();
    application.run();
    application.destroy();
    return 0;
}
