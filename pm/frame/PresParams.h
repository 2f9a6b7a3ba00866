// Presentation parameters by window: each window's appearance values, such as a menu bar's font.
// Windows tell their children nothing of them; a query may look up the owner chain.
#pragma once

#include <optional>
#include <string>

#include "pm/pmframe.h"

namespace pm::frame {

class PresParams {
public:
    static void set(HWND hwnd, ULONG type, std::string value);
    static std::optional<std::string> find(HWND hwnd, ULONG type);
    static bool remove(HWND hwnd, ULONG type);
    static void forget(HWND hwnd);
};

}  // namespace pm::frame
