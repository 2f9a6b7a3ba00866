// The places that windows leave while a set of positions is applied, gathered per parent and
// invalidated once at the end. Invalidating a parent's area visits each of its children, so
// doing it once per moved window made arranging many children grow with their square.
#pragma once

#include <utility>
#include <vector>

#include "pm/cairo/CairoPtr.h"
#include "pm/pmwin.h"

namespace pm::core {

class ExposedAreas {
  public:
    ExposedAreas() = default;
    ExposedAreas(const ExposedAreas&) = delete;
    ExposedAreas& operator=(const ExposedAreas&) = delete;

    // The rectangle, in the parent's coordinates, is to be repainted with the children over it.
    void add(HWND parent, const RECTL& rect);
    // Invalidates what was gathered, each parent on its own thread, and forgets it.
    void invalidate();

  private:
    std::vector<std::pair<HWND, CairoRegionPtr>> areas_;  // in the order the parents came
};

}  // namespace pm::core
