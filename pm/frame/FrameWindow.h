// The WC_FRAME window procedure: the frame lays out and paints its controls, answers the frame
// messages, carries out system commands, translates accelerators, tracks moves and sizes with
// the mouse, and passes the focus, WM_CLOSE, commands and its scroll bars' messages on to its
// client.
#pragma once

#include "pm/pmframe.h"

namespace pm::frame {

class FrameWindow {
  public:
    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    // A frame never keeps the focus itself: it hands it to the window inside that had it last,
    // or to its client, once one of them can take it.
    static void passFocusOn(HWND frame);

  private:
    static MRESULT create(HWND frame, const CREATESTRUCT* create);
    static MRESULT destroy(HWND frame);
    static MRESULT activate(HWND frame, bool active);
    static MRESULT setFocus(HWND frame, HWND previous, bool gaining);
    static MRESULT close(HWND frame);
    static MRESULT toClient(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2);
    static MRESULT translateAccel(HWND frame, QMSG* message);
    static bool translateHelpKey(HWND frame, QMSG& message);
    static MRESULT help(HWND frame, MPARAM mp1, MPARAM mp2);
    static MRESULT character(HWND frame, MPARAM mp1, MPARAM mp2);
    static MRESULT queryTrackInfo(HWND frame, ULONG flags, TRACKINFO* info);
    static MRESULT minMaxFrame(HWND frame, SWP* swp);
    static MRESULT adjustWindowPos(HWND frame, SWP* swp);
    static MRESULT buttonDown(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2);
    static MRESULT setWindowParams(HWND frame, MPARAM mp1, MPARAM mp2);
    static ULONG borderEdgesAt(HWND frame, POINTL point);
};

}  // namespace pm::frame
