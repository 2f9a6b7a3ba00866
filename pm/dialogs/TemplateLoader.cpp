#include "pm/dialogs/TemplateLoader.h"

#include "pm/core/ResourceRegistry.h"
#include "pm/dialogs/DialogUnits.h"

namespace pm::dialogs {

const DialogTemplate* TemplateLoader::find(HMODULE module, ULONG id) {
    return core::ResourceRegistry::instance().find<DialogTemplate>(module, id);
}

DialogSpec TemplateLoader::specOf(const DialogTemplate& dialog, HWND parent, HWND owner,
                                  PFNWP procedure, HMODULE module, ULONG id) {
    DialogUnits units = DialogUnits::ofDialogFont();
    DialogSpec spec;
    spec.parent = parent;
    spec.owner = owner;
    spec.title = dialog.title;
    spec.style = dialog.style;
    spec.frameFlags = dialog.frameFlags;
    RECTL area = units.toPixels(dialog.x, dialog.y, dialog.cx, dialog.cy);
    spec.position = {area.xLeft, area.yBottom};
    spec.clientSize = {area.xRight - area.xLeft, area.yTop - area.yBottom};
    spec.id = id;
    spec.module = module;
    spec.procedure = procedure;
    for (const DialogItemTemplate& item : dialog.items) {
        spec.items.push_back({item.windowClass, item.text, item.style,
                              units.toPixels(item.x, item.y, item.cx, item.cy), item.id, nullptr});
    }
    return spec;
}

}  // namespace pm::dialogs
