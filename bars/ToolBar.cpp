#include "bars/ToolBar.h"

#include <algorithm>
#include <cstring>

#include "app/Application.h"
#include "bars/FrameBarPlacement.h"
#include "framework/BitmapButton.h"
#include "framework/Making.h"
#include "framework/WindowPresentationSpace.h"
#include "framework/WindowUtilities.h"
#include "mdi/FrameWindow.h"
#include "pm/pmctls.h"
#include "pm/pmgpi.h"

constinit const DispatchTable::Entry ToolBar::dispatchEntries[] = {
    handler<&ToolBar::wmCommand>(WM_COMMAND),
    handler<&ToolBar::wmControl>(WM_CONTROL),
    handler<&ToolBar::wmSize>(WM_SIZE),
    handler<&ToolBar::wmButton2MotionStart>(WM_BUTTON2MOTIONSTART),
    handler<&ToolBar::wmMouseMove>(WM_MOUSEMOVE),
    handler<&ToolBar::wmButton2MotionEnd>(WM_BUTTON2MOTIONEND),
    handler<&ToolBar::wmButtonDown>(WM_BUTTON1DOWN),
    handler<&ToolBar::wmButtonDown>(WM_BUTTON2DOWN),
    handler<&ToolBar::wmButtonDown>(WM_BUTTON3DOWN),
    handler<&ToolBar::wmContextMenu>(WM_CONTEXTMENU),
    handler<&ToolBar::wmMenu>(WM_INITMENU),
    handler<&ToolBar::wmMenu>(WM_MENUSELECT),
    handler<&ToolBar::wmMenu>(WM_MENUEND),
    handler<&ToolBar::cmMoveToTop>(commandIndex(ToolBar::moveToTop)),
    handler<&ToolBar::cmMoveToBottom>(commandIndex(ToolBar::moveToBottom)),
    handler<&ToolBar::cmMoveToLeft>(commandIndex(ToolBar::moveToLeft)),
    handler<&ToolBar::cmMoveToRight>(commandIndex(ToolBar::moveToRight)),
    handler<&ToolBar::cmClose>(commandIndex(ToolBar::closeBar)),
};
constinit DispatchTable ToolBar::classDispatchTable{&FrameBar::classDispatchTable,
                                                    ToolBar::dispatchEntries};

namespace {

constexpr PCSZ toolBarClassName = "ZT ToolBar";

bool isSide(LONG side) {
    return side == ToolBar::top || side == ToolBar::right || side == ToolBar::bottom ||
           side == ToolBar::left;
}

bool isAlignment(LONG alignment) {
    return alignment >= ToolBar::alignLow && alignment <= ToolBar::alignHigh;
}

// The three other sides a bar can be dropped on, in the order their strips are tested: where
// two strips overlap in a corner, the first of them wins.
const LONG* dropSidesFrom(LONG side) {
    static constexpr LONG fromTop[] = {ToolBar::left, ToolBar::bottom, ToolBar::right};
    static constexpr LONG fromRight[] = {ToolBar::top, ToolBar::left, ToolBar::bottom};
    static constexpr LONG fromBottom[] = {ToolBar::left, ToolBar::top, ToolBar::right};
    static constexpr LONG fromLeft[] = {ToolBar::top, ToolBar::right, ToolBar::bottom};
    switch (side) {
        case ToolBar::top:
            return fromTop;
        case ToolBar::right:
            return fromRight;
        case ToolBar::bottom:
            return fromBottom;
        default:
            return fromLeft;
    }
}

// The strip a bar of the given width (vertical) or height (horizontal) takes on a side of a
// client window of the given size.
RECTL stripOn(LONG side, SIZEL client, LONG width, LONG height) {
    switch (side) {
        case ToolBar::top:
            return {0, client.cy - height, client.cx, client.cy};
        case ToolBar::bottom:
            return {0, 0, client.cx, height};
        case ToolBar::left:
            return {0, 0, width, client.cy};
        default:
            return {client.cx - width, 0, client.cx, client.cy};
    }
}

bool isButtonWindow(HWND hwnd) {
    char name[16] = {};
    return WinQueryClassName(hwnd, sizeof name, name) > 0 && std::strcmp(name, WC_BUTTON) == 0;
}

SWP windowPosition(HWND hwnd) {
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    return position;
}

}  // namespace

// ---- Construction and destruction ------------------------------------------------------------

ToolBar::ToolBar(WindowObject* parent, LONG side) : FrameBar(parent, nullptr), side_(side) {
    setId(toolBarId);
}

