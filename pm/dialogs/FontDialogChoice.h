// What the user of the font dialog has chosen so far: a family, a style (bold, italic) and a
// point size, and the logical font they make. The rest of the caller's font attributes
// (underscore, strikeout, font use) are kept as they came, since the dialog does not offer them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pm/pmdlg.h"

namespace pm::dialogs {

class FontDialogChoice {
  public:
    // The choice the dialog starts from: the record's fAttrs with FNTS_INITFROMFATTRS, else its
    // family name and point size. The family is the installed one that font stands for, so that
    // a platform face name such as "Courier" starts on the family that draws it.
    static FontDialogChoice initial(const FONTDLG& record, double dotsPerInch);

    // A point size as the user types it ("12", "10.5"), from 1 to 999 points; none for anything
    // else.
    static std::optional<FIXED> parsePoints(std::string_view text);
    // A point size as the dialog shows it: whole, or with the decimals it needs.
    static std::string formatPoints(FIXED points);

    const std::string& family() const { return family_; }
    USHORT style() const { return style_; }  // FATTR_SEL_BOLD and FATTR_SEL_ITALIC
    FIXED pointSize() const { return points_; }
    void setFamily(std::string family) { family_ = std::move(family); }
    void setStyle(USHORT style);
    void setPointSize(FIXED points) { points_ = points; }

    // The logical font of the choice for a device of the resolution.
    FATTRS attributes(double dotsPerInch) const;
    // Writes the choice into the record as the dialog's answer. The family name goes into
    // pszFamilyname only when it fits usFamilyBufLen.
    void answer(FONTDLG& record, double dotsPerInch) const;

  private:
    FontDialogChoice(std::string family, USHORT style, FIXED points, const FATTRS& kept);

    std::string family_;
    USHORT style_;
    FIXED points_;
    FATTRS kept_;  // the caller's attributes the dialog does not change
};

}  // namespace pm::dialogs
