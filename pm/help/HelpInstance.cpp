/*
 * Turns help manager messages into panels shown in one reusable help window. A request is reduced
 * to a panel number, by way of a name where needed, and show() then finds or makes the frame,
 * hands the number to the viewer in its client window and raises it. Failures pass through fail(),
 * which tells the associated window and returns the code to the sender. Associations are kept as
 * state on the program's windows and hold only the instance's handle, so each use checks that the
 * handle still leads to an instance.
 */
#include "pm/help/HelpInstance.h"

#include <algorithm>
#include <mutex>

#include "pm/core/WindowStates.h"
#include "pm/help/HelpViewer.h"
#include "pm/pmframe.h"

namespace pm::help {

namespace {

constexpr LONG kWindowWidth = 520;
constexpr LONG kWindowHeight = 440;

// What an associated window keeps: the help instance it was given.
struct HelpAssociation {
    HWND instance = 0;
};

bool isWindow(HWND hwnd) {
    return hwnd && WinIsWindow(0, hwnd);
}

}  // namespace

void HelpInstance::registerClasses(HAB hab) {
    static std::once_flag once;
    std::call_once(once, [hab] {
        WinRegisterClass(hab, kClassName, procedure, 0, 0);
        WinRegisterClass(hab, HelpViewer::kClassName, HelpViewer::procedure, 0, 0);
    });
}

HWND HelpInstance::create(const HELPINIT& init, std::shared_ptr<const HelpLibrary> library) {
    HWND hwnd = WinCreateWindow(HWND_OBJECT, kClassName, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr,
                                nullptr);
    if (!hwnd) return 0;
    auto instance = std::make_shared<HelpInstance>(hwnd, init, std::move(library));
    // Until this succeeds procedure() finds no instance and passes messages, those sent during
    // creation included, to the default procedure. On failure the window is destroyed, so no
    // window without an instance is returned.
    if (!core::WindowStates::attach(hwnd, instance)) {
        WinDestroyWindow(hwnd);
        return 0;
    }
    return hwnd;
}

std::shared_ptr<HelpInstance> HelpInstance::of(HWND hwndHelp) {
    return core::WindowStates::find<HelpInstance>(hwndHelp);
}

HelpInstance::HelpInstance(HWND hwnd, const HELPINIT& init,
                           std::shared_ptr<const HelpLibrary> library)
    : hwnd_(hwnd),
      library_(std::move(library)),
      title_(init.pszHelpWindowTitle && *init.pszHelpWindowTitle ? init.pszHelpWindowTitle
                                                                 : "Help"),
      showPanelId_(init.fShowPanelId == CMIC_SHOW_PANEL_ID) {}

MRESULT HelpInstance::procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The local shared pointer keeps the instance alive until handle() returns, even if the
    // message leads to its state being removed.
    if (auto instance = of(hwnd)) return instance->handle(msg, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT HelpInstance::handle(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case HM_HELP_INDEX:
            return MRFROMLONG(showNamed(HelpLibrary::kIndexName));
        case HM_EXT_HELP:
            return MRFROMLONG(showNamed(HelpLibrary::kGeneralName));
        case HM_KEYS_HELP:
            return MRFROMLONG(showNamed(HelpLibrary::kKeysName));
        case HM_DISPLAY_HELP:
            return MRFROMLONG(displayHelp(mp1, mp2));
        case HM_DISMISS_WINDOW:
            if (HWND frame = helpWindow()) WinDestroyWindow(frame);
            return nullptr;
        // The help frame is a window of the desktop and no child of this object window, so it
        // would stay on the screen if it were not destroyed here.
        case WM_DESTROY:
            if (HWND frame = helpWindow()) WinDestroyWindow(frame);
            return nullptr;
        default:
            return WinDefWindowProc(hwnd_, msg, mp1, mp2);
    }
}

// Panel 0 asks for help on using help; otherwise the panel is named by number or by name.
ULONG HelpInstance::displayHelp(MPARAM mp1, MPARAM mp2) {
    if (LONGFROMMP(mp1) == 0) return showNamed(HelpLibrary::kUsingHelpName);
    if (LONGFROMMP(mp2) == HM_PANELNAME) {
        const auto* name = static_cast<const char*>(PVOIDFROMMP(mp1));
        return showNamed(name ? name : "");
    }
    // The range is checked before the cast to USHORT, which would wrap: 0x10001 would become panel
    // 1.
    if (LONGFROMMP(mp2) != HM_RESOURCEID || LONGFROMMP(mp1) > 0xFFFF)
        return fail(HMERR_PANEL_NOT_FOUND);
    return show(USHORT(LONGFROMMP(mp1)));
}

ULONG HelpInstance::showNamed(std::string_view name) {
    const HelpPanel* panel = library_->find(name);
    return panel ? show(panel->id) : fail(HMERR_PANEL_NOT_FOUND);
}

ULONG HelpInstance::show(USHORT panel) {
    // An unknown number is refused before a window is made, so a bad request neither opens an
    // empty help window nor changes the panel on view.
    if (!library_->find(panel)) return fail(HMERR_PANEL_NOT_FOUND);
    HWND frame = helpWindow();
    if (!frame) frame = makeHelpWindow();
    auto viewer = frame ? HelpViewer::of(WinWindowFromID(frame, FID_CLIENT)) : nullptr;
    if (!viewer) return fail(HMERR_NO_HELP_WINDOW);
    viewer->show(panel);
    // The frame is made hidden and first appears here, with its panel already set. Without
    // SWP_MOVE and SWP_SIZE the zeros are ignored, so a window the user has moved or sized stays
    // as it is.
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    return 0;
}

ULONG HelpInstance::fail(ULONG code) const {
    // The associated window may have been destroyed since associate(), so its handle is tested at
    // the time of use.
    if (isWindow(associated_)) WinSendMsg(associated_, HM_ERROR, MPFROMLONG(code), nullptr);
    return code;
}

HWND HelpInstance::helpWindow() const {
    // frame_ is not cleared when the user closes the help window; the test makes a stale handle
    // count as closed, and show() then makes a new frame.
    return isWindow(frame_) ? frame_ : 0;
}

// The help window stands at the right of the screen, where it covers the least of a program
// that starts in the middle.
HWND HelpInstance::makeHelpWindow() {
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_NOBYTEALIGN;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, HelpViewer::kClassName, title_.c_str(),
                                    0, 0, 0, &client);
    if (!frame) return 0;
    // A frame whose client has no viewer could show nothing, so it is destroyed, and frame_ is set
    // only once everything has succeeded.
    if (!HelpViewer::attach(client, {library_, title_, showPanelId_})) {
        WinDestroyWindow(frame);
        return 0;
    }
    LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    LONG cx = std::min(kWindowWidth, screenWidth), cy = std::min(kWindowHeight, screenHeight);
    // On a 1024 by 768 screen this gives x = 1024 - 520 - 24 = 480 and y = (768 - 440) / 2 = 164.
    // On a screen 500 wide cx shrinks to 500 and x, which would be -24, becomes 0.
    WinSetWindowPos(frame, HWND_TOP, std::max<LONG>(screenWidth - cx - 24, 0),
                    std::max<LONG>((screenHeight - cy) / 2, 0), cx, cy, SWP_MOVE | SWP_SIZE);
    frame_ = frame;
    return frame;
}

