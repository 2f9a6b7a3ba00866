// The mixes cairo has no operator for: OR and XOR of the colour bits of the pixels under a shape.
// The shape is first painted into a mask; then each covered pixel of the target is changed.
// XOR-ing twice gives back the pixels exactly, which is what rubber-band and drop-target marks
// rely on.
#pragma once

#include <cairo.h>

#include <functional>

#include "pm/gpi/ColorTable.h"

namespace pm::gpi {

class BitwiseMix {
  public:
    enum class Operation { Or, Xor };

    // Paints a shape with the current source in the context's user space.
    using Painter = std::function<void(cairo_t*)>;

    // Combines the operand with every pixel of the image surface that the painter covers,
    // within the bounds and the clip (both in surface pixels). The painter draws in a user space
    // mapped to the surface by userToDevice. Pixels that are half covered or more count as
    // covered. False when the surface's pixels cannot be reached (not a 24- or 32-bit image).
    static bool apply(cairo_surface_t* surface, const cairo_region_t* clip,
                      cairo_rectangle_int_t bounds, const cairo_matrix_t& userToDevice,
                      const Painter& painter, Operation operation, Rgb operand);

    // Whether apply can change the pixels of this surface.
    static bool canApply(cairo_surface_t* surface);
};

}  // namespace pm::gpi
