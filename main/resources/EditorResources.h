// The editor's fixed user-interface data: the string table, the main menu and its accelerator
// table, the dialog templates, the tool bar bitmaps and the icons.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pm/pmres.h"

// Registers every resource under the module; the program registers them under its own module
// before the application object is built.
void registerEditorResources(HMODULE module);

std::vector<std::pair<ULONG, std::string>> editorStringTable();
pm::MenuTemplate editorMainMenu();
pm::AccelTableTemplate editorAccelerators();
std::vector<std::pair<ULONG, pm::DialogTemplate>> editorDialogs();
std::vector<std::pair<ULONG, pm::BitmapTemplate>> editorToolBarBitmaps();
std::vector<std::pair<ULONG, pm::IconTemplate>> editorIcons();
