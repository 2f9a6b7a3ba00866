/*
 * Runs a search over a range of insertion points and writes the outcome back into the caller's
 * record. run() settles the range and then goes either to findOne(), which changes at most the
 * selection, or to changeAll(), which edits the document and ends like any other edit in the
 * window's finishEdit(). On failure the found length is 0 and the start position is left alone.
 */
#include "pm/controls/MleSearch.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "pm/controls/MleWindow.h"

namespace pm::controls {

namespace {

std::string_view findText(const MLE_SEARCHDATA& search) {
    if (!search.pchFind || search.cchFind <= 0) return {};
    return {search.pchFind, size_t(search.cchFind)};
}

// An empty replacement is passed on as it is, while an empty search text makes run() give up.
std::string_view replaceText(const MLE_SEARCHDATA& search) {
    if (!search.pchReplace || search.cchReplace <= 0) return {};
    return {search.pchReplace, size_t(search.cchReplace)};
}

// The record's field has 16 bits, so a match of 70000 is reported as 65535; the selection uses the
// full length.
USHORT foundLength(int64_t length) {
    return USHORT(std::min<int64_t>(length, std::numeric_limits<USHORT>::max()));
}

}  // namespace

bool MleSearch::run(MleWindow& window, ULONG options, MLE_SEARCHDATA* search) {
    if (!search || findText(*search).empty()) return false;
    const MleDocument& document = window.document();
    int64_t from = search->iptStart < 0 ? document.selection().cursor : search->iptStart;
    int64_t stop = search->iptStop < 0 ? document.length()
                                       : std::min<int64_t>(search->iptStop, document.length());
    // A start beyond the end of the text ends here too, because the stop is capped at the length:
    // start 50 in a text of 20 compares 50 with 20.
    if (from > stop) {
        search->cchFound = 0;
        return false;
    }
    if (options & MLFSEARCH_CHANGEALL) return changeAll(window, options, *search, from, stop);
    return findOne(window, options, *search, from, stop);
}

bool MleSearch::findOne(MleWindow& window, ULONG options, MLE_SEARCHDATA& search, int64_t from,
                        int64_t stop) {
    bool caseSensitive = options & MLFSEARCH_CASESENSITIVE;
    auto match = window.document().find(findText(search), from, stop, caseSensitive);
    if (!match) {
        search.cchFound = 0;
        return false;
    }
    search.iptStart = IPT(match->position);
    search.cchFound = foundLength(match->length);
    if (options & MLFSEARCH_SELECTMATCH) {
        window.setSelection(match->position, match->position + match->length);
    }
    return true;
}

bool MleSearch::changeAll(MleWindow& window, ULONG options, MLE_SEARCHDATA& search, int64_t from,
                          int64_t stop) {
    bool caseSensitive = options & MLFSEARCH_CASESENSITIVE;
    MleDocument& document = window.document();
    text::ChangeAllResult result =
        document.changeAll(findText(search), replaceText(search), from, stop, caseSensitive);
    if (result.count == 0) {
        search.cchFound = 0;
        return false;
    }
    // A search that goes on from here continues behind the last replacement.
    search.iptStart = IPT(result.lastPosition);
    search.cchFound = foundLength(result.replacementLength);
    bool select = options & MLFSEARCH_SELECTMATCH;
    // The selection is set on the document alone, because finishEdit() brings the view in line
    // once for both the edit and the selection.
    if (select)
        document.select(result.lastPosition, result.lastPosition + result.replacementLength);
    window.finishEdit(MleEditResult::Done, select);
    return true;
}

}  // namespace pm::controls
