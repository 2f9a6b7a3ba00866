// The widths of the lines in and about the view, which set how far the text scrolls to the
// right. A line is measured once as it comes near the view; an edit inside one line measures
// again only the blocks it touched, and an edit that adds or removes lines forgets the lines
// from it down, which are measured again as they are needed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "pm/controls/MleDocument.h"
#include "pm/controls/MleLineWidth.h"
#include "pm/controls/MleMetrics.h"
#include "pm/text/TextStore.h"

namespace pm::controls {

class MleViewWidths {
  public:
    // The widest of `count` lines from `first` on. Lines further than a view's height away
    // are forgotten.
    int64_t widest(const MleMetrics& metrics, const text::TextStore& store, int64_t first,
                   int64_t count);
    // The damage of an edit whose start lies in `line`.
    void edited(const MleMetrics& metrics, const text::TextStore& store, int64_t line,
                const MleDamage& damage);
    // Lines from `line` down may have changed or moved.
    void forgetFrom(int64_t line);
    // The font changed: every width did.
    void clear();

  private:
    const MleLineWidth& width(const MleMetrics& metrics, const text::TextStore& store,
                              int64_t line);

    std::map<int64_t, MleLineWidth> lines_;
    struct Widest {
        int64_t first = 0;
        int64_t count = 0;
        int64_t width = 0;
    };
    std::optional<Widest> widest_;
};

}  // namespace pm::controls
