#include "pm/core/SystemClasses.h"
#include "pm/frame/FrameWindow.h"
#include "pm/frame/TitleBar.h"

namespace pm::frame {

void registerClasses() {
    HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
    // Frames keep two words for the programs that subclass them.
    WinRegisterClass(hab, WC_FRAME, FrameWindow::procedure, CS_FRAME | CS_MOVENOTIFY, 8);
    // Title bars keep their state with the window; their word is for the programs that subclass
    // them.
    WinRegisterClass(hab, WC_TITLEBAR, TitleBar::procedure, 0, 4);
}

}  // namespace pm::frame