ToolBar::~ToolBar() = default;

PCSZ ToolBar::className() const {
    return toolBarClassName;
}

// A control that leaves the bar (its window destroyed on its own) leaves no item behind that
// would point to the freed object.
void ToolBar::removeChild(WindowObject* child) {
    if (ToolBarItem* item = items_.firstThat(
            [child](const ToolBarItem* candidate) { return candidate->control == child; })) {
        items_.remove(item);
        delete item;
    }
    FrameBar::removeChild(child);
}

// ---- Items -----------------------------------------------------------------------------------

bool ToolBar::addButton(ULONG identifier, PCSZ title, LONG width, LONG height, bool ownerDrawn,
                        bool joined) {
    auto* button =
        makeObject<BitmapButton>(this, identifier, title, 0, 0, width, height, ownerDrawn);
    if (button == nullptr) return false;
    button->addStyle(BS_NOPOINTERFOCUS);
    return windowOrFree(button, [&] { return addControl(joined, button); });
}

bool ToolBar::addControl(bool joined, Window* control) {
    if (control == nullptr || theApplication == nullptr) return false;
    auto* item = makeObject<ToolBarItem>();
    if (item == nullptr) return false;
    const LONG width = control->attributes().cx, height = control->attributes().cy;
    const bool first = items_.count() == 0;
    const LONG offset = first ? margin_ : joined ? layoutCursor_ : layoutCursor_ + gap_;
    // A control that cannot be made leaves the bar as it was.
    const LONG cursorBefore = layoutCursor_, thicknessBefore = thickness();
    bool grew = false;
    const POINTL place = insertionPlace(offset, width, height, grew);
    control->setPlacement(place.x, place.y, width, height);
    if (theApplication->makeWindow(control) == nullptr || !items_.append(item)) {
        delete item;
        layoutCursor_ = cursorBefore;
        setThickness(thicknessBefore);
        return false;
    }
    control->setFlag(hoverNotify, true);
    *item = {control->handle(), control, offset, margin_, width, height, first || joined};
    if (grew) {
        requestFrameLayout();
        moveAllItems();
    }
    return true;
}

// Where a new item goes across the bar; a bar too thin for it grows to hold it with its margins.
// The cursor along the bar moves past the item.
POINTL ToolBar::insertionPlace(LONG offset, LONG width, LONG height, bool& grew) {
    const LONG along = isVertical() ? height : width;
    const LONG across = isVertical() ? width : height;
    layoutCursor_ = offset + along;
    const LONG needed = 2 * margin_ + across;
    LONG crossPlace = margin_;
    if (needed > thickness()) {
        setThickness(needed);
        grew = true;
    } else if (itemAlignment_ == alignHigh) {
        crossPlace = thickness() - margin_ - across;
    } else if (itemAlignment_ == alignCentre) {
        crossPlace = margin_ + (thickness() - 2 * margin_ - across) / 2;
    }
    if (isVertical()) return {crossPlace, attributes_.cy - offset - height};
    return {offset, crossPlace};
}

bool ToolBar::enableButton(ULONG identifier) {
    WindowObject* button = childWithId(LONG(identifier));
    return button != nullptr && button->enableWindow();
}

bool ToolBar::disableButton(ULONG identifier) {
    WindowObject* button = childWithId(LONG(identifier));
    return button != nullptr && button->disableWindow();
}

LONG ToolBar::itemIndex(LONG identifier) const {
    for (LONG index = 0; index < items_.count(); ++index) {
        if (items_.at(index)->control->windowId() == identifier) return index + 1;
    }
    return 0;
}

// ---- Layout ----------------------------------------------------------------------------------

LONG ToolBar::thickness() const {
    return isVertical() ? attributes_.cx : attributes_.cy;
}

// The frame gives the bar this thickness at its next layout.
void ToolBar::setThickness(LONG thickness) {
    if (isVertical()) {
        attributes_.cx = thickness;
    } else {
        attributes_.cy = thickness;
    }
}

bool ToolBar::setSide(LONG side) {
    if (!isSide(side)) return false;
    if (side != side_) {
        side_ = side;
        layOutAgain();
    }
    return true;
}

void ToolBar::setMargin(LONG margin) {
    if (margin == margin_) return;
    margin_ = margin;
    layOutAgain();
}

bool ToolBar::setItemAlignment(LONG alignment) {
    if (!isAlignment(alignment)) return false;
    if (alignment != itemAlignment_) {
        itemAlignment_ = alignment;
        moveAllItems();
    }
    return true;
}

