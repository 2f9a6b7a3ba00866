/*
 * Strips the tilde marks in one pass and records, for each shown character, how much of the marked
 * text is used up by then, so that a length in the shown text can be turned back into one in the
 * marked text.
 */
#include "pm/controls/MnemonicText.h"

#include "pm/text/CaseFold.h"

namespace pm::controls {

MnemonicText::MnemonicText(std::string_view marked, bool hasMarks) {
    for (size_t i = 0; i < marked.size(); ++i) {
        if (!hasMarks) {
            // Shown as it is.
        } else if (marked[i] == '~' && i + 1 < marked.size()) {
            ++i;
            // Only the first marked letter is underlined; later single marks are just dropped.
            if (marked[i] != '~' && !underlined_) underlined_ = shown_.size();
        } else if (marked[i] == '~') {
            continue;  // a mark with nothing after it
        }
        shown_.push_back(marked[i]);
        // For "~Save" the entries are 2, 3, 4 and 5.
        sourceEnd_.push_back(i + 1);
    }
}

size_t MnemonicText::markedLength(size_t shownCount) const {
    if (shownCount == 0) return 0;
    if (shownCount > sourceEnd_.size()) shownCount = sourceEnd_.size();
    return shownCount == 0 ? 0 : sourceEnd_[shownCount - 1];
}

bool MnemonicText::matches(std::string_view marked, unsigned char key) {
    MnemonicText text(marked);
    if (!text.underlined_ || key == 0) return false;
    auto letter = static_cast<unsigned char>(text.shown_[*text.underlined_]);
    return text::CaseFold::fold(letter) == text::CaseFold::fold(key);
}

}  // namespace pm::controls
