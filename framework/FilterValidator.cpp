/*
 * Accepts a text only if each of its characters is in the given set; the check during input and
 * the final check share one scan.
 */
#include "framework/FilterValidator.h"

FilterValidator::FilterValidator(const CharacterSet& validCharacters, HWND owner)
    : Validator(owner), validCharacters_(validCharacters) {}

bool FilterValidator::isValidInput(PCSZ text, bool /*suppressFill*/) {
    return hasOnlyValidCharacters(text);
}

bool FilterValidator::isValid(PCSZ text) {
    return hasOnlyValidCharacters(text);
}

bool FilterValidator::hasOnlyValidCharacters(PCSZ text) const {
    // A null text passes, as an empty one does.
    if (text == nullptr) return true;
    for (PCSZ character = text; *character != '\0'; ++character) {
        // The cast keeps codes from 128 up from turning into negative indexes where char is
        // signed.
        if (!validCharacters_.test(static_cast<unsigned char>(*character))) return false;
    }
    return true;
}
