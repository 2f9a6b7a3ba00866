#include "mdi/MdiClient.h"

#include <vector>

#include "app/Application.h"
#include "framework/Commands.h"
#include "framework/WindowProcedure.h"
#include "framework/WindowUtilities.h"
#include "mdi/MdiArrangement.h"
#include "mdi/MdiFrame.h"

constinit const DispatchTable::Entry MdiClient::dispatchEntries[] = {
    handler<&MdiClient::wmSize>(WM_SIZE),
    handler<&MdiClient::wmChord>(WM_CHORD),
    handler<&MdiClient::wmContextMenu>(WM_CONTEXTMENU),
};
constinit DispatchTable MdiClient::classDispatchTable{&Window::classDispatchTable,
                                                      MdiClient::dispatchEntries};

namespace {

constexpr PCSZ mdiClientClassName = "ZT PMApp MDIClient";

// The L-shaped shadow a window at the rectangle casts, offset right and down by (dx, dy): the
// strip beside it and the strip below it. A zero offset casts no strip on its side.
struct ShadowStrips {
    RECTL side{};
    RECTL bottom{};
};

ShadowStrips shadowStrips(LONG x, LONG y, LONG cx, LONG cy, LONG dx, LONG dy) {
    ShadowStrips strips;
    if (dx != 0) {
        LONG left = dx > 0 ? x + cx : x + dx;
        LONG right = dx > 0 ? x + cx + dx : x;
        strips.side = RECTL{left, y - dy, right, y - dy + cy};
    }
    if (dy != 0) {
        LONG bottom = dy > 0 ? y - dy : y + cy;
        LONG top = dy > 0 ? y : y + cy - dy;
        strips.bottom = RECTL{x + dx, bottom, x + cx, top};
    }
    return strips;
}

bool isEmpty(const RECTL& rectangle) {
    return rectangle.xRight <= rectangle.xLeft || rectangle.yTop <= rectangle.yBottom;
}

// The client's own presentation space when the caller has none to lend.
class ShadowSpace {
  public:
    ShadowSpace(HWND client, HPS given) : hps_(given != 0 ? given : WinGetPS(client)) {
        owned_ = given == 0;
    }
    ~ShadowSpace() {
        if (owned_ && hps_ != 0) WinReleasePS(hps_);
    }
    ShadowSpace(const ShadowSpace&) = delete;
    ShadowSpace& operator=(const ShadowSpace&) = delete;
    HPS get() const { return hps_; }

  private:
    HPS hps_;
    bool owned_ = false;
};

}  // namespace

MdiClient::MdiClient(WindowObject* frame) : Window(frame, nullptr) {
    // The children clip the background, and with it their shadows; the client has no siblings
    // to clip and nothing to save beneath it.
    attributes_.style = (attributes_.style & ~(WS_CLIPSIBLINGS | WS_SAVEBITS)) | WS_CLIPCHILDREN;
}

PCSZ MdiClient::className() const {
    return mdiClientClassName;
}

MdiFrame* MdiClient::mdiFrame() const {
    return dynamic_cast<MdiFrame*>(parent());
}

// ---- The MDI children ------------------------------------------------------------------------

void MdiClient::adoptMdiChild(FrameWindow* child) {
    if (child == nullptr) return;
    child->setFlag(mdiChild, true);
    ++mdiChildCount_;
}

FrameWindow* MdiClient::mdiChildAt(LONG index) const {
    LONG place = 0;
    WindowObject* found = firstChildThat(
        [&](WindowObject* child) { return child->isFlagSet(mdiChild) && place++ == index; });
    return dynamic_cast<FrameWindow*>(found);
}

LONG MdiClient::placeOf(const FrameWindow* child) const {
    LONG place = 0;
    bool found = firstChildThat([&](WindowObject* candidate) {
                     if (!candidate->isFlagSet(mdiChild)) return false;
                     ++place;
                     return candidate == child;
                 }) != nullptr;
    return found ? place : 0;
}

