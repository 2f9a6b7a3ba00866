#include "app/HelpCalls.h"

HWND HelpCalls::createHelpInstance(HAB hab, HelpInit* init) {
    if (hab == 0 || init == nullptr) return 0;
    // The platform has no help manager to make an instance with.
    return 0;
}

BOOL HelpCalls::associateHelpInstance(HWND /*helpInstance*/, HWND /*frame*/) {
    return FALSE;
}

BOOL HelpCalls::destroyHelpInstance(HWND /*helpInstance*/) {
    return FALSE;
}
