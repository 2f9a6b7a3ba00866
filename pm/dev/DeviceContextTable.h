// The handles of all device contexts: a print thread drives its printer while the user interface
// thread draws in memory contexts of its own.
#pragma once

#include "pm/core/SharedObjectTable.h"
#include "pm/dev/DeviceContext.h"

namespace pm::dev {

using DeviceContextTable = core::SharedObjectTable<DeviceContext, core::HandleKind::DeviceContext>;

}  // namespace pm::dev
