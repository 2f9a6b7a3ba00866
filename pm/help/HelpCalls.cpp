// The help manager's calls. The library is found and checked before any window is made, so that
// a program learns at once, from the return code, that it has no help.
#include <cstdio>

#include "pm/base/CodePage850.h"
#include "pm/core/ThreadContext.h"
#include "pm/help/HelpInstance.h"
#include "pm/help/HelpLibraryFile.h"
#include "pm/help/HelpLibrarySearch.h"
#include "pm/pmhelp.h"

namespace {

using pm::help::HelpInstance;
using pm::help::HelpLibraryFile;
using pm::help::HelpLibrarySearch;

HWND refuse(PHELPINIT init, ULONG code, const std::string& name, const std::string& why) {
    init->ulReturnCode = code;
    std::fprintf(stderr, "help library %s: %s\n", name.c_str(), why.c_str());
    return 0;
}

}  // namespace

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinit) {
    if (!phinit) {
        pm::core::currentThread().lastError = PMERR_PARAMETER_OUT_OF_RANGE;
        return 0;
    }
    phinit->ulReturnCode = 0;
    if (!phinit->pszHelpLibraryName || !*phinit->pszHelpLibraryName) {
        phinit->ulReturnCode = HMERR_NO_LIBRARY_NAME;
        return 0;
    }
    // File names are code page 850 inside the system and UTF-8 on Linux.
    std::string name = pm::base::CodePage850::toUtf8(phinit->pszHelpLibraryName);
    auto path = HelpLibrarySearch::find(name);
    if (!path)
        return refuse(phinit, HMERR_LIBRARY_NOT_FOUND, name,
                      "not found beside the program or in the folders of HELP");
    auto loaded = HelpLibraryFile::load(*path);
    if (!loaded.library) return refuse(phinit, loaded.returnCode, *path, loaded.message);
    HelpInstance::registerClasses(hab);
    HWND instance = HelpInstance::create(*phinit, std::move(loaded.library));
    if (!instance) phinit->ulReturnCode = HMERR_NO_HELP_WINDOW;
    return instance;
}

BOOL WinAssociateHelpInstance(HWND hwndHelp, HWND hwndApp) {
    if (hwndHelp == 0) return HelpInstance::dissociate(hwndApp) ? TRUE : FALSE;
    return HelpInstance::associate(hwndHelp, hwndApp) ? TRUE : FALSE;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
    auto instance = HelpInstance::of(hwndHelpInstance);
    if (!instance) return FALSE;
    instance->destroy();
    return WinDestroyWindow(hwndHelpInstance);
}
