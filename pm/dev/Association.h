// The association of a presentation space with a device context: each has at most one of the
// other. Both sides are changed under their own locks, the context's always first, so that two
// threads associating and releasing cannot wait for each other.
#pragma once

#include "pm/pmdef.h"

namespace pm::dev {

class Association {
  public:
    // Associates the space with the context: false when either is unknown or associated
    // elsewhere, or the space was made for another kind of device.
    static bool bind(HPS hps, HDC hdc);
    // Ends the space's association, if it has one; false for an unknown space.
    static bool releaseSpace(HPS hps);
    // Ends the context's association, if it has one; the space then draws nowhere.
    static void releaseContext(HDC hdc);

  private:
    static void forgetDevice(HPS hps, HDC hdc);
};

}  // namespace pm::dev