// Sizing the window to nothing resets the thickness through the size tracking; the items then
// grow it again on the bar's current axis.
void ToolBar::layOutAgain() {
    WinSetWindowPos(handle_, 0, 0, 0, 0, 0, SWP_SIZE);
    layoutCursor_ = margin_;
    bool first = true;
    items_.forEach([&](ToolBarItem* item) {
        if (!first && !item->joined) layoutCursor_ += gap_;
        first = false;
        item->offset = layoutCursor_;
        const LONG across = isVertical() ? item->width : item->height;
        setThickness(std::max(thickness(), 2 * margin_ + across));
        layoutCursor_ += isVertical() ? item->height : item->width;
    });
    requestFrameLayout();
    moveAllItems();
}

void ToolBar::moveAllItems() {
    items_.forEach([this](ToolBarItem* item) {
        const POINTL place = itemPlace(*item);
        WinSetWindowPos(item->window, 0, place.x, place.y, 0, 0, SWP_MOVE);
    });
}

// A control that changed its own height since it was added keeps its top edge (horizontal bar,
// low or centred) or its distance from the bar's top edge (vertical bar).
POINTL ToolBar::itemPlace(const ToolBarItem& item) const {
    const LONG t = thickness(), inset = item.crossOffset;
    const LONG currentHeight = windowPosition(item.window).cy;
    if (isVertical()) {
        const LONG y = attributes_.cy - item.offset - currentHeight;
        switch (itemAlignment_) {
            case alignHigh:
                return {t - inset - item.width, y};
            case alignCentre:
                return {inset + (t - 2 * inset - item.width) / 2, y};
            default:
                return {inset, y};
        }
    }
    const LONG shrink = item.height - currentHeight;
    switch (itemAlignment_) {
        case alignHigh:
            return {item.offset, t - inset - currentHeight};
        case alignCentre:
            return {item.offset, inset + shrink + (t - 2 * inset - item.height) / 2};
        default:
            return {item.offset, inset + shrink};
    }
}

// ---- The frame's layout ----------------------------------------------------------------------

// A bar whose window is hidden takes no space, and neither does one on a side it cannot be on:
// it stays where it is.
bool ToolBar::placeInFrame(SWP& entry, SWP& client, ULONG count, SWP* entries) {
    FrameBar::placeInFrame(entry, client, count, entries);
    if (!isShown() || !isSide(side_)) return false;
    const FrameScrollBars scroll = frameScrollBars(parent(), count, entries);
    const LONG t = thickness();
    switch (side_) {
        case top:
            placeOnTop(entry, client, t, scroll);
            break;
        case bottom:
            placeAtBottom(entry, client, t, scroll);
            break;
        case left:
            placeOnLeft(entry, client, t, scroll);
            break;
        default:
            placeOnRight(entry, client, t, scroll);
            break;
    }
    return true;
}

bool ToolBar::adjustFrameRect(RECTL& rectangle, bool growing) {
    const LONG t = growing ? thickness() : -thickness();
    switch (side_) {
        case top:
            rectangle.yTop += t;
            return true;
        case right:
            rectangle.xRight += t;
            return true;
        case bottom:
            rectangle.yBottom -= t;
            return true;
        case left:
            rectangle.xLeft -= t;
            return true;
        default:
            return false;
    }
}

LONG ToolBar::heightTaken() {
    return side_ == top || side_ == bottom ? attributes_.cy : 0;
}

LONG ToolBar::widthTaken() {
    return side_ == left || side_ == right ? attributes_.cx : 0;
}

// ---- Painting --------------------------------------------------------------------------------

void ToolBar::paint(HPS hps, const RECTL& rectangle) {
    WinFillRect(hps, &rectangle, SYSCLR_DIALOGBACKGROUND);
    drawFrame(hps);
    if (separators_) drawSeparators(hps);
}

// Raised: dark along the bottom and right edges, white along the top and left ones. Without
// the frame, one dark line parts the bar from the client.
void ToolBar::drawFrame(HPS hps) const {
    const LONG cx = attributes_.cx, cy = attributes_.cy;
    if (framed_) {
        drawLine(hps, CLR_DARKGRAY, {{0, 0}, {cx - 1, 0}, {cx - 1, cy - 2}});
        drawLine(hps, CLR_WHITE, {{cx - 1, cy - 1}, {0, cy - 1}, {0, 0}});
        return;
    }
    switch (side_) {
        case top:
            drawLine(hps, CLR_DARKGRAY, {{0, 0}, {cx, 0}});
            break;
        case bottom:
            drawLine(hps, CLR_DARKGRAY, {{0, cy - 1}, {cx, cy - 1}});
            break;
        case left:
            drawLine(hps, CLR_DARKGRAY, {{cx - 1, 0}, {cx - 1, cy - 1}});
            break;
        case right:
            drawLine(hps, CLR_DARKGRAY, {{0, 0}, {0, cy - 1}});
            break;
        default:
            break;
    }
}

