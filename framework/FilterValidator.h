// A validator that accepts only texts made of characters of a given set.
#pragma once

#include <bitset>

#include "framework/Validator.h"

// One bit per character code of code page 850.
using CharacterSet = std::bitset<256>;

class FilterValidator : public Validator {
  public:
    FilterValidator(const CharacterSet& validCharacters, HWND owner);

    // Overridden operations, in slot order.
    bool isValidInput(PCSZ text, bool suppressFill) override;
    bool isValid(PCSZ text) override;

  protected:
    bool hasOnlyValidCharacters(PCSZ text) const;
    CharacterSet& validCharacters() { return validCharacters_; }

  private:
    CharacterSet validCharacters_;
};
