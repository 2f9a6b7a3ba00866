// Everything the window system knows about one window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "pm/cairo/CairoPtr.h"
#include "pm/pmwin.h"

namespace pm::core {

class MessageQueue;
struct WindowClass;

// The 16-bit words behind the negative QWS_ indexes that hold positions.
enum class RestoreWord { X, Y, Cx, Cy, XMinimize, YMinimize, Count };

// One state object of a platform class, kept for the window by WindowStates.
struct WindowState {
    std::type_index kind;
    std::shared_ptr<void> object;
};

struct WindowRecord {
    HWND handle = 0;
    std::shared_ptr<MessageQueue> queue;  // the owner thread's queue; set once at creation
    const WindowClass* windowClass = nullptr;
    PFNWP procedure = nullptr;

    HWND parent = 0;
    HWND owner = 0;
    std::vector<HWND> children;  // z-order, topmost first

    ULONG style = 0;
    USHORT id = 0;
    std::string text;

    // Position relative to the parent's lower left corner, and size.
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;

    std::vector<std::uintptr_t> words;  // one pointer-sized slot per 4 bytes of window words
    std::array<USHORT, static_cast<size_t>(RestoreWord::Count)> restoreWords{};
    bool hasRestorePosition = false;

    CairoRegionPtr update;   // invalid part in window coordinates (bottom-up), or none
    int updateDisabled = 0;  // WinEnableWindowUpdate(FALSE) holds painting back
    HWND lastFocus = 0;      // for a top-level window: where the focus was inside it
    bool destroying = false;
    std::vector<WindowState> states;  // freed with the record

    WindowRecord() = default;
    WindowRecord(const WindowRecord&) = delete;
    WindowRecord& operator=(const WindowRecord&) = delete;
};

}  // namespace pm::core
