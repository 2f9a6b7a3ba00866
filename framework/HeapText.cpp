#include "framework/HeapText.h"

#include <cstring>
#include <new>

bool HeapText::assign(PCSZ text) {
    clear();
    if (text == nullptr || *text == '\0') return true;
    std::size_t size = std::strlen(text) + 1;
    text_ = new (std::nothrow) char[size];
    if (text_ == nullptr) return false;
    std::memcpy(text_, text, size);
    return true;
}

void HeapText::clear() {
    delete[] text_;
    text_ = nullptr;
}
