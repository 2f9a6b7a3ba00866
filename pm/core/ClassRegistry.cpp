/*
 * Keeps window class records by name for every thread, with one mutex around both registering and
 * looking up. An unknown name is answered with null.
 */
#include "pm/core/ClassRegistry.h"

namespace pm::core {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

bool ClassRegistry::registerClass(const std::string& name, PFNWP procedure, ULONG style,
                                  ULONG windowDataBytes) {
    if (name.empty() || !procedure) return false;
    std::lock_guard lock(mutex_);
    auto& entry = classes_[name];
    // Indexing the map leaves a null pointer under a new name. Only then is a record made, so
    // re-registering never changes the address find has handed out.
    if (!entry) entry = std::make_unique<WindowClass>();
    // Windows that exist keep pointing at the same record, as they keep their class.
    entry->name = name;
    entry->procedure = procedure;
    entry->style = style;
    entry->windowDataBytes = windowDataBytes;
    return true;
}

const WindowClass* ClassRegistry::find(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

}  // namespace pm::core
