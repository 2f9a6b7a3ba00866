// Turns a dialog template of the program's resources, measured in dialog units, into the
// pixel description from which the dialog is made.
#pragma once

#include <optional>

#include "pm/dialogs/DialogBuilder.h"
#include "pm/pmres.h"

namespace pm::dialogs {

class TemplateLoader {
  public:
    // The template registered under the module and identifier, or none.
    static const DialogTemplate* find(HMODULE module, ULONG id);

    static DialogPlan planOf(const DialogTemplate& dialog, HWND parent, HWND owner, PFNWP procedure,
                             HMODULE module, ULONG id);
};

}  // namespace pm::dialogs
