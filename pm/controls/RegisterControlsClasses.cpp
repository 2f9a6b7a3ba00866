/*
 * Ties the window class names of the controls to their C++ types, so that a window created by
 * class name gets the matching control's procedure.
 */
#include "pm/controls/ButtonControl.h"
#include "pm/controls/EntryField.h"
#include "pm/controls/ListBoxControl.h"
#include "pm/controls/ScrollBarControl.h"
#include "pm/controls/StaticControl.h"
#include "pm/core/ClassRegistry.h"
#include "pm/core/SystemClasses.h"
#include "pm/pmctls.h"

namespace pm::controls {

namespace {

// Each control type gets its own instantiation of the window procedure; the window bytes are the
// same for all.
template <typename Control>
void registerControl(PCSZ name) {
    core::ClassRegistry::instance().registerClass(name, &ControlWindow::procedure<Control>, 0,
                                                  ControlWindow::kWindowBytes);
}

}  // namespace

void registerClasses() {
    registerControl<StaticControl>(WC_STATIC);
    registerControl<ButtonControl>(WC_BUTTON);
    registerControl<EntryField>(WC_ENTRYFIELD);
    registerControl<ListBoxControl>(WC_LISTBOX);
    registerControl<ScrollBarControl>(WC_SCROLLBAR);
    // The multi-line editor registers itself through its own function, not the template.
    registerMleClass();
}

}  // namespace pm::controls
