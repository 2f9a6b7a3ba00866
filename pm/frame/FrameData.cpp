/*
 * Attaches a fresh FrameData to a window and finds it again as a raw pointer, which does not keep
 * the data alive.
 */
#include "pm/frame/FrameData.h"

#include "pm/core/WindowStates.h"

namespace pm::frame {

FrameData* FrameData::of(HWND frame) {
    return core::WindowStates::find<FrameData>(frame).get();
}

void FrameData::create(HWND frame) {
    core::WindowStates::attach(frame, std::make_shared<FrameData>());
}

}  // namespace pm::frame
