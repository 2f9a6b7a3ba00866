/*
 * Fills the registry and reads strings back from it. The addResource overloads differ only in the
 * type they take, and registerResource passes that type on as part of the key, so one module can
 * use the same identifier for a menu and a string. WinLoadString finds its entry by the same
 * module, type and identifier.
 */
#include "pm/core/ResourceRegistry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "pm/core/ThreadContext.h"
#include "pm/pmres.h"
#include "pm/pmwin.h"

namespace pm::core {

ResourceRegistry& ResourceRegistry::instance() {
    static ResourceRegistry registry;
    return registry;
}

}  // namespace pm::core

namespace pm {

namespace {
template <typename T>
void registerResource(HMODULE module, ULONG id, T resource) {
    core::ResourceRegistry::instance().add(module, id, std::move(resource));
}
}  // namespace

void addResource(HMODULE module, ULONG id, std::string stringTableEntry) {
    registerResource(module, id, std::move(stringTableEntry));
}
void addResource(HMODULE module, ULONG id, MenuTemplate menu) {
    registerResource(module, id, std::move(menu));
}
void addResource(HMODULE module, ULONG id, AccelTableTemplate table) {
    registerResource(module, id, std::move(table));
}
void addResource(HMODULE module, ULONG id, DialogTemplate dialog) {
    registerResource(module, id, std::move(dialog));
}
void addResource(HMODULE module, ULONG id, BitmapTemplate bitmap) {
    registerResource(module, id, std::move(bitmap));
}
void addResource(HMODULE module, ULONG id, IconTemplate icon) {
    registerResource(module, id, std::move(icon));
}

}  // namespace pm

LONG WinLoadString(HAB /*hab*/, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
    using pm::core::ResourceRegistry;
    if (!pchBuffer || cchMax <= 0) return pm::core::fail<LONG>(PMERR_PARAMETER_OUT_OF_RANGE);
    const std::string* text = ResourceRegistry::instance().find<std::string>(hmod, id);
    if (!text) {
        // The buffer holds an empty string after this failure, but is untouched after the one
        // above.
        pchBuffer[0] = 0;
        return pm::core::fail<LONG>(PMERR_RESOURCE_NOT_FOUND);
    }
    // One place is kept for the terminator: with cchMax 5, "Hello" is stored as "Hell" and 4 is
    // returned.
    LONG n = std::min<LONG>(cchMax - 1, LONG(text->size()));
    std::memcpy(pchBuffer, text->data(), size_t(n));
    pchBuffer[n] = 0;
    return n;
}
