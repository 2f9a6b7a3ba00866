// Case folding for searches that ignore case, in code page 850.
#pragma once

namespace pm::text {

// Folds ASCII letters and the code page 850 letters that have an upper and a lower form to their
// lower form. Every folded byte has at most one other byte that folds to it, which lets the
// search test a text byte against two values instead of folding the whole text first.
class CaseFold {
  public:
    static unsigned char fold(unsigned char byte) { return table().lower[byte]; }
    static char fold(char byte) {
        return static_cast<char>(fold(static_cast<unsigned char>(byte)));
    }
    // The other byte that folds to `folded` (its upper form), or `folded` itself.
    static unsigned char partner(unsigned char folded) { return table().upper[folded]; }

  private:
    struct Table {
        unsigned char lower[256];
        unsigned char upper[256];
    };
    static const Table& table();
};

}  // namespace pm::text
