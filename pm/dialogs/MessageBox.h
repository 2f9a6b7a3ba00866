// WinMessageBox: a modal dialog made on the spot with an optional icon, the text broken into
// lines and a row of buttons, centred over its owner (or the screen), that answers the MBID_
// value of the button the user chose. It needs no window but the desktop, so that a program can
// report an error before it has any window of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pm/dialogs/MessageBoxLayout.h"
#include "pm/pmwin.h"

namespace pm::dialogs {

// What a message box showed and what the user answered, for tests that look back.
struct ShownMessageBox {
    std::string caption;
    std::string text;
    ULONG style = 0;
    HWND owner = 0;
    ULONG answer = 0;
};

// The box is shared by its window, which keeps it as its state, and the call that shows it.
class MessageBox : public std::enable_shared_from_this<MessageBox> {
  public:
    // Item identifiers of the icon and the text; the buttons carry their MBID_ values.
    static constexpr USHORT kIconId = 0x7FF0;
    static constexpr USHORT kTextId = 0x7FF1;

    static ULONG show(HWND parent, HWND owner, PCSZ text, PCSZ caption, ULONG id, ULONG style);

    // The message box whose window this is, or none.
    static const MessageBox* of(HWND hwnd);
    // Called with every message box once it has been answered (tests watch with it).
    static void setObserver(std::function<void(const ShownMessageBox&)> observer);

    const std::string& caption() const { return shown_.caption; }
    const std::string& text() const { return shown_.text; }
    ULONG style() const { return shown_.style; }
    HWND owner() const { return shown_.owner; }

  private:
    MessageBox(HWND owner, PCSZ text, PCSZ caption, ULONG style,
               std::vector<MessageBoxButton> buttons);

    ULONG run(HWND parent, ULONG id);
    HWND build(HWND parent, ULONG id);
    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT command(HWND hwnd, USHORT id) const;
    bool refusesToMove(ULONG msg, MPARAM mp1) const;
    bool hasButton(USHORT id) const;

    ShownMessageBox shown_;
    std::vector<MessageBoxButton> buttons_;
    size_t defaultButton_ = 0;
};

}  // namespace pm::dialogs
