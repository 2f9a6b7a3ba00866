// Kernel services of the platform used by the system.
#pragma once

#include "pm/pmdef.h"

APIRET DosBeep(ULONG frequency, ULONG duration);
