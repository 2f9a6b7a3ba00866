// A filter for decimal integers that must lie between a minimum and a maximum: the number fields
// of the print dialog. Lone signs pass, so that the user can begin typing a number.
#pragma once

#include <memory>
#include <optional>

#include "framework/FilterValidator.h"
#include "framework/Making.h"

class RangeValidator : public FilterValidator {
  public:
    // None when the minimum is greater than the maximum (or memory is short): there is no range
    // such a validator could check.
    static std::unique_ptr<RangeValidator> create(HWND owner, LONG minimum, LONG maximum);

    // Overridden operations, in slot order.
    // Shows "Value not in the Range <minimum> to <maximum>!" in a message box.
    void error() override;
    bool isValid(PCSZ text) override;
    // With the transfer option the record holds the value as a signed 32-bit number.
    ULONG transfer(std::span<char> text, BYTE* record, ULONG direction) override;

    LONG minimum() const { return minimum_; }
    LONG maximum() const { return maximum_; }

  private:
    // Made only by create, through the framework's making helper.
    template <typename Object, typename... Arguments>
    friend Object* makeObject(Arguments&&... arguments);
    RangeValidator(HWND owner, LONG minimum, LONG maximum);

    // An optional sign, then one or more digits and nothing else, within 32 bits; the magnitude
    // is converted before the sign is applied, so -2147483648 does not fit.
    static std::optional<LONG> convert(PCSZ text);
    bool isLoneSign(PCSZ text) const;

    LONG minimum_;
    LONG maximum_;
};
