// A control text that names a resource instead of saying something: "#" and the resource's
// number, as bitmap buttons and icon statics are titled ("#100").
#pragma once

#include <optional>
#include <string_view>

#include "pm/pmdef.h"

namespace pm::controls {

class ResourceName {
  public:
    // The number after a leading "#", none for any other text.
    static std::optional<ULONG> number(std::string_view text);
};

}  // namespace pm::controls
