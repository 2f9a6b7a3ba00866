/*
 * Caches the widths of lines near the view and the widest of them. widest() drops lines that are
 * too far away, measures those it lacks and remembers its answer for the same first line and
 * count. That answer does not notice changes to the text, so an edit must be passed to edited() or
 * forgetFrom(), and a new font to clear(), before the next question.
 */
#include "pm/controls/MleViewWidths.h"

#include <algorithm>

namespace pm::controls {

int64_t MleViewWidths::widest(const MleMetrics& metrics, const text::TextStore& store,
                              int64_t first, int64_t count) {
    if (widest_ && widest_->first == first && widest_->count == count) return widest_->width;
    // Lines a little way out of the view are kept, so that scrolling back and forth does not
    // measure a long line again each time it comes back.
    lines_.erase(lines_.begin(), lines_.lower_bound(first - count));
    lines_.erase(lines_.lower_bound(first + 2 * count), lines_.end());
    int64_t end = std::min(store.lineCount(), first + count);
    int64_t widest = 0;
    for (int64_t line = std::max<int64_t>(0, first); line < end; ++line)
        widest = std::max(widest, width(metrics, store, line).width());
    widest_ = Widest{first, count, widest};
    return widest;
}

const MleLineWidth& MleViewWidths::width(const MleMetrics& metrics, const text::TextStore& store,
                                         int64_t line) {
    auto [known, added] = lines_.try_emplace(line);
    if (added) known->second.measure(metrics, store, store.lineStart(line), store.lineEnd(line));
    return known->second;
}

void MleViewWidths::edited(const MleMetrics& metrics, const text::TextStore& store, int64_t line,
                           const MleDamage& damage) {
    widest_.reset();
    if (damage.toEnd) {
        forgetFrom(line);
        return;
    }
    auto known = lines_.find(line);
    // A line that was never measured needs no update; width() measures it when it is asked for.
    if (known == lines_.end()) return;
    MleLineWidth& width = known->second;
    int64_t start = store.lineStart(line);
    int64_t end = store.lineEnd(line);
    int64_t from = damage.from - start;
    // A partial measurement is right only if the cached length and the damage explain the new
    // length: 10 characters with 2 removed and 3 inserted must now be 11. Otherwise the line is
    // measured whole.
    bool inside = from >= 0 && from + damage.removed <= width.length() &&
                  end - start == width.length() - damage.removed + damage.inserted;
    if (inside) {
        width.replace(metrics, store, start, from, damage.removed, damage.inserted);
    } else {
        width.measure(metrics, store, start, end);
    }
}

void MleViewWidths::forgetFrom(int64_t line) {
    widest_.reset();
    lines_.erase(lines_.lower_bound(line), lines_.end());
}

void MleViewWidths::clear() {
    widest_.reset();
    lines_.clear();
}

}  // namespace pm::controls
