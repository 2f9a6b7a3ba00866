// WinFontDlg: a modal dialog made on the spot of the platform's own controls, in which the user
// picks a family, a style and a size while a sample shows the text in that font. The caller's
// record is read when the dialog starts and written only when the user confirms.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pm/dialogs/FontDialogChoice.h"
#include "pm/pmdlg.h"

namespace pm::dialogs {

// Shared by the dialog window, which keeps it as its state, and the call that shows it.
class FontDialog : public std::enable_shared_from_this<FontDialog> {
  public:
    // Item identifiers; OK and Cancel are DID_OK and DID_CANCEL.
    static constexpr USHORT kFamilyList = 0x7F10;
    static constexpr USHORT kStyleList = 0x7F11;
    static constexpr USHORT kSizeField = 0x7F12;
    static constexpr USHORT kSizeList = 0x7F13;
    static constexpr USHORT kSample = 0x7F14;

    static HWND show(HWND parent, HWND owner, PFONTDLG record);

  private:
    FontDialog(const FONTDLG& record, double dotsPerInch);

    HWND run(HWND parent, HWND owner, FONTDLG& record);
    HWND build(HWND parent, HWND owner);
    void place(HWND dialog, HWND owner) const;
    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    void initialize(HWND dialog);
    void fillFamilies(HWND dialog) const;
    void fillStyles(HWND dialog);
    void fillSizes(HWND dialog) const;
    void control(HWND dialog, USHORT id, USHORT code);
    void familyChosen(HWND dialog);
    void styleChosen(HWND dialog);
    void sizeChosen(HWND dialog);
    void sizeTyped(HWND dialog);
    void showSample(HWND dialog) const;

    FontDialogChoice choice_;
    double dotsPerInch_;
    ULONG flags_;
    POINTL position_;
    std::string title_;
    std::string preview_;
    std::vector<FIXED> sizes_;
    LONG foreground_;
    LONG background_;
    bool filling_ = false;  // the dialog itself is changing the controls
};

}  // namespace pm::dialogs
