#include "pm/frame/FrameData.h"

#include <map>
#include <memory>
#include <mutex>

namespace pm::frame {

namespace {

struct Frames {
    std::mutex mutex;
    std::map<HWND, std::unique_ptr<FrameData>> byHandle;
};

Frames& frames() {
    static Frames instance;
    return instance;
}

}  // namespace

FrameData* FrameData::of(HWND frame) {
    Frames& f = frames();
    std::lock_guard lock(f.mutex);
    auto it = f.byHandle.find(frame);
    if (it == f.byHandle.end() || !WinIsWindow(0, frame)) return nullptr;
    return it->second.get();
}

FrameData& FrameData::create(HWND frame) {
    Frames& f = frames();
    std::lock_guard lock(f.mutex);
    auto& slot = f.byHandle[frame];
    slot = std::make_unique<FrameData>();
    return *slot;
}

void FrameData::discard(HWND frame) {
    Frames& f = frames();
    std::lock_guard lock(f.mutex);
    f.byHandle.erase(frame);
}

}  // namespace pm::frame
