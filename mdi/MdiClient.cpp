#include "mdi/MdiClient.h"

#include <vector>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "framework/Commands.h"
#include "framework/WindowPresentationSpace.h"
#include "framework/WindowProcedure.h"
#include "framework/WindowUtilities.h"
#include "mdi/MdiArrangement.h"

constinit const DispatchTable::Entry MdiClient::dispatchEntries[] = {
    handler<&MdiClient::wmSize>(WM_SIZE),
    handler<&MdiClient::wmChord>(WM_CHORD),
    handler<&MdiClient::wmContextMenu>(WM_CONTEXTMENU),
    handler<&MdiClient::wmSetFocus>(WM_SETFOCUS),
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

// The window's own visibility, whether or not the windows around it show.
bool isShown(const WindowObject* window) {
    return (WinQueryWindowULong(window->handle(), QWL_STYLE) & WS_VISIBLE) != 0;
}

// Marks an operation under way for as long as it runs, and puts back what was marked before, so
// that an operation started inside the same one leaves it marked.
class ScopedFlag {
  public:
    explicit ScopedFlag(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = before_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

  private:
    bool& flag_;
    bool before_;
};

}  // namespace

MdiClient::MdiClient(WindowObject* frame, MdiClientFrameInterface& mdiFrame)
    : Window(frame, nullptr), mdiFrame_(&mdiFrame) {
    // The children clip the background, and with it their shadows; the client has no siblings
    // to clip and nothing to save beneath it.
    attributes_.style = (attributes_.style & ~(WS_CLIPSIBLINGS | WS_SAVEBITS)) | WS_CLIPCHILDREN;
}

PCSZ MdiClient::className() const {
    return mdiClientClassName;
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
    MdiClientFrameInterface* frame = mdiFrame_;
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
    if (mdiChildCount_ > 0 && frame != nullptr && frame->autoArranges()) rearrange(false);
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
    MdiClientFrameInterface* frame = mdiFrame_;
    if (child == activeChild_ || mdiChildCount_ == 0) activeChild_ = nullptr;
    if (mdiChildCount_ == 0) {
        if (frame != nullptr) frame->setCascadeOffset(0);
        if (mergedMenuBar_.maximizedMode()) leaveMaximized();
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
    if (!underWay_.closingAll && frame->autoArranges()) rearrange(false);
    if (frame->drawShadows()) WinInvalidateRect(handle_, nullptr, FALSE);
}

// The child on top of the others that shows takes the focus, so that the keys acting on the
// active child go on working without a click. A child going or hiding is no longer visible.
void MdiClient::activateTopChild() {
    for (HWND window = WinQueryWindow(handle_, QW_TOP); window != 0;
         window = WinQueryWindow(window, QW_NEXT)) {
        WindowObject* object = objectOf(window);
        if (object == nullptr || !object->isFlagSet(mdiChild)) continue;
        if (!WinIsWindowVisible(window)) continue;
        object->focus();
        return;
    }
}

// A child hidden with Ctrl+F11 shows again when it is chosen: the active child is always the
// one on screen.
FrameWindow* MdiClient::setActiveChild(FrameWindow* child) {
    FrameWindow* previous = activeChild_;
    activeChild_ = child;
    if (child != nullptr && !isShown(child)) WinShowWindow(child->handle(), TRUE);
    MdiClientFrameInterface* frame = mdiFrame_;
    if (frame == nullptr || !frame->mergeMaximized()) return previous;
    bool maximized = child != nullptr && isMaximized(child->handle());
    if (mergedMenuBar_.maximizedMode()) {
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
        if (!next->isFlagSet(mdiChild) || next->handle() == 0 || !isShown(next)) continue;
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
    ScopedFlag arranging(underWay_.arranging);
    MdiArrangement children = arrangement();
    arrange(children);
}

void MdiClient::tile(bool all) {
    arrangeChildren([&](MdiArrangement& children) { children.tile(all); });
}

void MdiClient::cascade(bool all) {
    MdiClientFrameInterface* frame = mdiFrame_;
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

// The children's own reports of the new state set off no arrangement while they all change
// (that would loop); the set is arranged once when they all have.
void MdiClient::setAllStates(ULONG state) {
    if (mdiChildCount_ == 0) return;
    arrangeChildren([state](MdiArrangement& children) { children.setAllStates(state); });
    if (!underWay_.arranging) rearrange(false);
}

void MdiClient::arrangeHorizontal(bool all) {
    arrangeChildren([&](MdiArrangement& children) { children.arrangeHorizontal(all); });
}

void MdiClient::arrangeVertical(bool all) {
    arrangeChildren([&](MdiArrangement& children) { children.arrangeVertical(all); });
}

void MdiClient::rearrange(bool all) {
    MdiClientFrameInterface* frame = mdiFrame_;
    if (frame == nullptr || !frame->autoArranges()) return;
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
    ScopedFlag closingAll(underWay_.closingAll);
    forEachChild([](WindowObject* child) {
        if (child->isFlagSet(mdiChild)) child->closeWindow();
    });
    return true;
}

void MdiClient::childMinimized(FrameWindow* child) {
    if (child != nullptr && !underWay_.arranging) rearrange(false);
}

void MdiClient::childRestored(FrameWindow* child) {
    if (child != nullptr && !underWay_.arranging) rearrange(false);
}

void MdiClient::childMaximized(FrameWindow* child) {
    if (child != nullptr && !underWay_.arranging) rearrange(false);
}

// ---- Painting and shadows --------------------------------------------------------------------

void MdiClient::paint(HPS hps, const RECTL& rectangle) {
    WinFillRect(hps, &rectangle, SYSCLR_DIALOGBACKGROUND);
    paintShadows(hps);
}

void MdiClient::paintShadows(HPS hps) {
    MdiClientFrameInterface* frame = mdiFrame_;
    if (frame == nullptr || !frame->drawShadows()) return;
    forEachMdiChild([&](FrameWindow* child) { drawShadow(child, hps, false); });
}

// A minimized or hidden child casts no shadow, but the one it cast before is erased.
void MdiClient::drawShadow(FrameWindow* child, HPS hps, bool eraseOld) {
    MdiClientFrameInterface* frame = mdiFrame_;
    if (child == nullptr || frame == nullptr || handle_ == 0) return;
    LONG dx = frame->shadowOffsetX(), dy = frame->shadowOffsetY();
    bool castsShadow = isShown(child) && !isMinimized(child->handle());
    const WindowAttributes& place = child->attributes();
    ShadowStrips strips = shadowStrips(place.x, place.y, place.cx, place.cy, dx, dy);
    if (castsShadow) {
        const WindowPresentationSpace space(handle_, hps);
        for (const RECTL& strip : {strips.side, strips.bottom}) {
            if (!WinIsRectEmpty(ThreadAnchor::anchorBlock(), &strip))
                WinFillRect(space.get(), &strip, CLR_DARKGRAY);
        }
    }
    if (!eraseOld) return;
    invalidateShadow(previousRect_);
    if (!castsShadow) return;
    for (const RECTL& strip : {strips.side, strips.bottom}) {
        if (!WinIsRectEmpty(ThreadAnchor::anchorBlock(), &strip))
            WinValidateRect(handle_, &strip, FALSE);
    }
}

// Painting draws the shadow of a child that shows, and only the background where one is hidden.
void MdiClient::childShown(FrameWindow* child, bool /*shown*/) {
    MdiClientFrameInterface* frame = mdiFrame_;
    if (child == nullptr || frame == nullptr || !frame->drawShadows()) return;
    const WindowAttributes& place = child->attributes();
    invalidateShadow(Placement{place.x, place.y, place.cx, place.cy});
}

void MdiClient::invalidateShadow(const Placement& placement) {
    MdiClientFrameInterface* frame = mdiFrame_;
    if (frame == nullptr || handle_ == 0) return;
    ShadowStrips strips = shadowStrips(placement.x, placement.y, placement.cx, placement.cy,
                                       frame->shadowOffsetX(), frame->shadowOffsetY());
    for (const RECTL& strip : {strips.side, strips.bottom}) {
        if (!WinIsRectEmpty(ThreadAnchor::anchorBlock(), &strip))
            WinInvalidateRect(handle_, &strip, FALSE);
    }
}

// The platform has already switched a window that is being minimized to its new state when it
// asks for the adjustment; that window's shadow is still on the screen.
void MdiClient::beforeWindowPos(Message& message, FrameWindow* child) {
    MdiClientFrameInterface* frame = mdiFrame_;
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

// The arrangement a change of state sets off moves other children, and each of them records its
// own previous place meanwhile: the child's own is put back before its old shadow is erased.
void MdiClient::afterWindowPos(Message& message, FrameWindow* child) {
    const Placement childWasAt = previousRect_;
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
    previousRect_ = childWasAt;
    MdiClientFrameInterface* frame = mdiFrame_;
    if (frame != nullptr && frame->drawShadows()) drawShadow(child, 0, true);
}

// ---- The menu bar and a maximized child ------------------------------------------------------

void MdiClient::enterMaximized(SWP& position, FrameWindow* child) {
    mergedMenuBar_.enter(position, child);
}

void MdiClient::leaveMaximized() {
    mergedMenuBar_.leave();
}

void MdiClient::initMergedMenu(Message& message) {
    mergedMenuBar_.initMenu(message);
}

void MdiClient::endMergedMenu(Message& message) {
    mergedMenuBar_.endMenu(message);
}

void MdiClient::selectMergedMenu(Message& message) {
    mergedMenuBar_.selectMenu(message);
}

// Only the active child's state changes reach the menu bar; another child maximized meanwhile
// merges when it becomes active.
void MdiClient::beforeFramePos(Message& message, FrameWindow* child) {
    MdiClientFrameInterface* frame = mdiFrame_;
    auto* position = static_cast<SWP*>(message.param1);
    if (frame == nullptr || !frame->mergeMaximized() || mergedMenuBar_.menuBar() == nullptr ||
        underWay_.answeringChildState || position == nullptr || child == nullptr ||
        child != activeChild_) {
        return;
    }
    ScopedFlag answering(underWay_.answeringChildState);
    if (position->fl & (SWP_MINIMIZE | SWP_RESTORE)) {
        leaveMaximized();
    } else if (position->fl & SWP_MAXIMIZE) {
        if (!mergedMenuBar_.maximizedMode()) {
            enterMaximized(*position, child);
        } else if (!isMaximized(child->handle())) {
            child->updateFrame(0);
        }
    }
}

void MdiClient::afterFramePos(Message& /*message*/, FrameWindow* /*child*/) {}

// ---- Handlers --------------------------------------------------------------------------------

// The old size comes with the message: the attributes have followed the new size since the
// platform announced the move.
void MdiClient::wmSize(Message& message) {
    dispatchToBase(classDispatchTable, *this, message);
    MdiClientFrameInterface* frame = mdiFrame_;
    if (frame == nullptr) return;
    LONG deltaCx = attributes_.cx - SHORT(SHORT1FROMMP(message.param1));
    LONG deltaCy = attributes_.cy - SHORT(SHORT2FROMMP(message.param1));
    resizeMaximizedChildren(deltaCx, deltaCy);
    keepDistances(deltaCx, deltaCy);
    if (frame->autoArranges() && !underWay_.answeringChildState && !underWay_.arranging)
        rearrange(false);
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
    MdiClientFrameInterface* frame = mdiFrame_;
    if (frame == nullptr) return;
    LONG shiftX = frame->keepsRightDistance() ? deltaCx : 0;
    LONG shiftY = frame->keepsTopDistance() ? deltaCy : 0;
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
    MdiClientFrameInterface* frame = mdiFrame_;
    if (mdiChildCount_ > 1 && frame != nullptr) {
        dispatch(*parent(), message, commandIndex(command::moreWindows), DefaultSlot::command);
    }
    message.result = MRFROMLONG(1);
}

// The client holds the focus only while no child shows: the focus that falls back to it from a
// child that went or hid goes on to the topmost child that shows.
void MdiClient::wmSetFocus(Message& message) {
    dispatchToBase(classDispatchTable, *this, message);
    if (SHORT1FROMMP(message.param2) && !underWay_.closingAll) activateTopChild();
}

void MdiClient::wmContextMenu(Message& message) {
    if (MdiClientFrameInterface* frame = mdiFrame_) frame->showWindowListPopup(mdiChildCount_);
    message.result = MRFROMLONG(1);
}
