// The program's resources by module, kind and identifier. Programs register their resources at
// start-up (tests register their own); the platform's loading calls look them up here. A kind is
// a C++ type: a string-table entry is a std::string, a menu template a MenuTemplate, and so on.
#pragma once

#include <any>
#include <map>
#include <mutex>
#include <tuple>
#include <typeindex>

#include "pm/pmdef.h"

namespace pm::core {

class ResourceRegistry {
  public:
    static ResourceRegistry& instance();

    template <typename T>
    void add(HMODULE module, ULONG id, T resource) {
        std::lock_guard lock(mutex_);
        resources_[Key{module, std::type_index(typeid(T)), id}] = std::move(resource);
    }

    // The resource, or none. The program registers its resources once at start-up and never
    // replaces or removes them, so the pointer stays valid; only tests remove their own.
    template <typename T>
    const T* find(HMODULE module, ULONG id) const {
        std::lock_guard lock(mutex_);
        auto it = resources_.find(Key{module, std::type_index(typeid(T)), id});
        return it == resources_.end() ? nullptr : std::any_cast<T>(&it->second);
    }

    template <typename T>
    bool remove(HMODULE module, ULONG id) {
        std::lock_guard lock(mutex_);
        return resources_.erase(Key{module, std::type_index(typeid(T)), id}) > 0;
    }

  private:
    using Key = std::tuple<HMODULE, std::type_index, ULONG>;
    mutable std::mutex mutex_;
    std::map<Key, std::any> resources_;
};

}  // namespace pm::core
