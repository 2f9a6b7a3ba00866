// Menu mode: the time a menu bar, the system menu, the window buttons or a pop-up have the
// mouse and keyboard, from the first press or key until an item is chosen or the menu is left.
//
// While it lasts, an invisible window takes the keyboard focus and the mouse capture. It is made
// a child of the window that had the focus, so that no frame on the way loses its activation;
// keys and the pointer reach the session through it. Pull-downs and pop-ups are top-level windows
// owned by their menus. The owner of the root menu hears WM_INITMENU, WM_MENUSELECT and
// WM_MENUEND, and gets the chosen command posted with CMDSRC_MENU.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "pm/pmmenu.h"

namespace pm::menus {

class MenuSession {
  public:
    // Enters menu mode with the keyboard: the first item highlighted, its pull-down open when
    // asked.
    static bool beginKeyboard(HWND root, bool openSubmenu);
    // Enters menu mode on the item under a point of the root (menu bar, system menu, buttons).
    static bool beginMouse(HWND root, ULONG msg, POINTL pointInRoot);
    // Enters menu mode with the item open (a mnemonic pressed with Alt, or the system menu).
    static bool beginWithItem(HWND root, int index);
    // Shows a pop-up menu at a point of the parent window (WinPopupMenu).
    static bool beginPopup(HWND parent, HWND owner, HWND popup, POINTL at, LONG idItem, ULONG fs);

    static MenuSession* active();
    static void endIfInvolves(HWND menu);
    bool involves(HWND menu) const;
    // A menu window is going away: the session that shows it ends first.
    static void menuGoing(HWND menu);
    static void sinkGone(HWND sink);
    // Highlights an item of a menu in the session (MM_SELECTITEM); false when it is in none.
    static bool select(HWND menu, int index);

    // The window that takes the keys and the pointer; its procedure calls these.
    static void registerSinkClass();
    void key(USHORT flags, UCHAR character, USHORT virtualKey);
    void mouse(ULONG msg, POINTL desktopPoint);

    ~MenuSession();

  private:
    struct Command {
        ULONG msg;
        USHORT id;
        bool byPointer;
    };

    MenuSession(HWND root, HWND owner, bool popup);
    static MenuSession* install(HWND root, HWND owner, bool popup);
    static void finishActive(std::optional<Command> command);
    bool grabInput();
    void releaseInput();

    HWND root() const { return levels_.front(); }
    int deepest() const { return int(levels_.size()) - 1; }
    bool alive() const { return active() == this; }
    class MenuModel* model(int level) const;

    void setHilite(int level, int index, bool announce);
    void openSubmenu(int level, bool selectFirst);
    void closeAbove(int level);
    void choose(int level, int index, bool byPointer);
    void cancel() { finishActive(std::nullopt); }
    void sendMenuEnd(HWND menu);

    void moveOnBar(int barLevel, int step, bool reopen);
    void moveInPullDown(int level, int step);
    void horizontal(int step);
    void vertical(int step);
    void enter();
    void escape();
    void mnemonic(UCHAR character);
    std::pair<int, int> hit(POINTL desktopPoint) const;
    void track(int level, int index);

    std::vector<HWND> levels_;
    HWND owner_;
    bool popup_;
    HWND sink_ = 0;
    HWND previousFocus_ = 0;
    HWND previousCapture_ = 0;
    bool buttonHeld_ = false;
    bool closeOnRelease_ = false;
    bool keyboardAllowed_ = true;
    bool ended_ = false;
};

}  // namespace pm::menus
