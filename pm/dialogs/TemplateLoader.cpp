/*
 * Looks templates up in the shared resource registry and copies one into a plan, converting the
 * rectangles of the dialog and its items with a single set of dialog font units.
 */
#include "pm/dialogs/TemplateLoader.h"

#include "pm/core/ResourceRegistry.h"
#include "pm/dialogs/DialogUnits.h"

namespace pm::dialogs {

const DialogTemplate* TemplateLoader::find(HMODULE module, ULONG id) {
    return core::ResourceRegistry::instance().find<DialogTemplate>(module, id);
}

DialogPlan TemplateLoader::planOf(const DialogTemplate& dialog, HWND parent, HWND owner,
                                  PFNWP procedure, HMODULE module, ULONG id) {
    DialogUnits units = DialogUnits::ofDialogFont();
    DialogPlan plan;
    plan.parent = parent;
    plan.owner = owner;
    plan.title = dialog.title;
    plan.style = dialog.style;
    plan.frameFlags = dialog.frameFlags;
    // The rectangle is split into its lower left corner and its extent, as y grows upwards:
    // yBottom 40 and yTop 140 give position y 40 and height 100.
    RECTL area = units.toPixels(dialog.x, dialog.y, dialog.cx, dialog.cy);
    plan.position = {area.xLeft, area.yBottom};
    plan.clientSize = {area.xRight - area.xLeft, area.yTop - area.yBottom};
    plan.id = id;
    plan.module = module;
    plan.procedure = procedure;
    for (const DialogItemTemplate& item : dialog.items) {
        plan.items.push_back({item.windowClass, item.text, item.style,
                              units.toPixels(item.x, item.y, item.cx, item.cy), item.id, nullptr});
    }
    return plan;
}

}  // namespace pm::dialogs
