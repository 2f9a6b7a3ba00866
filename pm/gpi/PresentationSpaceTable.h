// The handles of all presentation spaces, shared by the threads that draw.
#pragma once

#include "pm/core/SharedObjectTable.h"
#include "pm/gpi/PresentationSpace.h"

namespace pm::gpi {

using PresentationSpaceTable =
    core::SharedObjectTable<PresentationSpace, core::HandleKind::PresentationSpace>;

}  // namespace pm::gpi
