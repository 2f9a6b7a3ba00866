/*
 * Shows a text, group box, shape or picture and stays out of the way of input. A paint message
 * goes to paint(), which picks the drawing method by the kind in the style, while pointer messages
 * go through passThrough() to a window beneath. The class has no fields of its own: style, text
 * and enabled state are asked for at each paint, so a redraw is enough to show a change.
 */
#include "pm/controls/StaticControl.h"

#include "pm/controls/ControlLook.h"
#include "pm/controls/MnemonicText.h"
#include "pm/controls/ResourceName.h"
#include "pm/controls/TextMeasure.h"
#include "pm/controls/UncoveredArea.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"
#include "pm/pmframe.h"

namespace pm::controls {

namespace {

// The kind sits in the low four bits of the style, which must be masked out before comparing with
// the SS_ values because the text flags share the same word.
constexpr ULONG kKindMask = 0x000F;
// The drawing flags a static text takes from its style.
constexpr ULONG kTextFlags =
    DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_HALFTONE | DT_MNEMONIC | DT_WORDBREAK;
constexpr LONG kBackground = SYSCLR_DIALOGBACKGROUND;
constexpr LONG kGroupTextIndent = 6;

}  // namespace

StaticControl::StaticControl(HWND hwnd, const CREATESTRUCT& /*create*/) : ControlWindow(hwnd) {}

ULONG StaticControl::kind() const {
    return style() & kKindMask;
}

MRESULT StaticControl::handle(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT:
            paint();
            return nullptr;
        case WM_QUERYDLGCODE:
            return MRFROMLONG(DLGC_STATIC);
        case WM_HITTEST:
            return MRFROMLONG(ULONG(HT_TRANSPARENT));
        case WM_MATCHMNEMONIC:
            return MRFROMLONG(MnemonicText::matches(windowText(), CHAR1FROMMP(mp1)) ? TRUE : FALSE);
        case WM_SETWINDOWPARAMS: {
            // Default processing comes before the redraw, so that the repaint sees whatever it has
            // changed.
            MRESULT result = defaultProcessing(msg, mp1, mp2);
            redraw();
            return result;
        }
        default:
            if (isPointerMessage(msg)) return passThrough(msg, mp1, mp2);
            return defaultProcessing(msg, mp1, mp2);
    }
}

void StaticControl::paint() {
    // Each successful WinBeginPaint needs its WinEndPaint, so the branches below must all fall
    // through to the end of the method.
    HPS hps = WinBeginPaint(hwnd(), 0, nullptr);
    if (!hps) return;
    RECTL area = rect();
    switch (ULONG k = kind()) {
        case SS_TEXT:
            paintText(hps, area);
            break;
        case SS_GROUPBOX:
            paintGroupBox(hps, area);
            break;
        // Kinds with no case of their own end up here too, and paintShape() gives them a plain
        // background.
        default:
            paintShape(hps, area, k);
            break;
    }
    WinEndPaint(hps);
}

// Texts with DT_WORDBREAK run on over as many lines as the text needs, each line drawn by
// WinDrawText from where the previous one stopped.
void StaticControl::paintText(HPS hps, const RECTL& area) const {
    ControlLook(hps).fill(area, kBackground);
    std::string content = windowText();
    ULONG flags = style() & kTextFlags;
    if (!enabled()) flags |= DT_HALFTONE;
    RECTL line = area;
    LONG lineHeight = TextMeasure(hps).lineHeight();
    size_t done = 0;
    // With an area 40 high and lines of 16, lines start at heights 40, 24 and 8 above the bottom,
    // and the next one would start below it, which ends the loop.
    while (done < content.size() && line.yTop > area.yBottom) {
        RECTL bounds = line;
        LONG used = WinDrawText(hps, LONG(content.size() - done), content.data() + done, &bounds,
                                SYSCLR_WINDOWSTATICTEXT, kBackground, flags);
        // An answer of 0 would leave done where it is and repeat the same line for ever. Without
        // DT_WORDBREAK only the first line is shown, even if the text holds line ends.
        if (used <= 0 || !(flags & DT_WORDBREAK)) break;
        done += size_t(used);
        line.yTop -= lineHeight;
    }
}

