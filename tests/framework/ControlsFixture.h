// Control objects at work: modeless dialogs from templates the tests register, which move a
// record of the test's own to and from their controls, and the colours controls are painted in.
#pragma once

#include <cstdint>
#include <utility>

#include "framework/Dialog.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/pmres.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {

// A dialog whose controls transfer the caller's record.
class RecordDialog : public Dialog {
  public:
    RecordDialog(WindowObject* parent, ULONG templateId, void* record)
        : Dialog(parent, templateId) {
        setTransferBuffer(static_cast<BYTE*>(record));
    }
};

inline void addTemplate(ULONG id, pm::DialogTemplate dialog) {
    pm::core::ResourceRegistry::instance().add(Application::programModule, id, std::move(dialog));
}

inline void addBitmap(ULONG id, pm::PixelArt picture) {
    pm::core::ResourceRegistry::instance().add(Application::programModule, id,
                                               pm::BitmapTemplate{std::move(picture)});
}

class ControlsTest : public FrameworkTest {
  protected:
    // Makes the object's window through the application and lets it paint.
    template <typename Object>
    Object* open(Object* object) {
        Object* made = static_cast<Object*>(app->makeWindow(object));
        user->runUntilIdle();
        return made;
    }

    // The colour (0xRRGGBB) a colour index stands for on the screen.
    std::uint32_t rgbOf(LONG color) const {
        HPS hps = WinGetPS(app->main()->handle());
        auto rgb = std::uint32_t(GpiQueryRGBColor(hps, 0, color));
        WinReleasePS(hps);
        return rgb;
    }
};

}  // namespace quorvane::testing
