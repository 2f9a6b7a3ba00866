/*
 * Stores presentation parameters per window as byte strings keyed by attribute type. The values
 * live in a PresParams object held by WindowStates, and its mutex guards the map in set, find and
 * remove. The Win functions check the window, use these three and announce changes with
 * WM_PRESPARAMCHANGED; inheritance is worked out at query time by walking up the owners, so
 * nothing is copied down.
 */
#include "pm/frame/PresParams.h"

#include <algorithm>
#include <cstring>

#include "pm/core/ThreadContext.h"
#include "pm/core/WindowStates.h"

namespace pm::frame {

void PresParams::set(HWND hwnd, ULONG type, std::string value) {
    // The first value makes the window's store. If none can be had, the value is dropped without
    // an error.
    std::shared_ptr<PresParams> params = core::WindowStates::findOrMake<PresParams>(hwnd);
    if (!params) return;
    std::lock_guard lock(params->mutex_);
    params->values_[type] = std::move(value);
}

std::optional<std::string> PresParams::find(HWND hwnd, ULONG type) {
    // Looks without making a store. The shared pointer keeps the object alive through the call
    // even if the window's state is dropped meanwhile, and the value is returned as a copy, usable
    // after the lock is gone.
    std::shared_ptr<PresParams> params = core::WindowStates::find<PresParams>(hwnd);
    if (!params) return std::nullopt;
    std::lock_guard lock(params->mutex_);
    auto value = params->values_.find(type);
    if (value == params->values_.end()) return std::nullopt;
    return value->second;
}

bool PresParams::remove(HWND hwnd, ULONG type) {
    std::shared_ptr<PresParams> params = core::WindowStates::find<PresParams>(hwnd);
    if (!params) return false;
    std::lock_guard lock(params->mutex_);
    return params->values_.erase(type) > 0;
}

}  // namespace pm::frame

using pm::frame::PresParams;

BOOL WinSetPresParam(HWND hwnd, ULONG idAttrType, ULONG cbAttrValue, PVOID pAttrValue) {
    if (!WinIsWindow(0, hwnd)) return pm::core::fail(PMERR_INVALID_HWND);
    if (!pAttrValue || cbAttrValue == 0) return pm::core::fail(PMERR_PARAMETER_OUT_OF_RANGE);
    const char* bytes = static_cast<const char*>(pAttrValue);
    // Texts are stored without the terminating zero a caller may have counted.
    size_t length = cbAttrValue;
    if (bytes[length - 1] == 0) length = std::strlen(bytes);
    PresParams::set(hwnd, idAttrType, std::string(bytes, length));
    // Sent after set has released the mutex, so the window can query its parameters from the
    // handler without blocking itself.
    WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(idAttrType), nullptr);
    return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG idAttrType1, ULONG idAttrType2, PULONG pidAttrTypeFound,
                        ULONG cbAttrValue, PVOID pAttrValue, ULONG fs) {
    if (!WinIsWindow(0, hwnd)) return pm::core::fail<ULONG>(PMERR_INVALID_HWND);
    for (HWND h = hwnd; h && h != HWND_DESKTOP && h != HWND_OBJECT;
         h = WinQueryWindow(h, QW_OWNER)) {
        // Both types are tried on one window before its owner is asked, so the second type on the
        // window itself wins over the first type on its owner. A type of 0 is skipped.
        for (ULONG type : {idAttrType1, idAttrType2}) {
            if (!type) continue;
            auto value = PresParams::find(h, type);
            if (!value) continue;
            if (pidAttrTypeFound) *pidAttrTypeFound = type;
            // Without a buffer the result is 0 even though a value was found; the type stored just
            // before tells the two cases apart.
            if (!pAttrValue || cbAttrValue == 0) return 0;
            // A text is copied with its terminating zero when it fits.
            ULONG n = std::min<ULONG>(ULONG(value->size()), cbAttrValue);
            std::memcpy(pAttrValue, value->data(), n);
            // Six bytes in a buffer of 10 return 7, counting the zero; in a buffer of 4 they are
            // cut to 4 with no zero.
            if (n < cbAttrValue) static_cast<char*>(pAttrValue)[n++] = 0;
            return n;
        }
        if (fs & QPF_NOINHERIT) break;
    }
    return 0;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG idAttrType) {
    if (!WinIsWindow(0, hwnd)) return pm::core::fail(PMERR_INVALID_HWND);
    // Nothing was stored, so the look is unchanged and no message goes out.
    if (!PresParams::remove(hwnd, idAttrType)) return FALSE;
    // Taking a value away changes the window's look as much as setting one.
    WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(idAttrType), nullptr);
    return TRUE;
}