// The inside is the dialog's background except where the controls it frames lie, so that a
// group box above its controls in the z-order never paints over them.
void StaticControl::paintGroupBoxInside(HPS hps, const RECTL& area) const {
    // Starts from the whole area and takes out the rectangle of each visible sibling, wherever it
    // is in the z-order. Hidden siblings are skipped, so the place they occupy is filled like the
    // rest.
    UncoveredArea inside(area);
    HWND parent = WinQueryWindow(hwnd(), QW_PARENT);
    HENUM siblings = WinBeginEnumWindows(parent);
    while (HWND sibling = WinGetNextWindow(siblings)) {
        SWP swp;
        if (sibling == hwnd() || !WinIsWindowVisible(sibling) || !WinQueryWindowPos(sibling, &swp))
            continue;
        // Window positions are relative to the parent and must be mapped to this window before
        // they can be cut from its area. If the box is at (10, 10), a sibling at (30, 20) of size
        // 50 by 12 becomes the hole from (20, 10) to (70, 22).
        POINTL corner{swp.x, swp.y};
        WinMapWindowPoints(parent, hwnd(), &corner, 1);
        inside.remove({corner.x, corner.y, corner.x + swp.cx, corner.y + swp.cy});
    }
    WinEndEnumWindows(siblings);
    ControlLook look(hps);
    for (const RECTL& part : inside.parts()) look.fill(part, kBackground);
}

// The frame runs through the middle of the title's line and stops either side of the title.
void StaticControl::paintGroupBox(HPS hps, const RECTL& area) const {
    ControlLook look(hps);
    TextMeasure measure(hps);
    std::string title = windowText();
    LONG lineHeight = measure.lineHeight();
    RECTL frame{area.xLeft, area.yBottom, area.xRight, area.yTop - lineHeight / 2};
    // The order matters: this fill takes in the strip where the frame runs, so the frame comes
    // after it, and the title clears its own gap in the frame last.
    paintGroupBoxInside(hps, area);
    look.etchedOutline(frame);
    if (title.empty()) return;
    ULONG flags = DT_LEFT | DT_TOP | (style() & DT_MNEMONIC) | (enabled() ? 0 : DT_HALFTONE);
    RECTL titleRect{area.xLeft + kGroupTextIndent, area.yTop - lineHeight,
                    area.xRight - kGroupTextIndent, area.yTop};
    RECTL extent = titleRect;
    // With DT_QUERYEXTENT nothing is drawn and the colours go unused; the call overwrites its
    // rectangle with the measured one, hence the copy of titleRect.
    WinDrawText(hps, LONG(title.size()), title.data(), &extent, 0, 0, flags | DT_QUERYEXTENT);
    // Two extra pixels on each side keep the frame from touching the title.
    look.fill({extent.xLeft - 2, titleRect.yBottom, extent.xRight + 2, titleRect.yTop},
              kBackground);
    WinDrawText(hps, LONG(title.size()), title.data(), &titleRect, SYSCLR_WINDOWSTATICTEXT,
                kBackground, flags);
}

void StaticControl::paintShape(HPS hps, const RECTL& area, ULONG kind) const {
    ControlLook look(hps);
    switch (kind) {
        case SS_FGNDRECT:
            look.fill(area, SYSCLR_WINDOWFRAME);
            break;
        case SS_BKGNDRECT:
            look.fill(area, kBackground);
            break;
        case SS_HALFTONERECT:
            look.fill(area, kBackground);
            look.halftone(area, SYSCLR_WINDOWFRAME);
            break;
        // The frame kinds draw only the outline; nothing here fills the inside.
        case SS_FGNDFRAME:
            look.outline(area, SYSCLR_WINDOWFRAME);
            break;
        case SS_BKGNDFRAME:
            look.outline(area, kBackground);
            break;
        case SS_HALFTONEFRAME:
            look.dottedOutline(area, SYSCLR_WINDOWFRAME);
            break;
        case SS_BITMAP:
        case SS_ICON:
            // The background is filled first, so a picture that can't be loaded leaves a plain
            // area.
            look.fill(area, kBackground);
            paintPicture(hps, area, kind);
            break;
        default:
            look.fill(area, kBackground);
            break;
    }
}

