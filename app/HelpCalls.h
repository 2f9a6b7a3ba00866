// The help manager's calls and record, as the application makes them. The platform has no help
// manager yet; everything the framework asks of it goes through this one seam, so that putting
// the platform's help calls behind it is the only change when the help manager comes.
#pragma once

#include "pm/pmwin.h"

// The help manager's initialisation record. Its size field holds sizeof(HelpInit): the record
// holds pointers, so it is larger than the 44 bytes of the 32-bit layout.
struct HelpInit {
    ULONG cb = 0;
    ULONG ulReturnCode = 0;
    PSZ pszTutorialName = nullptr;
    // 0xFFFF0000 | id names the help table resource `id` of the module instead of an address.
    std::uintptr_t phtHelpTable = 0;
    HMODULE hmodHelpTableModule = 0;
    HMODULE hmodAccelActionBarModule = 0;
    ULONG idAccelTable = 0;
    ULONG idActionBar = 0;
    PSZ pszHelpWindowTitle = nullptr;
    ULONG fShowPanelId = 0;
    PSZ pszHelpLibraryName = nullptr;
};

class HelpCalls {
  public:
    static constexpr ULONG HM_ERROR = 0x022E;
    static constexpr ULONG CMIC_SHOW_PANEL_ID = 1;
    // The help table that is resource 0 of the program's own module.
    static constexpr std::uintptr_t helpTableResource0 = 0xFFFF0000;

    // Answers the help instance, or 0 when none can be made. Without a help manager on the
    // platform none can, and the application goes on without help.
    static HWND createHelpInstance(HAB hab, HelpInit* init);
    static BOOL associateHelpInstance(HWND helpInstance, HWND frame);
    static BOOL destroyHelpInstance(HWND helpInstance);
};
