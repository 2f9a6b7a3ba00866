#include "framework/HeapText.h"

#include <cstring>
#include <new>
#include <utility>

// The copy is made before the old text goes, so that a text may be given its own text back.
bool HeapText::assign(PCSZ text) {
    if (text == nullptr || *text == '\0') {
        clear();
        return true;
    }
    std::size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy != nullptr) std::memcpy(copy, text, size);
    clear();
    text_ = copy;
    return copy != nullptr;
}

void HeapText::clear() {
    delete[] text_;
    text_ = nullptr;
}

PSZ HeapText::release() {
    return std::exchange(text_, nullptr);
}

bool HeapText::equals(PCSZ text) const {
    return std::strcmp(textOrEmpty(), text != nullptr ? text : "") == 0;
}
