// The process's window classes. A class stays registered for the life of the process, so a
// pointer to it stays valid.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "pm/core/WindowClass.h"

namespace pm::core {

class ClassRegistry {
  public:
    static ClassRegistry& instance();

    // Registers or re-registers a class; false for an empty name or no procedure.
    bool registerClass(const std::string& name, PFNWP procedure, ULONG style,
                       ULONG windowDataBytes);
    const WindowClass* find(const std::string& name) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<WindowClass>> classes_;
};

}  // namespace pm::core
