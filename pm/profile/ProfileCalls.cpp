// The profile calls of the platform, on the system profile's entries.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "pm/core/ThreadContext.h"
#include "pm/pmprf.h"
#include "pm/profile/SystemProfile.h"

using pm::core::fail;
using pm::profile::ProfileData;
using pm::profile::SystemProfile;

namespace {

bool isSystemProfile(HINI hini) {
    return hini == HINI_PROFILE || hini == HINI_USERPROFILE || hini == HINI_SYSTEMPROFILE;
}

// What a query asks for: a key's text, with its terminator, or a zero-separated list ended by
// an empty name.
struct Answer {
    std::string bytes;
    bool isList = false;
};

std::optional<Answer> answerFor(const ProfileData& data, PCSZ pszApp, PCSZ pszKey) {
    if (!pszApp) return Answer{data.applicationList(), true};
    if (!pszKey) {
        if (!data.hasApplication(pszApp)) return std::nullopt;
        return Answer{data.keyList(pszApp), true};
    }
    const std::string* text = data.find(pszApp, pszKey);
    if (!text) return std::nullopt;
    return Answer{*text + '\0', false};
}

// Copies as much as fits. A cut text still ends with its terminator, and a cut list with an
// empty name, so that a reader never runs past the buffer.
ULONG copyInto(const Answer& answer, char* buffer, ULONG size) {
    if (size == 0) return 0;
    const ULONG count = ULONG(std::min<std::size_t>(answer.bytes.size(), size));
    std::memcpy(buffer, answer.bytes.data(), count);
    if (count < answer.bytes.size()) {
        buffer[count - 1] = '\0';
        if (answer.isList && count >= 2) buffer[count - 2] = '\0';
    }
    return count;
}

}  // namespace

ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cchBufferMax) {
    if (!isSystemProfile(hini)) return fail<ULONG>(PMERR_INVALID_INI_FILE_HANDLE);
    if (!pBuffer) return fail<ULONG>(PMERR_PARAMETER_OUT_OF_RANGE);
    auto* buffer = static_cast<char*>(pBuffer);
    const std::shared_ptr<const ProfileData> data = SystemProfile::instance().entries();
    std::optional<Answer> answer = answerFor(*data, pszApp, pszKey);
    if (!answer && pszDefault) answer = Answer{std::string(pszDefault) + '\0', false};
    if (!answer) {
        if (cchBufferMax > 0) buffer[0] = '\0';
        return fail<ULONG>(PMERR_NOT_IN_IDX);
    }
    return copyInto(*answer, buffer, cchBufferMax);
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen) {
    if (!isSystemProfile(hini)) return fail(PMERR_INVALID_INI_FILE_HANDLE);
    if (!pulReqLen) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
    const std::shared_ptr<const ProfileData> data = SystemProfile::instance().entries();
    const std::optional<Answer> answer = answerFor(*data, pszApp, pszKey);
    if (!answer) return fail(PMERR_NOT_IN_IDX);
    *pulReqLen = ULONG(answer->bytes.size());
    return TRUE;
}
