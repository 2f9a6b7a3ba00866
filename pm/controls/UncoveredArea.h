// What is left of a rectangle once other rectangles are taken out of it, as a few rectangles:
// a group box paints its inside only where no control it frames lies.
#pragma once

#include <vector>

#include "pm/pmdef.h"

namespace pm::controls {

class UncoveredArea {
  public:
    explicit UncoveredArea(const RECTL& area);
    void remove(const RECTL& hole);
    const std::vector<RECTL>& parts() const { return parts_; }

  private:
    std::vector<RECTL> parts_;
};

}  // namespace pm::controls