// A groove in the middle of each gap, kept clear of the frame line at either end.
void ToolBar::drawSeparators(HPS hps) const {
    const LONG cx = attributes_.cx, cy = attributes_.cy, m = margin_, g = gap_;
    for (LONG index = 1; index < items_.count(); ++index) {
        const ToolBarItem& item = *items_.at(index);
        if (item.joined) continue;
        const SWP place = windowPosition(item.window);
        if (isVertical()) {
            const LONG y = place.y + place.cy + g - (g + 2) / 2;
            const LONG x1 = framed_ || side_ == right ? m + 1 : m;
            const LONG x2 = framed_ || side_ == left ? cx - 2 - m : cx - 1 - m;
            drawLine(hps, CLR_WHITE, {{x1, y}, {x2, y}});
            drawLine(hps, CLR_DARKGRAY, {{x1, y + 1}, {x2, y + 1}});
        } else {
            const LONG x = place.x - g + (g - 2) / 2;
            const LONG y1 = framed_ || side_ == top ? m + 1 : m;
            const LONG y2 = framed_ || side_ == bottom ? cy - 2 - m : cy - 1 - m;
            drawLine(hps, CLR_DARKGRAY, {{x, y1}, {x, y2}});
            drawLine(hps, CLR_WHITE, {{x + 1, y1}, {x + 1, y2}});
        }
    }
}

void ToolBar::hideFrame() {
    if (!framed_) return;
    framed_ = false;
    WinInvalidateRect(handle_, nullptr, FALSE);
}

void ToolBar::showSeparators() {
    if (separators_) return;
    separators_ = true;
    WinInvalidateRect(handle_, nullptr, FALSE);
}

// ---- Hover -----------------------------------------------------------------------------------

// A button disabled while the pointer is on it still reports that the pointer left, once.
void ToolBar::childHover(bool entering, WindowObject* child) {
    if (child == nullptr) return;
    HWND hwnd = child->handle();
    const auto position = MPFROMLONG(ULONG(itemIndex(WinQueryWindowUShort(hwnd, QWS_ID))));
    if (WinIsWindowEnabled(hwnd)) {
        notifyParent(entering ? itemEntered : itemLeft, position);
        hintShown_ = entering;
        return;
    }
    if (!entering && hintShown_) {
        notifyParent(itemLeft, position);
        hintShown_ = false;
    }
}

// ---- Handlers --------------------------------------------------------------------------------

// Commands of a menu the bar owns are its own; a button's click goes to the frame, where it
// meets the menu command of the same number.
void ToolBar::wmCommand(Message& message) {
    const USHORT source = SHORT1FROMMP(message.param2);
    if (source == CMDSRC_MENU || source == CMDSRC_ACCELERATOR) {
        dispatch(*this, message, commandIndex(SHORT1FROMMP(message.param1)), DefaultSlot::command);
        return;
    }
    message.result = WinSendMsg(parentHandle(), WM_COMMAND, message.param1, message.param2);
}

// Buttons draw themselves through their own notifications; what other items report is the
// frame's business.
void ToolBar::wmControl(Message& message) {
    WindowObject* sender = childWithId(SHORT1FROMMP(message.param1));
    if (sender != nullptr && isButtonWindow(sender->handle())) {
        dispatchToBase(classDispatchTable, *this, message);
        return;
    }
    message.result = WinSendMsg(parentHandle(), WM_CONTROL, message.param1, message.param2);
}

// A vertical bar's items keep their distance from its top edge when its length changes.
void ToolBar::wmSize(Message& message) {
    dispatchToBase(classDispatchTable, *this, message);
    if (!isVertical()) return;
    items_.forEach([this](ToolBarItem* item) {
        const SWP place = windowPosition(item->window);
        WinSetWindowPos(item->window, 0, place.x, attributes_.cy - item->offset - place.cy, 0, 0,
                        SWP_MOVE);
    });
}

void ToolBar::wmButtonDown(Message& message) {
    defaultWindowProc(message);
    const USHORT code = message.msg == WM_BUTTON1DOWN   ? button1Pressed
                        : message.msg == WM_BUTTON2DOWN ? button2Pressed
                                                        : button3Pressed;
    notifyParent(code, &message);
}

