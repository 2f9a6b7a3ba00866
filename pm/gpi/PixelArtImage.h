// Pictures written as pixel art (pm/pmres.h) turned into cairo images, and images drawn into a
// presentation space. Icons and pointers keep their transparency this way; bitmaps are made
// from the same images.
#pragma once

#include "pm/cairo/CairoPtr.h"
#include "pm/pmres.h"

namespace pm::gpi {

class PixelArtImage {
  public:
    // Whether a picture can be made into an image: at least one row, all rows equally long and
    // not empty, a colour for every character, and not too large to hold.
    static bool isValid(const PixelArt& picture);
    // The largest side and the most pixels of any picture or bitmap.
    static constexpr int maxSide = 16384;
    static constexpr long maxPixels = 1L << 24;
    static bool isUsableSize(long width, long height);

    // An ARGB image of the picture, its first row at the top, transparent where the colour is
    // kTransparent; scaled to width x height pixels (without smoothing) unless they are 0. Null
    // for a picture that is not valid or a size out of range.
    static CairoSurfacePtr render(const PixelArt& picture, int width = 0, int height = 0);

    // Draws an image into a rectangle of a presentation space (exclusive right and top edges),
    // scaled to it without smoothing, over what is there: transparent pixels leave it alone.
    // False for an unknown presentation space or an image that is not a valid image surface.
    static bool draw(HPS hps, cairo_surface_t* image, const RECTL& target);
};

}  // namespace pm::gpi
