/*
 * Registers the editor's window class, with ControlWindow's procedure for MleWindow as the handler
 * of its messages.
 */
#include "pm/controls/MleWindow.h"
#include "pm/core/ClassRegistry.h"
#include "pm/pmctls.h"

namespace pm::controls {

void registerMleClass() {
    core::ClassRegistry::instance().registerClass(WC_MLE, &ControlWindow::procedure<MleWindow>, 0,
                                                  ControlWindow::kWindowBytes);
}

}  // namespace pm::controls
