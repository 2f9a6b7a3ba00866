// The stacking order both backends keep for their surfaces.
#pragma once

#include <vector>

#include "pm/display/DisplayBackend.h"

namespace pm::display {

// The new order, topmost first: the requested surfaces that exist, each once, followed by the
// ones the request left out, in their old relative order.
std::vector<SurfaceId> restacked(const std::vector<SurfaceId>& requested,
                                 const std::vector<SurfaceId>& current);

}  // namespace pm::display
