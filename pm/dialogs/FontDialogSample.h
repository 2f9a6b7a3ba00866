// The sample of the font dialog: a sunken field that shows its window text in the chosen font,
// centred, in the caller's colours.
#pragma once

#include <string>

#include "pm/pmgpi.h"
#include "pm/pmwin.h"

namespace pm::dialogs {

class FontDialogSample {
  public:
    static constexpr PCSZ kClassName = "PM_FontDialogSample";

    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    // Shows the text in another font or colours.
    static void show(HWND sample, const FATTRS& font, LONG foreground, LONG background);

  private:
    struct Look {
        FATTRS font{};
        LONG foreground = CLR_BLACK;
        LONG background = SYSCLR_WINDOW;
    };

    static void paint(HWND hwnd);
    static void drawText(HPS hps, const RECTL& rect, const Look& look, const std::string& text);
    static void drawBorder(HPS hps, const RECTL& rect);
};

}  // namespace pm::dialogs