void HelpInstance::destroy() {
    if (HWND frame = helpWindow()) WinDestroyWindow(frame);
    frame_ = 0;
    if (isWindow(associated_)) dissociate(associated_);
    associated_ = 0;
}

bool HelpInstance::associate(HWND hwndHelp, HWND window) {
    auto instance = of(hwndHelp);
    if (!instance || !isWindow(window)) return false;
    if (!core::WindowStates::attach(window,
                                    std::make_shared<HelpAssociation>(HelpAssociation{hwndHelp})))
        return false;
    instance->associated_ = window;
    return true;
}

bool HelpInstance::dissociate(HWND window) {
    auto association = core::WindowStates::find<HelpAssociation>(window);
    if (!association) return false;
    // The association stays attached to the window with a zero handle, so a second call still
    // returns true.
    association->instance = 0;
    return true;
}

HWND HelpInstance::associatedWith(HWND window) {
    for (HWND at = window; isWindow(at) && at != HWND_DESKTOP && at != HWND_OBJECT;) {
        auto association = core::WindowStates::find<HelpAssociation>(at);
        // An association whose instance is gone does not end the search; the walk goes on to the
        // windows further out.
        if (association && of(association->instance)) return association->instance;
        HWND owner = WinQueryWindow(at, QW_OWNER);
        HWND parent = WinQueryWindow(at, QW_PARENT);
        // The parent comes first and the owner only at the top level: from a button the walk goes
        // to its dialog, and from there, the parent being the desktop, to the dialog's owner.
        at = parent && parent != HWND_DESKTOP ? parent : owner;
    }
    return 0;
}

bool HelpInstance::showHelpFor(HWND window) {
    HWND hwndHelp = associatedWith(window);
    if (!hwndHelp) return false;
    WinSendMsg(hwndHelp, HM_EXT_HELP, nullptr, nullptr);
    return true;
}

}  // namespace pm::help
