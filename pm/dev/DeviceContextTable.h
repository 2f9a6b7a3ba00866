// The handles of all device contexts: a print thread drives its printer while the user interface
// thread draws in memory contexts of its own.
#pragma once

#include "pm/base/SharedObjectTable.h"
#include "pm/dev/DeviceContext.h"

namespace pm::dev {

using DeviceContextTable = base::SharedObjectTable<DeviceContext, base::HandleKind::DeviceContext>;

}  // namespace pm::dev
