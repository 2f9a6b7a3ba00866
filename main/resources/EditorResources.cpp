/*
 * Gathers the editor's fixed tables and moves them, one entry at a time, into the shared resource
 * registry under the given module.
 */
#include "main/resources/EditorResources.h"

#include "main/resources/ResourceIds.h"
#include "pm/core/ResourceRegistry.h"

// The menu, the accelerator table and one icon share the id mainWindow, so only their types tell
// them apart.
void registerEditorResources(HMODULE module) {
    auto& registry = pm::core::ResourceRegistry::instance();
    for (auto& [id, text] : editorStringTable()) registry.add(module, id, std::move(text));
    registry.add(module, resource::mainWindow, editorMainMenu());
    registry.add(module, resource::mainWindow, editorAccelerators());
    for (auto& [id, dialog] : editorDialogs()) registry.add(module, id, std::move(dialog));
    for (auto& [id, bitmap] : editorToolBarBitmaps()) registry.add(module, id, std::move(bitmap));
    for (auto& [id, icon] : editorIcons()) registry.add(module, id, std::move(icon));
}
