// One line of text drawn into a rectangle, as WinDrawText draws it: aligned left, centred or
// right and top, centred or bottom; broken after the last whole word that fits when asked; with
// the mnemonic underlined, halftoned, or only measured. Callers draw several lines by calling
// again with the rest of the text, which the answer tells them where to find.
#pragma once

#include <string_view>

#include "pm/controls/MnemonicText.h"
#include "pm/controls/TextMeasure.h"
#include "pm/pmctls.h"

namespace pm::controls {

class TextDrawing {
  public:
    TextDrawing(HPS hps, std::string_view text, ULONG flags);

    // Draws the first line into the rectangle (or, with DT_QUERYEXTENT, sets the rectangle to
    // where it would go) and answers how many characters of the text it used up, the line end
    // and the blanks after a broken line included.
    LONG draw(RECTL& rect, LONG foreground, LONG background);

  private:
    struct Line {
        size_t shown = 0;     // characters of the line that show
        size_t consumed = 0;  // characters of the text the line uses up
    };

    Line breakLine(const MnemonicText& line, size_t lineEnd, LONG width) const;
    POINTL origin(const RECTL& rect, LONG width) const;
    void paint(const RECTL& rect, const MnemonicText& line, size_t shown, POINTL at,
               LONG color) const;
    void decorate(const MnemonicText& line, size_t shown, POINTL at) const;

    HPS hps_;
    std::string_view text_;
    ULONG flags_;
    TextMeasure measure_;
};

}  // namespace pm::controls
