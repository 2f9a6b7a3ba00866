/*
 * Gives derived validators neutral defaults to override, while valid runs whichever isValid
 * applies and calls error only after a rejection.
 */
#include "framework/Validator.h"

Validator::Validator(HWND owner) : owner_(owner) {}

Validator::~Validator() = default;

void Validator::error() {}

bool Validator::isValidInput(PCSZ /*text*/, bool /*suppressFill*/) {
    return true;
}

bool Validator::isValid(PCSZ /*text*/) {
    return true;
}

ULONG Validator::transfer(std::span<char> /*text*/, BYTE* /*record*/, ULONG /*direction*/) {
    return 0;
}

bool Validator::valid(PCSZ text) {
    if (isValid(text)) return true;
    error();
    return false;
}
