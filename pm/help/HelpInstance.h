// A help instance: an object window that answers the help manager's requests (HM_ messages) by
// showing a panel of its library in its help window, which it makes when first needed. It is
// associated with the program's windows: F1 and WM_HELP in such a window, or in any window
// inside it or owned by it, show the general help panel, and a request that fails is reported
// with HM_ERROR to the window associated last.
#pragma once

#include <memory>
#include <string>

#include "pm/help/HelpLibrary.h"
#include "pm/pmhelp.h"

namespace pm::help {

class HelpInstance {
  public:
    static constexpr PCSZ kClassName = "PM_HelpInstance";

    // Registers the help manager's window classes, once for the process.
    static void registerClasses(HAB hab);
    // Makes the instance's window for a loaded library; 0 when it cannot be made.
    static HWND create(const HELPINIT& init, std::shared_ptr<const HelpLibrary> library);
    static std::shared_ptr<HelpInstance> of(HWND hwndHelp);
    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    static bool associate(HWND hwndHelp, HWND window);
    static bool dissociate(HWND window);
    // The help instance of the window, or of the nearest window it is inside of or owned by;
    // 0 when there is none.
    static HWND associatedWith(HWND window);
    // WM_HELP in a window: shows the general help panel of its help instance; false when the
    // window has none.
    static bool showHelpFor(HWND window);

    HelpInstance(HWND hwnd, const HELPINIT& init, std::shared_ptr<const HelpLibrary> library);

    const HelpLibrary& library() const { return *library_; }
    // The help window's frame; 0 while it is closed.
    HWND helpWindow() const;
    HWND associatedWindow() const { return associated_; }
    // Shows the panel in the help window and brings it to the front; 0 or the HMERR_ code.
    ULONG show(USHORT panel);
    void destroy();

  private:
    MRESULT handle(ULONG msg, MPARAM mp1, MPARAM mp2);
    ULONG displayHelp(MPARAM mp1, MPARAM mp2);
    ULONG showNamed(std::string_view name);
    ULONG fail(ULONG code) const;
    HWND makeHelpWindow();

    HWND hwnd_;
    std::shared_ptr<const HelpLibrary> library_;
    std::string title_;
    bool showPanelId_;
    HWND associated_ = 0;
    HWND frame_ = 0;
};

}  // namespace pm::help
