// The kernel's beep, played by the display backend: the only part of the system that knows the
// sound device.
#include "pm/display/DisplayBackend.h"
#include "pm/pmdos.h"

APIRET DosBeep(ULONG frequency, ULONG duration) {
    // The kernel's range of audible frequencies.
    if (frequency < 0x25 || frequency > 0x7FFF) return ERROR_INVALID_FREQUENCY;
    pm::display::backend().beep(frequency, duration);
    return NO_ERROR;
}
