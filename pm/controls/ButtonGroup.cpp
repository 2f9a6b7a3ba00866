/*
 * Walks back from the member to the group's start, then forward to collect the members once, at
 * construction.
 */
#include "pm/controls/ButtonGroup.h"

#include "pm/pmdlg.h"

namespace pm::controls {

namespace {

bool startsGroup(HWND hwnd) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_GROUP) != 0;
}

}  // namespace

ButtonGroup::ButtonGroup(HWND member) {
    HWND first = member;
    while (!startsGroup(first)) {
        HWND previous = WinQueryWindow(first, QW_PREV);
        // Without any WS_GROUP before the member, the group starts at the topmost sibling.
        if (!previous) break;
        first = previous;
    }
    for (HWND h = first; h; h = WinQueryWindow(h, QW_NEXT)) {
        // The first window usually has WS_GROUP itself and must not end its own group.
        if (h != first && startsGroup(h)) break;
        members_.push_back(h);
    }
}

std::vector<HWND> ButtonGroup::radioButtons() const {
    std::vector<HWND> radios;
    for (HWND h : members_) {
        if (LONGFROMMR(WinSendMsg(h, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_RADIOBUTTON) {
            radios.push_back(h);
        }
    }
    return radios;
}

}  // namespace pm::controls
