// The handles of all presentation spaces, shared by the threads that draw.
#pragma once

#include "pm/base/SharedObjectTable.h"
#include "pm/gpi/PresentationSpace.h"

namespace pm::gpi {

using PresentationSpaceTable =
    base::SharedObjectTable<PresentationSpace, base::HandleKind::PresentationSpace>;

}  // namespace pm::gpi
