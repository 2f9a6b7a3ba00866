// What the user chose in the print dialog: the print job fills in its defaults before the dialog
// is shown and acts on the record once the dialog was accepted.
#pragma once

#include "pm/pmdef.h"

struct PrintOptions {
    LONG fromPage = 1;
    LONG toPage = 1;
    LONG copies = 1;
    LONG collate = 1;
    LONG selectionOnly = 0;
};
