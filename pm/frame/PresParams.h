// Presentation parameters of one window: its appearance values, such as a menu bar's font. Any
// window may have them; the window keeps them and frees them with itself. Windows tell their
// children nothing of them; a query may look up the owner chain.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "pm/pmframe.h"

namespace pm::frame {

class PresParams {
  public:
    static void set(HWND hwnd, ULONG type, std::string value);
    static std::optional<std::string> find(HWND hwnd, ULONG type);
    static bool remove(HWND hwnd, ULONG type);

  private:
    // Any thread may set or query a window's values.
    std::mutex mutex_;
    std::map<ULONG, std::string> values_;
};

}  // namespace pm::frame
