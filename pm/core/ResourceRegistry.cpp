/*
 * Holds the single registry and copies registered strings into callers' buffers, cut to fit and
 * ending in a zero byte.
 */
#include "pm/core/ResourceRegistry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pm/core/ThreadContext.h"
#include "pm/pmwin.h"

namespace pm::core {

ResourceRegistry& ResourceRegistry::instance() {
    static ResourceRegistry registry;
    return registry;
}

}  // namespace pm::core

LONG WinLoadString(HAB /*hab*/, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
    using pm::core::ResourceRegistry;
    if (!pchBuffer || cchMax <= 0) return pm::core::fail<LONG>(PMERR_PARAMETER_OUT_OF_RANGE);
    const std::string* text = ResourceRegistry::instance().find<std::string>(hmod, id);
    if (!text) {
        pchBuffer[0] = 0;
        return pm::core::fail<LONG>(PMERR_RESOURCE_NOT_FOUND);
    }
    // One byte is kept for the terminator: with cchMax 5, "Window" is copied as "Wind" and the
    // answer is 4.
    LONG n = std::min<LONG>(cchMax - 1, LONG(text->size()));
    std::memcpy(pchBuffer, text->data(), size_t(n));
    pchBuffer[n] = 0;
    return n;
}
