#include "framework/WindowUtilities.h"

#include "framework/BoundedText.h"
#include "framework/WindowObject.h"
#include "framework/WindowPresentationSpace.h"
#include "pm/pmdlg.h"
#include "pm/pmframe.h"
#include "pm/pmgpi.h"
#include "pm/pmmenu.h"

namespace {

bool hasPositionFlag(HWND hwnd, ULONG flag) {
    SWP position{};
    return WinQueryWindowPos(hwnd, &position) && (position.fl & flag) != 0;
}

}  // namespace

ULONG messageBox(HWND owner, PCSZ text, PCSZ title) {
    return WinMessageBox(HWND_DESKTOP, owner, text, title, 0, MB_OK | MB_MOVEABLE);
}

// The record is the platform's own size, which on this platform is larger than the 328 bytes
// of the original 32-bit record.
bool fileDialog(HWND owner, PSZ buffer, bool open) {
    FILEDLG record{};
    record.cbSize = sizeof(FILEDLG);
    record.fl = (open ? FDS_OPEN_DIALOG : FDS_SAVEAS_DIALOG) | FDS_CENTER;
    // The caller's buffer and the dialog's record are both CCHMAXPATH bytes.
    copyBounded(record.szFullFile, CCHMAXPATH, buffer);
    if (WinFileDlg(HWND_DESKTOP, owner, &record) == 0 || record.lReturn != LONG(DID_OK))
        return false;
    copyBounded(buffer, CCHMAXPATH, record.szFullFile);
    return true;
}

bool isMinimized(HWND hwnd) {
    return hasPositionFlag(hwnd, SWP_MINIMIZE);
}
bool isMaximized(HWND hwnd) {
    return hasPositionFlag(hwnd, SWP_MAXIMIZE);
}
bool isRestored(HWND hwnd) {
    return hasPositionFlag(hwnd, SWP_RESTORE);
}

HWND systemMenuOf(HWND frame) {
    return WinWindowFromID(frame, FID_SYSMENU);
}
HWND titleBarOf(HWND frame) {
    return WinWindowFromID(frame, FID_TITLEBAR);
}
HWND minMaxOf(HWND frame) {
    return WinWindowFromID(frame, FID_MINMAX);
}
HWND vertScrollOf(HWND frame) {
    return WinWindowFromID(frame, FID_VERTSCROLL);
}
HWND horzScrollOf(HWND frame) {
    return WinWindowFromID(frame, FID_HORZSCROLL);
}

BOOL popupAtPointer(const WindowObject& owner, HWND menu, LONG item, ULONG flags) {
    POINTL pointer{};
    WinQueryPointerPos(HWND_DESKTOP, &pointer);
    WinMapWindowPoints(HWND_DESKTOP, owner.handle(), &pointer, 1);
    return WinPopupMenu(owner.handle(), owner.handle(), menu, pointer.x, pointer.y, item, flags);
}

LONG textWidth(HPS hps, PCCH text, LONG length) {
    POINTL box[TXTBOX_COUNT] = {};
    GpiQueryTextBox(hps, length, text, TXTBOX_COUNT, box);
    return box[TXTBOX_TOPRIGHT].x - box[TXTBOX_BOTTOMLEFT].x;
}

void drawLine(HPS hps, LONG color, std::initializer_list<POINTL> points) {
    if (points.size() < 2) return;
    GpiSetColor(hps, color);
    GpiMove(hps, points.begin());
    GpiPolyLine(hps, LONG(points.size() - 1), points.begin() + 1);
}

// The record is the size this platform's FONTDLG has, which is larger than the 32-bit record.
// The family name buffer is the face name inside the record's own attributes, so the dialog
// keeps the two in step. The screen presentation space tells the dialog the owner's resolution.
bool fontDialog(HWND owner, FATTRS& attributes) {
    const WindowPresentationSpace screen(owner);
    FONTDLG record{};
    record.cbSize = sizeof record;
    record.fAttrs = attributes;
    record.hpsScreen = screen.get();
    record.pszFamilyname = record.fAttrs.szFacename;
    record.usFamilyBufLen = FACESIZE;
    record.fl = FNTS_CENTER | FNTS_INITFROMFATTRS;
    record.clrFore = CLR_BLACK;
    record.clrBack = SYSCLR_WINDOW;
    const bool chosen = WinFontDlg(HWND_DESKTOP, owner, &record) != 0 && record.lReturn == DID_OK;
    if (chosen) attributes = record.fAttrs;
    return chosen;
}