// While a child's window is made its entry is not in the Window pull-down yet, and a count of 0
// keeps a caption the child sets meanwhile from removing entries that are not there.
void MdiClient::createChildren() {
    if (theApplication == nullptr) return;
    MdiFrame* frame = mdiFrame();
    forEachChild([&](WindowObject* child) {
        if (!child->isFlagSet(mdiChild)) {
            theApplication->makeWindow(child);
            return;
        }
        LONG count = ++mdiChildCount_;
        mdiChildCount_ = 0;
        theApplication->makeWindow(child);
        mdiChildCount_ = count;
        if (frame == nullptr) return;
        frame->appendWindowEntry(dynamic_cast<FrameWindow*>(child), count);
        frame->enableWindowMenu(count);
    });
    if (mdiChildCount_ > 0 && frame != nullptr && frame->isFlagSet(autoArrange)) rearrange(false);
}

// The child is half destroyed by now: only what WindowObject holds of it may be read. Its
// rectangle is gone with its window, so the whole background is painted again, which takes its
// shadow away.
void MdiClient::removeChild(WindowObject* child) {
    if (child == nullptr || !child->isFlagSet(mdiChild)) {
        Window::removeChild(child);
        return;
    }
    LONG countBefore = mdiChildCount_--;
    MdiFrame* frame = mdiFrame();
    if (child == activeChild_ || mdiChildCount_ == 0) activeChild_ = nullptr;
    if (mdiChildCount_ == 0) {
        if (frame != nullptr) frame->setCascadeOffset(0);
        if (maximizedMode_) leaveMaximized();
    }
    // When the client itself is going, so are the menu bar and the background.
    if (frame == nullptr || handle_ == 0) {
        Window::removeChild(child);
        return;
    }
    frame->removeWindowEntries(countBefore);
    Window::removeChild(child);
    frame->rebuildWindowEntries();
    frame->enableWindowMenu(mdiChildCount_);
    if (!closingAll_ && frame->isFlagSet(autoArrange)) rearrange(false);
    if (frame->drawShadows()) WinInvalidateRect(handle_, nullptr, FALSE);
    if (!closingAll_ && WinQueryFocus(HWND_DESKTOP) == handle_) activateTopChild(child);
}

// The focus fell back to the client from the child that went: the child on top of the others
// takes over, so that the keys acting on the active child go on working without a click.
void MdiClient::activateTopChild(const WindowObject* leaving) {
    for (HWND window = WinQueryWindow(handle_, QW_TOP); window != 0;
         window = WinQueryWindow(window, QW_NEXT)) {
        WindowObject* object = objectOf(window);
        if (object == nullptr || object == leaving || !object->isFlagSet(mdiChild)) continue;
        if (!WinIsWindowVisible(window)) continue;
        object->focus();
        return;
    }
}

FrameWindow* MdiClient::setActiveChild(FrameWindow* child) {
    FrameWindow* previous = activeChild_;
    activeChild_ = child;
    MdiFrame* frame = mdiFrame();
    if (frame == nullptr || !frame->mergeMaximized()) return previous;
    bool maximized = child != nullptr && isMaximized(child->handle());
    if (maximizedMode_) {
        if (maximized) {
            child->updateFrame(0);
        } else {
            leaveMaximized();
        }
    } else if (maximized) {
        SWP position{};
        if (WinQueryWindowPos(child->handle(), &position)) {
            enterMaximized(position, child);
            WinSetWindowPos(child->handle(), position.hwndInsertBehind, position.x, position.y,
                            position.cx, position.cy, position.fl);
        }
    }
    return previous;
}

// A notification that reached the client unhandled is meant for the document in front.
void MdiClient::defaultChildNotify(Message& message) {
    if (mdiChildCount_ > 0 && activeChild_ != nullptr && activeChild_->getClient() != nullptr) {
        dispatch(*activeChild_->getClient(), message, childIndex(SHORT1FROMMP(message.param1)),
                 DefaultSlot::childNotify);
        return;
    }
    Window::defaultChildNotify(message);
}

// ---- Commands for the active child -----------------------------------------------------------