void ToolBar::wmContextMenu(Message& message) {
    defaultWindowProc(message);
    notifyParent(contextMenuRequested, &message);
}

void ToolBar::wmMenu(Message& message) {
    defaultWindowProc(message);
    const USHORT code = message.msg == WM_INITMENU     ? menuInitialized
                        : message.msg == WM_MENUSELECT ? menuItemSelected
                                                       : menuEnded;
    notifyParent(code, &message);
}

void ToolBar::cmMoveToTop(Message& message) {
    moveTo(top, movedToTop, message);
}

void ToolBar::cmMoveToBottom(Message& message) {
    moveTo(bottom, movedToBottom, message);
}

void ToolBar::cmMoveToLeft(Message& message) {
    moveTo(left, movedToLeft, message);
}

void ToolBar::cmMoveToRight(Message& message) {
    moveTo(right, movedToRight, message);
}

void ToolBar::moveTo(LONG side, USHORT notification, Message& message) {
    setSide(side);
    notifyParent(notification, &message);
}

// Told first, so that whoever keeps the bar can let go of it; closing frees the bar.
void ToolBar::cmClose(Message& message) {
    notifyParent(closing, &message);
    closeWindow();
}

// ---- Dragging to another side ----------------------------------------------------------------

HWND ToolBar::clientWindow() const {
    return WinWindowFromID(parentHandle(), FID_CLIENT);
}

void ToolBar::wmButton2MotionStart(Message& message) {
    message.result = MRFROMLONG(TRUE);
    HWND client = clientWindow();
    if (client == 0 || !isSide(side_)) return;
    dragging_ = true;
    dropTarget_ = 0;
    prepareDropStrips(client);
    WinSetCapture(HWND_DESKTOP, handle_);
}

// The strips the bar would take on the three other sides: as thick as it is now on its own
// axis, and as its largest item needs on the other.
void ToolBar::prepareDropStrips(HWND client) {
    LONG widest = 0, tallest = 0;
    items_.forEach([&](const ToolBarItem* item) {
        widest = std::max(widest, item->width);
        tallest = std::max(tallest, item->height);
    });
    const LONG width = isVertical() ? thickness() : widest + 2 * margin_;
    const LONG height = isVertical() ? tallest + 2 * margin_ : thickness();
    RECTL area{0, 0, 0, 0};
    WinQueryWindowRect(client, &area);
    const SIZEL size{area.xRight - area.xLeft, area.yTop - area.yBottom};
    const LONG* sides = dropSidesFrom(side_);
    for (int index = 0; index < 3; ++index) {
        dropSides_[index] = sides[index];
        dropRects_[index] = stripOn(sides[index], size, width, height);
    }
}

void ToolBar::wmMouseMove(Message& message) {
    defaultWindowProc(message);
    notifyParent(pointerMoved, &message);
    if (!dragging_) return;
    trackDrag({SHORT(SHORT1FROMMP(message.param1)), SHORT(SHORT2FROMMP(message.param1))});
}

// The first strip that holds the pointer is the target.
void ToolBar::trackDrag(POINTL pointer) {
    HWND client = clientWindow();
    if (client == 0) return;
    WinMapWindowPoints(handle_, client, &pointer, 1);
    const HAB hab = WinQueryAnchorBlock(handle_);
    LONG target = 0;
    for (int index = 0; index < 3 && target == 0; ++index) {
        if (WinPtInRect(hab, &dropRects_[index], &pointer)) target = index + 1;
    }
    showDropTarget(target);
}

// Inverting a strip a second time gives the client back what it showed.
void ToolBar::showDropTarget(LONG target) {
    if (target == dropTarget_) return;
    const WindowPresentationSpace space(clientWindow());
    if (const HPS hps = space.get(); hps != 0) {
        if (dropTarget_ != 0) WinInvertRect(hps, &dropRects_[dropTarget_ - 1]);
        if (target != 0) WinInvertRect(hps, &dropRects_[target - 1]);
    }
    dropTarget_ = target;
}

// Released outside every strip, the bar stays where it is.
void ToolBar::wmButton2MotionEnd(Message& message) {
    message.result = MRFROMLONG(TRUE);
    if (!dragging_) return;
    dragging_ = false;
    WinSetCapture(HWND_DESKTOP, 0);
    const LONG target = dropTarget_;
    if (target == 0) return;
    showDropTarget(0);
    setSide(dropSides_[target - 1]);
}
