// The file dialog's window: where each control sits, in dialog units so that it keeps its
// proportions with any dialog font, and the order of its tab stops (the name field first, then
// the folders, the files and the buttons).
#pragma once

#include <string>

#include "pm/dialogs/DialogBuilder.h"

namespace pm::dialogs {

class FileDialogLayout {
  public:
    static constexpr USHORT kFolderText = 0x7F10;  // the folder shown
    static constexpr USHORT kNameField = 0x7F11;
    static constexpr USHORT kFolderList = 0x7F12;
    static constexpr USHORT kFileLabel = 0x7F13;  // says which files are listed
    static constexpr USHORT kFileList = 0x7F14;
    static constexpr USHORT kStatusText = 0x7F15;  // what went wrong, or what is not shown

    // The dialog as a plan for the builder, with the title and OK button text given.
    static DialogPlan plan(const std::string& title, const std::string& okText);
};

}  // namespace pm::dialogs