void MdiClient::sendSysCommand(USHORT command) {
    if (mdiChildCount_ == 0 || activeChild_ == nullptr) return;
    PFNWP procedure = activeChild_->defaultProc();
    if (procedure == nullptr) return;
    procedure(activeChild_->handle(), WM_SYSCOMMAND, MPFROMSHORT(command),
              MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

void MdiClient::sendCommand(USHORT command) {
    if (mdiChildCount_ == 0 || activeChild_ == nullptr) return;
    PFNWP procedure = activeChild_->defaultProc();
    if (procedure == nullptr) return;
    procedure(activeChild_->handle(), WM_COMMAND, MPFROMSHORT(command),
              MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

void MdiClient::closeActiveChild() {
    sendSysCommand(SC_CLOSE);
}

void MdiClient::restoreActiveChild() {
    sendSysCommand(SC_RESTORE);
}

// The MDI child after the active one in the child list, the first after the last; other
// children of the client are passed over.
void MdiClient::nextChild() {
    if (mdiChildCount_ <= 1 || activeChild_ == nullptr) return;
    for (WindowObject* next = activeChild_->nextSibling(); next != activeChild_;
         next = next->nextSibling()) {
        if (!next->isFlagSet(mdiChild) || next->handle() == 0) continue;
        next->focus();
        return;
    }
}

void MdiClient::moveActiveChild() {
    sendSysCommand(SC_MOVE);
}

void MdiClient::sizeActiveChild() {
    sendSysCommand(SC_SIZE);
}

void MdiClient::minimizeActiveChild() {
    sendSysCommand(SC_MINIMIZE);
}

void MdiClient::maximizeActiveChild() {
    sendSysCommand(SC_MAXIMIZE);
}

void MdiClient::hideActiveChild() {
    sendSysCommand(SC_HIDE);
}

// ---- Arrangements ----------------------------------------------------------------------------

MdiArrangement MdiClient::arrangement() const {
    return MdiArrangement(*this, attributes_.cx, attributes_.cy, activeChild_);
}

// The children the client moves report their new places and states like any others; the
// client does not take those reports for changes to react to.
template <typename Arrange>
void MdiClient::arrangeChildren(Arrange&& arrange) {
    bool guarded = positionGuard_;
    positionGuard_ = true;
    MdiArrangement children = arrangement();
    arrange(children);
    positionGuard_ = guarded;
}

void MdiClient::tile(bool all) {
    arrangeChildren([&](MdiArrangement& children) { children.tile(all); });
}

void MdiClient::cascade(bool all) {
    MdiFrame* frame = mdiFrame();
    if (frame == nullptr) return;
    arrangeChildren([&](MdiArrangement& children) {
        frame->setCascadeOffset(
            children.cascade(all, frame->cascadeStep(), frame->newChildPercent()));
    });
}

void MdiClient::arrangeIcons() {
    arrangeChildren([](MdiArrangement& children) { children.arrangeIcons(); });
}

void MdiClient::minimizeAll() {
    setAllStates(SWP_MINIMIZE);
}

void MdiClient::maximizeAll() {
    setAllStates(SWP_MAXIMIZE);
}

void MdiClient::restoreAll() {
    setAllStates(SWP_RESTORE);
}

void MdiClient::setAllStates(ULONG state) {
    if (mdiChildCount_ == 0) return;
    arrangeChildren([state](MdiArrangement& children) { children.setAllStates(state); });
}

void MdiClient::arrangeHorizontal(bool all) {
    arrangeChildren([&](MdiArrangement& children) { children.arrangeHorizontal(all); });
}

void MdiClient::arrangeVertical(bool all) {
    arrangeChildren([&](MdiArrangement& children) { children.arrangeVertical(all); });
}

void MdiClient::rearrange(bool all) {
    MdiFrame* frame = mdiFrame();
    if (frame == nullptr || !frame->isFlagSet(autoArrange)) return;
    switch (frame->lastArrangement()) {
        case Arrangement::tile:
            tile(all);
            return;
        case Arrangement::cascade:
            cascade(all);
            return;
        case Arrangement::horizontal:
            arrangeHorizontal(all);
            return;
        case Arrangement::vertical:
            arrangeVertical(all);
            return;
        case Arrangement::none:
            return;
    }
}

// Every child is asked before any is closed, so one that refuses leaves all of them in place.
// The count follows the children as their windows go.
bool MdiClient::closeAll() {
    bool allAgree = firstChildThat([](WindowObject* child) {
                        return child->isFlagSet(mdiChild) && !child->canClose();
                    }) == nullptr;
    if (!allAgree) return false;
    closingAll_ = true;
    forEachChild([](WindowObject* child) {
        if (child->isFlagSet(mdiChild)) child->closeWindow();
    });
    closingAll_ = false;
    return true;
}

void MdiClient::childMinimized(FrameWindow* child) {
    if (child != nullptr && !positionGuard_) rearrange(false);
}

void MdiClient::childRestored(FrameWindow* child) {
    if (child != nullptr && !positionGuard_) rearrange(false);
}

void MdiClient::childMaximized(FrameWindow* child) {
    if (child != nullptr && !positionGuard_) rearrange(false);
}

// ---- Painting and shadows --------------------------------------------------------------------

void MdiClient::paint(HPS hps, const RECTL& rectangle) {
    WinFillRect(hps, &rectangle, SYSCLR_DIALOGBACKGROUND);
    paintShadows(hps);
}

void MdiClient::paintShadows(HPS hps) {
    MdiFrame* frame = mdiFrame();
    if (frame == nullptr || !frame->drawShadows()) return;
    forEachMdiChild([&](FrameWindow* child) { drawShadow(child, hps, false); });
}

// A minimized child casts no shadow, but the one it cast before it was minimized is erased.
void MdiClient::drawShadow(FrameWindow* child, HPS hps, bool eraseOld) {
    MdiFrame* frame = mdiFrame();
    if (child == nullptr || frame == nullptr || handle_ == 0) return;
    LONG dx = frame->shadowOffsetX(), dy = frame->shadowOffsetY();
    bool castsShadow = !isMinimized(child->handle());
    const WindowAttributes& place = child->attributes();
    ShadowStrips strips = shadowStrips(place.x, place.y, place.cx, place.cy, dx, dy);
    if (castsShadow) {
        ShadowSpace space(handle_, hps);
        for (const RECTL& strip : {strips.side, strips.bottom}) {
            if (!isEmpty(strip)) WinFillRect(space.get(), &strip, CLR_DARKGRAY);
        }
    }
    if (!eraseOld) return;
    invalidateShadow(previousRect_);
    if (!castsShadow) return;
    for (const RECTL& strip : {strips.side, strips.bottom}) {
        if (!isEmpty(strip)) WinValidateRect(handle_, &strip, FALSE);
    }
}

void MdiClient::invalidateShadow(const Placement& placement) {
    MdiFrame* frame = mdiFrame();
    if (frame == nullptr || handle_ == 0) return;
    ShadowStrips strips = shadowStrips(placement.x, placement.y, placement.cx, placement.cy,
                                       frame->shadowOffsetX(), frame->shadowOffsetY());
    for (const RECTL& strip : {strips.side, strips.bottom}) {
        if (!isEmpty(strip)) WinInvalidateRect(handle_, &strip, FALSE);
    }
}

// The platform has already switched a window that is being minimized to its new state when it
// asks for the adjustment; that window's shadow is still on the screen.
void MdiClient::beforeWindowPos(Message& message, FrameWindow* child) {
    MdiFrame* frame = mdiFrame();
    if (frame == nullptr || !frame->drawShadows() || child == nullptr) return;
    const SWP* position = static_cast<const SWP*>(message.param1);
    bool beingMinimized = position != nullptr && (position->fl & SWP_MINIMIZE);
    if (isMinimized(child->handle()) && !beingMinimized) {
        previousRect_ = Placement{};
        return;
    }
    const WindowAttributes& place = child->attributes();
    previousRect_ = Placement{place.x, place.y, place.cx, place.cy};
}

void MdiClient::afterWindowPos(Message& message, FrameWindow* child) {
    if (auto* position = static_cast<SWP*>(message.param1)) {
        if (position->fl & SWP_MINIMIZE) {
            childMinimized(child);
        } else if (position->fl & SWP_RESTORE) {
            childRestored(child);
            // An arrangement made meanwhile has recorded the place the child now belongs in.
            if (child != nullptr) {
                const WindowAttributes& place = child->attributes();
                position->x = place.x;
                position->y = place.y;
                position->cx = place.cx;
                position->cy = place.cy;
            }
        } else if (position->fl & SWP_MAXIMIZE) {
            childMaximized(child);
        }
    }
    MdiFrame* frame = mdiFrame();
    if (frame != nullptr && frame->drawShadows()) drawShadow(child, 0, true);
}

// ---- The menu bar and a maximized child ------------------------------------------------------
//
// Nothing of a maximized child is merged into the menu bar: it keeps its own system menu and
// buttons. The menu messages the frame hands on therefore get the frame's own processing, which
// also lets a chosen command go out, and a child's change of state asks nothing of the client.

void MdiClient::initMergedMenu(Message& message) {
    if (WindowObject* frame = parent()) frame->defaultWindowProc(message);
}

void MdiClient::endMergedMenu(Message& message) {
    if (WindowObject* frame = parent()) frame->defaultWindowProc(message);
}

void MdiClient::selectMergedMenu(Message& message) {
    if (WindowObject* frame = parent()) frame->defaultWindowProc(message);
}

void MdiClient::enterMaximized(SWP& /*position*/, FrameWindow* /*child*/) {}

void MdiClient::leaveMaximized() {
    maximizedMode_ = false;
}

void MdiClient::beforeFramePos(Message& /*message*/, FrameWindow* /*child*/) {}

void MdiClient::afterFramePos(Message& /*message*/, FrameWindow* /*child*/) {}

// ---- Handlers --------------------------------------------------------------------------------

// The old size comes with the message: the attributes have followed the new size since the
// platform announced the move.
void MdiClient::wmSize(Message& message) {
    dispatchToBase(classDispatchTable, *this, message);
    MdiFrame* frame = mdiFrame();
    if (frame == nullptr) return;
    LONG deltaCx = attributes_.cx - SHORT(SHORT1FROMMP(message.param1));
    LONG deltaCy = attributes_.cy - SHORT(SHORT2FROMMP(message.param1));
    resizeMaximizedChildren(deltaCx, deltaCy);
    keepDistances(deltaCx, deltaCy);
    if (frame->isFlagSet(autoArrange) && !positionGuard_) rearrange(false);
}

void MdiClient::resizeMaximizedChildren(LONG deltaCx, LONG deltaCy) {
    std::vector<SWP> positions;
    forEachMdiChild([&](FrameWindow* child) {
        SWP position{};
        if (!isMaximized(child->handle()) || !WinQueryWindowPos(child->handle(), &position)) {
            return;
        }
        position.fl = SWP_SIZE | SWP_MAXIMIZE;
        position.cx += deltaCx;
        position.cy += deltaCy;
        positions.push_back(position);
    });
    if (positions.empty()) return;
    WinSetMultWindowPos(WinQueryAnchorBlock(handle_), positions.data(), ULONG(positions.size()));
}

// A maximized child keeps the distance in the place it returns to when restored.
void MdiClient::keepDistances(LONG deltaCx, LONG deltaCy) {
    MdiFrame* frame = mdiFrame();
    LONG shiftX = frame->isFlagSet(keepRightDistance) ? deltaCx : 0;
    LONG shiftY = frame->isFlagSet(keepTopDistance) ? deltaCy : 0;
    if (shiftX == 0 && shiftY == 0) return;
    forEachMdiChild([&](FrameWindow* child) {
        HWND hwnd = child->handle();
        if (isMaximized(hwnd)) {
            WinSetWindowUShort(hwnd, QWS_XRESTORE,
                               USHORT(SHORT(WinQueryWindowUShort(hwnd, QWS_XRESTORE)) + shiftX));
            WinSetWindowUShort(hwnd, QWS_YRESTORE,
                               USHORT(SHORT(WinQueryWindowUShort(hwnd, QWS_YRESTORE)) + shiftY));
            return;
        }
        const WindowAttributes& place = child->attributes();
        WinSetWindowPos(hwnd, 0, place.x + shiftX, place.y + shiftY, 0, 0, SWP_MOVE);
    });
}

void MdiClient::wmChord(Message& message) {
    MdiFrame* frame = mdiFrame();
    if (mdiChildCount_ > 1 && frame != nullptr) {
        dispatch(*frame, message, commandIndex(command::moreWindows), DefaultSlot::command);
    }
    message.result = MRFROMLONG(1);
}

void MdiClient::wmContextMenu(Message& message) {
    if (MdiFrame* frame = mdiFrame()) frame->showWindowListPopup(mdiChildCount_);
    message.result = MRFROMLONG(1);
}
