/*
 * Builds each resource table afresh and hands its entries over under one module handle.
 */
#include "main/resources/EditorResources.h"

#include "main/resources/ResourceIds.h"
#include "pm/pmres.h"

void registerEditorResources(HMODULE module) {
    // The temporary table lives until the loop ends, so moving its texts out is sound.
    for (auto& [id, text] : editorStringTable()) pm::addResource(module, id, std::move(text));
    pm::addResource(module, resource::mainWindow, editorMainMenu());
    // Shares its id with the menu; the template type differs.
    pm::addResource(module, resource::mainWindow, editorAccelerators());
    for (auto& [id, dialog] : editorDialogs()) pm::addResource(module, id, std::move(dialog));
    for (auto& [id, bitmap] : editorToolBarBitmaps())
        pm::addResource(module, id, std::move(bitmap));
    for (auto& [id, icon] : editorIcons()) pm::addResource(module, id, std::move(icon));
}
