// What the platform's graphics calls share: the use of the presentation space behind a handle,
// and the forms of their answers and arguments.
#pragma once

#include <string_view>

#include "pm/gpi/PresentationSpaceTable.h"
#include "pm/pmgpi.h"

namespace pm::gpi {

// Runs an action with exclusive use of the space behind a handle, or answers the failure value.
template <typename Result, typename Action>
Result withSpace(HPS hps, Result failure, Action&& action) {
    auto space = PresentationSpaceTable::instance().use(hps);
    if (!space) return failure;
    return action(*space);
}

inline BOOL toBool(bool value) {
    return value ? TRUE : FALSE;
}

inline LONG toGpi(bool value) {
    return value ? GPI_OK : GPI_ERROR;
}

// A byte string from a count and an address; none for a negative count or a missing address.
inline bool byteString(LONG count, PCCH bytes, std::string_view& text) {
    if (count < 0 || (count > 0 && !bytes)) return false;
    text = count > 0 ? std::string_view(bytes, std::size_t(count)) : std::string_view();
    return true;
}

}  // namespace pm::gpi