// The picture the text names ("#" and its resource number), centred; nothing when there is no
// such resource.
void StaticControl::paintPicture(HPS hps, const RECTL& area, ULONG kind) const {
    std::optional<ULONG> name = ResourceName::number(windowText());
    if (!name) return;
    auto centred = [&](LONG cx, LONG cy) {
        // A picture 32 wide in an area 100 wide starts 34 from the left. One larger than the area
        // gets a negative margin and sticks out on both sides.
        return POINTL{area.xLeft + (area.xRight - area.xLeft - cx) / 2,
                      area.yBottom + (area.yTop - area.yBottom - cy) / 2};
    };
    if (kind == SS_ICON) {
        HPOINTER icon = WinLoadPointer(HWND_DESKTOP, 0, *name);
        if (!icon) return;
        POINTL at = centred(WinQuerySysValue(HWND_DESKTOP, SV_CXICON),
                            WinQuerySysValue(HWND_DESKTOP, SV_CYICON));
        WinDrawPointer(hps, at.x, at.y, icon, DP_NORMAL);
        // The icon is loaded anew for each paint, so it must be destroyed here or every repaint
        // would leak one. The bitmap below is handled the same way.
        WinDestroyPointer(icon);
        return;
    }
    HBITMAP bitmap = GpiLoadBitmap(hps, 0, *name, 0, 0);
    // GpiQueryBitmapParameters needs the structure's size filled in before the call.
    BITMAPINFOHEADER size{sizeof(BITMAPINFOHEADER), 0, 0, 0, 0};
    if (bitmap && GpiQueryBitmapParameters(bitmap, &size)) {
        POINTL at = centred(size.cx, size.cy);
        WinDrawBitmap(hps, bitmap, nullptr, &at, 0, 0, DBM_NORMAL);
    }
    if (bitmap) GpiDeleteBitmap(bitmap);
}

// A static is transparent to the pointer, as its WM_HITTEST answer says: what the pointer does
// over it goes to the window beneath, so that a group box never keeps clicks from the controls
// it frames.
MRESULT StaticControl::passThrough(ULONG msg, MPARAM mp1, MPARAM mp2) const {
    HWND parent = WinQueryWindow(hwnd(), QW_PARENT);
    // The cast to SHORT keeps the sign: a coordinate of 0xFFFF means -1, a point just outside the
    // window, and not 65535.
    POINTL inParent{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
    WinMapWindowPoints(hwnd(), parent, &inParent, 1);
    HWND target = parent;
    // Walks down the z-order from this control, and the first visible sibling with a window at the
    // point wins. If none has one, the parent gets the message.
    for (HWND below = WinQueryWindow(hwnd(), QW_NEXT); below;
         below = WinQueryWindow(below, QW_NEXT)) {
        SWP swp;
        if (!WinIsWindowVisible(below) || !WinQueryWindowPos(below, &swp)) continue;
        POINTL inside{inParent.x - swp.x, inParent.y - swp.y};
        if (HWND hit = WinWindowFromPoint(below, &inside, TRUE)) {
            target = hit;
            break;
        }
    }
    // A message for a disabled window is dropped here, not offered to anything further down.
    if (!WinIsWindowEnabled(target)) return nullptr;
    POINTL at = inParent;
    // The receiver expects the point in its own coordinates, so it is mapped again and packed into
    // a new mp1.
    WinMapWindowPoints(parent, target, &at, 1);
    return WinSendMsg(target, msg, MPFROM2SHORT(USHORT(at.x), USHORT(at.y)), mp2);
}

bool StaticControl::isPointerMessage(ULONG msg) {
    return (msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3DBLCLK) ||
           (msg >= WM_BUTTON1MOTIONSTART && msg <= WM_BUTTON3CLICK) || msg == WM_CONTEXTMENU ||
           msg == WM_BEGINSELECT || msg == WM_ENDSELECT;
}

}  // namespace pm::controls
