/*
 * Runs menu mode for a thread, with at most one session held in current. The open menus form a
 * stack, levels_, with the root in front and the deepest submenu, which takes the keys, at the
 * back. The begin functions go through install, which takes focus and capture for a hidden sink
 * window; its procedure feeds key and mouse, and these highlight, open, close or choose. A session
 * ends through finishActive. Messages to the owner are sent synchronously and its handler may end
 * the session or change a menu, so alive() is asked and models are looked up again before work
 * goes on.
 */
#include "pm/menus/MenuSession.h"

#include <algorithm>

#include "pm/menus/MenuLayout.h"
#include "pm/menus/MenuModel.h"

namespace pm::menus {

namespace {

constexpr PCSZ kSinkClass = "#MenuInput";

// Owns the running session. Emptying or replacing it is what turns alive() false for code still on
// the stack.
thread_local std::unique_ptr<MenuSession> current;

// Goes by the class style rather than the class name, so a window of any class registered with
// CS_FRAME counts as a frame.
bool isFrame(HWND hwnd) {
    CLASSINFO info{};
    char name[32];
    return WinQueryClassName(hwnd, sizeof name, name) > 0 && WinQueryClassInfo(0, name, &info) &&
           (info.flClassStyle & CS_FRAME);
}

// A menu without an owner answers to its parent, but the desktop and the object window do not
// count as one and give 0.
HWND ownerOf(HWND menu) {
    HWND owner = WinQueryWindow(menu, QW_OWNER);
    if (owner) return owner;
    HWND parent = WinQueryWindow(menu, QW_PARENT);
    return parent == HWND_DESKTOP || parent == HWND_OBJECT ? 0 : parent;
}

USHORT idOfMenu(HWND menu) {
    return WinQueryWindowUShort(menu, QWS_ID);
}

bool selectable(const MenuEntry& e) {
    return !(e.item.afStyle & (MIS_SEPARATOR | MIS_STATIC));
}
// The submenu window must still have a model. Once it has lost it, the item is treated like one
// without a submenu.
bool hasSubmenu(const MenuEntry& e) {
    return (e.item.afStyle & MIS_SUBMENU) && e.item.hwndSubMenu &&
           MenuModel::of(e.item.hwndSubMenu);
}

void ensureLayout(MenuModel& model) {
    if (!model.layoutValid()) MenuLayout::arrange(model);
}

void repaintItem(MenuModel& model, int index) {
    // Callers pass the highlight as it stands, so -1 for none is expected here and does nothing.
    if (index < 0 || index >= model.count()) return;
    ensureLayout(model);
    WinInvalidateRect(model.handle(), &model.entries()[size_t(index)].rect, FALSE);
}

// Disabled items count too: they can be highlighted, and only choosing or opening them is refused.
// The answer is -1 when there is nothing to highlight.
int firstSelectable(const MenuModel& model) {
    const auto& entries = model.entries();
    auto it = std::find_if(entries.begin(), entries.end(), selectable);
    return it == entries.end() ? -1 : int(it - entries.begin());
}

// The next item from the highlighted one in the direction, round the ends, passing separators.
int nextSelectable(const MenuModel& model, int step) {
    int n = model.count();
    // With no highlight the start is placed so that the first step lands on an end: forward goes
    // from -1 to 0, and backward in five items goes (0 - 1 + 5) % 5 = 4. Callers turn away an
    // empty menu beforehand.
    int at = model.hilite() < 0 ? (step > 0 ? -1 : 0) : model.hilite();
    for (int tries = 0; tries < n; ++tries) {
        at = (at + step + n) % n;
        if (selectable(model.entries()[size_t(at)])) break;
    }
    return at;
}

// Shows a top-level menu window at a desktop position, kept on the screen.
void showAt(HWND menu, LONG x, LONG y, SIZEL size) {
    if (WinQueryWindow(menu, QW_PARENT) != HWND_DESKTOP) WinSetParent(menu, HWND_DESKTOP, FALSE);
    LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // On a screen 1024 wide a menu 200 wide asked for at 900 moves to 824. The inner max keeps the
    // upper bound from falling below 0, which std::clamp does not allow; a menu wider than the
    // screen starts at 0.
    x = std::clamp<LONG>(x, 0, std::max<LONG>(0, screenWidth - size.cx));
    y = std::clamp<LONG>(y, 0, std::max<LONG>(0, screenHeight - size.cy));
    WinSetWindowPos(menu, HWND_TOP, x, y, size.cx, size.cy,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
}

// A hidden menu keeps no region waiting to be painted.
void hide(HWND menu) {
    WinShowWindow(menu, FALSE);
    WinValidateRect(menu, nullptr, FALSE);
}

RECTL onDesktop(HWND menu, RECTL rect) {
    POINTL corners[2] = {{rect.xLeft, rect.yBottom}, {rect.xRight, rect.yTop}};
    WinMapWindowPoints(menu, HWND_DESKTOP, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

MRESULT sinkProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MenuSession* session = MenuSession::active();
    switch (msg) {
        case WM_CHAR:
            if (session)
                session->key(SHORT1FROMMP(mp1), UCHAR(SHORT1FROMMP(mp2)), SHORT2FROMMP(mp2));
            // Keys are reported as handled even without a session, so they do not travel on to the
            // windows above the sink.
            return MRFROMLONG(TRUE);
        case WM_TRANSLATEACCEL:
            return MRFROMLONG(FALSE);  // open menus take every key
        case WM_MOUSEMOVE:
        case WM_BUTTON1DOWN:
        case WM_BUTTON2DOWN:
        case WM_BUTTON3DOWN:
        case WM_BUTTON1DBLCLK:
        case WM_BUTTON2DBLCLK:
        case WM_BUTTON3DBLCLK:
        case WM_BUTTON1UP:
        case WM_BUTTON2UP:
        case WM_BUTTON3UP: {
            // The casts to SHORT keep the sign: with the capture held, the pointer can be left of
            // or below the sink, and 0xFFFB has to become -5.
            POINTL at{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
            WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
            if (session) session->mouse(msg, at);
            return MRFROMLONG(TRUE);
        }
        case WM_DESTROY:
            // The window that had the focus went away, and the input with it: the menus close.
            MenuSession::sinkGone(hwnd);
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

// Has to run before the first session, because grabInput creates a window of this class and
// install gives up without it.
void MenuSession::registerSinkClass() {
    WinRegisterClass(WinQueryAnchorBlock(HWND_DESKTOP), kSinkClass, sinkProcedure, 0, 0);
}

MenuSession::MenuSession(HWND root, HWND owner, bool popup)
    : levels_{root}, owner_(owner), popup_(popup) {}

MenuSession::~MenuSession() = default;

MenuSession* MenuSession::active() {
    return current.get();
}

// Answers null for a level that is not open and for a menu whose window has lost its model, so a
// level number kept across a message must be looked up again.
MenuModel* MenuSession::model(int level) const {
    if (level < 0 || level > deepest()) return nullptr;
    return MenuModel::of(levels_[size_t(level)]);
}

// Ends a running session before starting the new one. A null answer means that no menu mode is
// running for this root, and the callers then report false.
MenuSession* MenuSession::install(HWND root, HWND owner, bool popup) {
    if (current) finishActive(std::nullopt);
    if (!MenuModel::of(root)) return nullptr;
    current.reset(new MenuSession(root, owner, popup));
    MenuSession* session = current.get();
    if (!session->grabInput()) {
        finishActive(std::nullopt);
        return nullptr;
    }
    // Sent once the session is in place and before any item is highlighted, so the owner can still
    // fill or change the menu. It may also end the session or destroy the root, which the next
    // line checks.
    WinSendMsg(owner, WM_INITMENU, MPFROMSHORT(idOfMenu(root)), MPFROMHWND(root));
    return session->alive() && MenuModel::of(root) ? session : nullptr;
}

bool MenuSession::grabInput() {
    // Both are noted before the sink takes them over, since releaseInput hands them back from
    // here.
    previousFocus_ = WinQueryFocus(HWND_DESKTOP);
    previousCapture_ = WinQueryCapture(HWND_DESKTOP);
    HWND parent = previousFocus_ ? previousFocus_ : (owner_ ? owner_ : root());
    sink_ = WinCreateWindow(parent, kSinkClass, nullptr, 0, 0, 0, 0, 0, 0, HWND_BOTTOM, 0, nullptr,
                            nullptr);
    if (!sink_) return false;
    WinSetFocus(HWND_DESKTOP, sink_);
    WinSetCapture(HWND_DESKTOP, sink_);
    return true;
}

void MenuSession::releaseInput() {
    // Capture and focus are given back only while the sink still holds them; a window that took
    // either one meanwhile keeps it. A remembered window may have been destroyed, and then 0 is
    // set instead.
    if (WinQueryCapture(HWND_DESKTOP) == sink_) {
        WinSetCapture(HWND_DESKTOP, WinIsWindow(0, previousCapture_) ? previousCapture_ : 0);
    }
    if (WinQueryFocus(HWND_DESKTOP) == sink_) {
        WinSetFocus(HWND_DESKTOP, WinIsWindow(0, previousFocus_) ? previousFocus_ : 0);
    }
    // This brings WM_DESTROY to the sink procedure and so a call of sinkGone, which finds no
    // active session and returns.
    if (sink_) WinDestroyWindow(sink_);
    sink_ = 0;
}

void MenuSession::finishActive(std::optional<Command> command) {
    // Taking the session out of current first means that a nested call, made while the owner
    // handles the messages below, finds nothing to end. The object itself lives until this
    // function returns.
    std::unique_ptr<MenuSession> session = std::move(current);
    if (!session || session->ended_) return;
    session->ended_ = true;
    session->closeAbove(0);
    if (MenuModel* root = MenuModel::of(session->root())) {
        repaintItem(*root, root->hilite());
        root->setHilite(-1);
    }
    // A pop-up's root disappears with the session, while a bar stays visible and only loses its
    // highlight.
    if (session->popup_) hide(session->root());
    session->releaseInput();
    session->sendMenuEnd(session->root());
    // The command goes out last and is posted, not sent, so the owner handles it after WM_MENUEND
    // and with focus and capture already released. The owner may have been destroyed by then.
    if (command && WinIsWindow(0, session->owner_)) {
        WinPostMsg(session->owner_, command->msg, MPFROMSHORT(command->id),
                   MPFROM2SHORT(CMDSRC_MENU, command->byPointer ? TRUE : FALSE));
    }
}

void MenuSession::sendMenuEnd(HWND menu) {
    if (WinIsWindow(0, owner_))
        WinSendMsg(owner_, WM_MENUEND, MPFROMSHORT(idOfMenu(menu)), MPFROMHWND(menu));
}

bool MenuSession::involves(HWND menu) const {
    return std::find(levels_.begin(), levels_.end(), menu) != levels_.end();
}

// Only menus open in the session count. A submenu that is not showing can change or go away
// without ending menu mode.
void MenuSession::endIfInvolves(HWND menu) {
    MenuSession* session = active();
    if (session && session->involves(menu)) finishActive(std::nullopt);
}

void MenuSession::menuGoing(HWND menu) {
    endIfInvolves(menu);
}

void MenuSession::sinkGone(HWND sink) {
    MenuSession* session = active();
    if (!session || session->sink_ != sink) return;
    // Cleared first, so that releaseInput does not destroy a window that is already being
    // destroyed.
    session->sink_ = 0;
    finishActive(std::nullopt);
}

bool MenuSession::select(HWND menu, int index) {
    MenuSession* session = active();
    if (!session) return false;
    auto it = std::find(session->levels_.begin(), session->levels_.end(), menu);
    if (it == session->levels_.end()) return false;
    int level = int(it - session->levels_.begin());
    session->closeAbove(level);
    session->setHilite(level, index, true);
    return true;
}

void MenuSession::setHilite(int level, int index, bool announce) {
    MenuModel* m = model(level);
    // An unchanged highlight stops here, so pointer movement inside one item does not repeat
    // WM_MENUSELECT.
    if (!m || m->hilite() == index) return;
    repaintItem(*m, m->hilite());
    m->setHilite(index);
    repaintItem(*m, index);
    // Index -1 clears the highlight without telling the owner. Otherwise the index must lie inside
    // the menu, as it is used unchecked below.
    if (!announce || index < 0) return;
    const MenuEntry& e = m->entries()[size_t(index)];
    // FALSE says that the item is only highlighted; choose sends the same message with TRUE.
    WinSendMsg(owner_, WM_MENUSELECT, MPFROM2SHORT(e.item.id, FALSE), MPFROMHWND(m->handle()));
}

// Closes from the deepest menu upward and leaves the given level open with its highlight, so
// closeAbove(0) keeps the root.
void MenuSession::closeAbove(int level) {
    while (deepest() > level) {
        HWND menu = levels_.back();
        // Taken off the stack before the owner hears WM_MENUEND, so during that message involves()
        // no longer counts this menu.
        levels_.pop_back();
        if (MenuModel* m = MenuModel::of(menu)) m->setHilite(-1);
        hide(menu);
        sendMenuEnd(menu);
        if (!alive()) return;
    }
}

void MenuSession::openSubmenu(int level, bool selectFirst) {
    MenuModel* m = model(level);
    if (!m || m->hilite() < 0) return;
    // A copy, because the owner may insert or remove items while it handles WM_INITMENU, and that
    // can move the vector's elements.
    MenuEntry entry = m->entries()[size_t(m->hilite())];
    if (!hasSubmenu(entry) || (entry.item.afAttribute & MIA_DISABLED)) return;
    closeAbove(level);
    HWND submenu = entry.item.hwndSubMenu;
    WinSendMsg(owner_, WM_INITMENU, MPFROMSHORT(entry.item.id), MPFROMHWND(submenu));
    MenuModel* sub = MenuModel::of(submenu);
    if (!alive() || !sub || !(m = model(level))) return;
    // Arranged after WM_INITMENU, so that the size covers whatever the owner has just put into the
    // submenu.
    SIZEL size = MenuLayout::arrange(*sub);
    ensureLayout(*m);
    RECTL item = onDesktop(m->handle(), entry.rect);
    // Below a bar item the pull-down's top meets the item's bottom: bottom edge 700 and height 150
    // give y = 550. If that falls below the screen, it opens above the item instead.
    LONG x = item.xLeft, y = item.yBottom - size.cy;
    if (!m->isBar()) {
        x = item.xRight - 2;
        y = item.yTop - size.cy + MenuLayout::kPullDownBorder;
        // Beside a pull-down the two menus overlap by 2 pixels. With an item from 700 to 900, a
        // submenu 200 wide and a screen of 1024, x = 898 would end at 1098, so it flips to 700 -
        // 200 + 2 = 502.
        if (x + size.cx > WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)) x = item.xLeft - size.cx + 2;
    } else if (y < 0) {
        y = item.yTop;
    }
    // Set on the model directly, as the submenu has no level yet, and before showing it, so that
    // its first painting has the highlight. The owner is told below, once the menu is on the
    // stack.
    sub->setHilite(selectFirst ? firstSelectable(*sub) : -1);
    showAt(submenu, x, y, size);
    levels_.push_back(submenu);
    if (sub->hilite() >= 0) {
        const MenuEntry& first = sub->entries()[size_t(sub->hilite())];
        WinSendMsg(owner_, WM_MENUSELECT, MPFROM2SHORT(first.item.id, FALSE), MPFROMHWND(submenu));
    }
}

void MenuSession::choose(int level, int index, bool byPointer) {
    MenuModel* m = model(level);
    if (!m || index < 0 || index >= m->count()) return;
    // Copied because the owner's handling of WM_MENUSELECT may change the entries, while the
    // identifier and style are needed afterwards.
    MENUITEM item = m->entries()[size_t(index)].item;
    if (!selectable(m->entries()[size_t(index)]) || (item.afAttribute & MIA_DISABLED)) {
        // A separator, static or disabled item only sounds the alarm, and menu mode goes on.
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    MRESULT answer =
        WinSendMsg(owner_, WM_MENUSELECT, MPFROM2SHORT(item.id, TRUE), MPFROMHWND(m->handle()));
    if (!alive()) return;
    // A frame says by its answer whether the command goes out (a frame that carried the choice
    // out itself answers FALSE); other owners leave the message to the default procedure, which
    // knows nothing of menus, so their choice always goes out.
    bool post = answer || !isFrame(owner_);
    ULONG msg = (item.afStyle & MIS_SYSCOMMAND) ? WM_SYSCOMMAND
                : (item.afStyle & MIS_HELP)     ? WM_HELP
                                                : WM_COMMAND;
    // Destroys this session, so nothing may follow that uses a member.
    finishActive(post ? std::optional<Command>(Command{msg, item.id, byPointer}) : std::nullopt);
}

// ---- Starting -----------------------------------------------------------------------------------

bool MenuSession::beginKeyboard(HWND root, bool openSubmenu) {
    MenuSession* session = install(root, ownerOf(root), false);
    if (!session) return false;
    MenuModel* m = session->model(0);
    session->setHilite(0, firstSelectable(*m), true);
    if (session->alive() && openSubmenu) session->openSubmenu(0, true);
    return true;
}

bool MenuSession::beginWithItem(HWND root, int index) {
    MenuSession* session = install(root, ownerOf(root), false);
    if (!session) return false;
    session->setHilite(0, index, true);
    // An item without a submenu, or a disabled one, just stays highlighted, because openSubmenu
    // returns without doing anything.
    if (session->alive()) session->openSubmenu(0, true);
    return true;
}

bool MenuSession::beginMouse(HWND root, ULONG msg, POINTL pointInRoot) {
    MenuModel* m = MenuModel::of(root);
    if (!m) return false;
    ensureLayout(*m);
    // Tested before install, so a press beside the items neither takes the input nor ends a
    // session that is running.
    if (MenuLayout::itemAt(*m, pointInRoot) < 0) return false;
    MenuSession* session = install(root, ownerOf(root), false);
    if (!session) return false;
    // The item test needs root coordinates and mouse needs desktop ones, so the point is mapped
    // only now.
    WinMapWindowPoints(root, HWND_DESKTOP, &pointInRoot, 1);
    session->mouse(msg, pointInRoot);
    return true;
}

bool MenuSession::beginPopup(HWND parent, HWND owner, HWND popup, POINTL at, LONG idItem,
                             ULONG fs) {
    MenuModel* m = MenuModel::of(popup);
    if (!m) return false;
    WinMapWindowPoints(parent, HWND_DESKTOP, &at, 1);
    MenuSession* session = install(popup, owner, true);
    // The model is fetched again because the owner may have replaced or destroyed the menu during
    // WM_INITMENU.
    if (!session || !(m = MenuModel::of(popup))) return false;
    session->keyboardAllowed_ = fs & PU_KEYBOARD;
    session->buttonHeld_ = fs & (PU_MOUSEBUTTON1DOWN | PU_MOUSEBUTTON2DOWN);
    SIZEL size = MenuLayout::arrange(*m);
    int item = idItem >= 0 ? m->indexOf(USHORT(idItem)) : -1;
    // Without an item to aim at, the point becomes the pop-up's top left corner.
    LONG x = at.x, y = at.y - size.cy;
    if ((fs & PU_POSITIONONITEM) && item >= 0) {
        const RECTL& r = m->entries()[size_t(item)].rect;
        // Puts the item's centre on the point: an item from 0 to 100 across and 40 to 60 up, with
        // the point at (300, 300), gives x = 250 and y = 250.
        x = at.x - (r.xLeft + r.xRight) / 2;
        y = at.y - (r.yBottom + r.yTop) / 2;
    }
    LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // Each direction is held on the screen only when its flag asks for it, which is why showAt,
    // with its unconditional clamping, is not used here.
    if (fs & PU_HCONSTRAIN) x = std::clamp<LONG>(x, 0, std::max<LONG>(0, screenWidth - size.cx));
    if (fs & PU_VCONSTRAIN) y = std::clamp<LONG>(y, 0, std::max<LONG>(0, screenHeight - size.cy));
    if (WinQueryWindow(popup, QW_PARENT) != HWND_DESKTOP) WinSetParent(popup, HWND_DESKTOP, FALSE);
    WinSetWindowPos(popup, HWND_TOP, x, y, size.cx, size.cy,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    session->setHilite(0, (fs & (PU_SELECTITEM | PU_POSITIONONITEM)) ? item : -1, true);
    return true;
}

// ---- The mouse ----------------------------------------------------------------------------------

std::pair<int, int> MenuSession::hit(POINTL desktopPoint) const {
    // Searched from the deepest level, because a submenu overlaps the menu it came from. The
    // answer is {-1, -1} outside the menus, and a level with a negative index inside one but on no
    // item.
    for (int level = deepest(); level >= 0; --level) {
        MenuModel* m = model(level);
        if (!m || !WinIsWindowVisible(m->handle())) continue;
        POINTL inMenu = desktopPoint;
        WinMapWindowPoints(HWND_DESKTOP, m->handle(), &inMenu, 1);
        RECTL rect{0, 0, 0, 0};
        WinQueryWindowRect(m->handle(), &rect);
        if (!WinPtInRect(0, &rect, &inMenu)) continue;
        ensureLayout(*m);
        return {level, MenuLayout::itemAt(*m, inMenu)};
    }
    return {-1, -1};
}

void MenuSession::track(int level, int index) {
    MenuModel* m = model(level);
    if (!m || index < 0 || !selectable(m->entries()[size_t(index)])) return;
    if (m->hilite() != index) {
        closeAbove(level);
        if (!alive()) return;
        setHilite(level, index, true);
        if (!alive()) return;
    }
    // Only when nothing is open beyond this level; otherwise each movement over the item would
    // close its submenu and open it again.
    if (deepest() == level) openSubmenu(level, false);
}

void MenuSession::mouse(ULONG msg, POINTL desktopPoint) {
    auto [level, index] = hit(desktopPoint);
    switch (msg) {
        case WM_MOUSEMOVE: {
            // While a bar has no pull-down open and no button is held, moving over it changes
            // nothing. With a pull-down open or a button down, moving along the bar switches
            // pull-downs.
            bool barAlone = level == 0 && deepest() == 0 && model(0)->isBar() && !buttonHeld_;
            if (level >= 0 && !barAlone) track(level, index);
            return;
        }
        case WM_BUTTON1DOWN:
        case WM_BUTTON2DOWN:
        case WM_BUTTON3DOWN:
        case WM_BUTTON1DBLCLK:
        case WM_BUTTON2DBLCLK:
        case WM_BUTTON3DBLCLK: {
            if (level < 0) return cancel();
            buttonHeld_ = true;
            MenuModel* m = model(level);
            // A press on the bar item whose pull-down is already open is only noted, and the
            // release leaves menu mode. A press that opens the pull-down leaves this false, so it
            // stays open after the release.
            closeOnRelease_ = m->isBar() && index >= 0 && index == m->hilite() && deepest() > level;
            if (!closeOnRelease_) track(level, index);
            return;
        }
        default: {
            buttonHeld_ = false;
            if (level < 0) return cancel();
            MenuModel* m = model(level);
            // A release inside a menu but on no item leaves everything open, unlike one outside
            // the menus, which cancels.
            if (index < 0 || !m) return;
            if (hasSubmenu(m->entries()[size_t(index)])) {
                if (closeOnRelease_) cancel();
                return;
            }
            choose(level, index, true);
        }
    }
}

// ---- The keyboard -------------------------------------------------------------------------------

void MenuSession::key(USHORT flags, UCHAR character, USHORT virtualKey) {
    if (flags & KC_KEYUP) {
        // Letting go of Alt leaves menu mode only if no other key was pressed with it.
        if ((flags & KC_LONEKEY) && virtualKey == VK_ALT) cancel();
        return;
    }
    // A pop-up started without PU_KEYBOARD still has to be left somehow, so Esc is let through.
    if (!keyboardAllowed_ && virtualKey != VK_ESC) return;
    if (flags & KC_VIRTUALKEY) {
        switch (virtualKey) {
            case VK_ESC:
                return escape();
            case VK_LEFT:
                return horizontal(-1);
            case VK_RIGHT:
                return horizontal(+1);
            case VK_UP:
                return vertical(-1);
            case VK_DOWN:
                return vertical(+1);
            case VK_ENTER:
            case VK_NEWLINE:
                return enter();
            case VK_F10:
                return cancel();
            case VK_SPACE:
                break;
            default:
                // A virtual key that also carries a character can still serve as a mnemonic. Space
                // gets past the switch too, but the test below drops it.
                if (!(flags & KC_CHAR)) return;
        }
    }
    if ((flags & KC_CHAR) && character > ' ') mnemonic(character);
}

void MenuSession::moveOnBar(int barLevel, int step, bool reopen) {
    MenuModel* m = model(barLevel);
    int n = m ? m->count() : 0;
    if (n == 0) return;
    closeAbove(barLevel);
    if (!alive()) return;
    // The bar kept its highlight through closeAbove, so the step counts from the item whose
    // pull-down was just closed.
    setHilite(barLevel, nextSelectable(*m, step), true);
    if (alive() && reopen) openSubmenu(barLevel, true);
}

void MenuSession::moveInPullDown(int level, int step) {
    MenuModel* m = model(level);
    int n = m ? m->count() : 0;
    if (n == 0) return;
    int at = nextSelectable(*m, step);
    closeAbove(level);
    if (alive()) setHilite(level, at, true);
}

void MenuSession::horizontal(int step) {
    int level = deepest();
    MenuModel* m = model(level);
    if (!m) return;
    if (m->isBar()) return moveOnBar(level, step, false);
    if (step > 0 && m->hilite() >= 0 && hasSubmenu(m->entries()[size_t(m->hilite())])) {
        return openSubmenu(level, true);
    }
    // Left in a submenu of a pull-down closes only that submenu. In a pull-down directly under a
    // bar it falls through to the loop and moves to the neighbouring bar item.
    if (level > 0 && !model(level - 1)->isBar() && step < 0) return closeAbove(level - 1);
    // With bar, pull-down and submenu open, Right on a plain item in the submenu looks at level 1,
    // then finds the bar at level 0, closes both and opens the next pull-down. A pop-up has no bar
    // below it unless its root is one, so nothing happens there.
    for (int bar = level - 1; bar >= 0; --bar) {
        if (model(bar)->isBar()) return moveOnBar(bar, step, true);
    }
}

void MenuSession::vertical(int step) {
    int level = deepest();
    MenuModel* m = model(level);
    if (!m) return;
    if (!m->isBar()) return moveInPullDown(level, step);
    // Up and Down do the same on a bar: highlight its first item if there is none, otherwise open
    // the pull-down with its first item highlighted.
    if (m->hilite() < 0) return setHilite(level, firstSelectable(*m), true);
    openSubmenu(level, true);
}

void MenuSession::enter() {
    int level = deepest();
    MenuModel* m = model(level);
    if (!m || m->hilite() < 0) return;
    if (hasSubmenu(m->entries()[size_t(m->hilite())])) return openSubmenu(level, true);
    choose(level, m->hilite(), false);
}

void MenuSession::escape() {
    if (deepest() == 0) return cancel();
    // Goes back one menu at a time; only at the root does Esc end menu mode.
    closeAbove(deepest() - 1);
}

void MenuSession::mnemonic(UCHAR character) {
    int level = deepest();
    MenuModel* m = model(level);
    if (!m) return;
    const auto& entries = m->entries();
    // Only the deepest menu is searched, and the first match wins, so of two items with the same
    // mnemonic the later one cannot be reached this way.
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const MenuEntry& e) { return mnemonicMatches(e, character); });
    if (it == entries.end()) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    int index = int(it - entries.begin());
    // Read before closing and highlighting, since the owner is sent messages there and may change
    // the entries the iterator points into.
    bool submenu = hasSubmenu(*it);
    closeAbove(level);
    if (!alive()) return;
    setHilite(level, index, true);
    if (!alive()) return;
    if (submenu) return openSubmenu(level, true);
    choose(level, index, false);
}

}  // namespace pm::menus
