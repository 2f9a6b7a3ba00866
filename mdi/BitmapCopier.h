// Copies bitmaps pixel for pixel through a memory device context compatible with the screen and
// a presentation space on it, both open for as long as the copier lives.
#pragma once

#include "pm/pmdev.h"
#include "pm/pmgpi.h"

class BitmapCopier {
  public:
    explicit BitmapCopier(HAB hab);
    ~BitmapCopier();
    BitmapCopier(const BitmapCopier&) = delete;
    BitmapCopier& operator=(const BitmapCopier&) = delete;

    // A new bitmap of the source's format and size with its pixels, which the caller deletes;
    // 0 when it cannot be made or filled.
    HBITMAP copy(HBITMAP source);

  private:
    HDC dc_ = 0;
    HPS ps_ = 0;
};
