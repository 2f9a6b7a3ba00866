// The string table. Texts are code page 850; "%s" and "%d" are filled in by formatText.
#include "main/resources/EditorResources.h"

std::vector<std::pair<ULONG, std::string>> editorStringTable() {
    return {
        // Captions of the framework's error box, and the suffix that makes a message a question.
        {1, "Mainwindow Error"},
        {2, "Window Error"},
        {3, "Help Error"},
        {4, "Unknown Error"},
        {99, "! Continue?"},
        // Framework error codes.
        {200, "Mainwindow creation error"},
        {201, "Mainwindow not initialized"},
        {300, "Window creation error"},
        {301, "Window not initialized"},
        {302, "Clientwindow not initialized"},
        {400, "Help not initialized"},
        // The Window pull-down; 1001 follows a number, hence its leading blank.
        {1000, "More..."},
        {1001, " Windows"},
        {1005, "Ctrl+F4"},
        {1006, "Ctrl+F5"},
        {1007, "Ctrl+F6"},
        {1008, "Ctrl+F7"},
        {1009, "Ctrl+F8"},
        {1010, "Ctrl+F9"},
        {1011, "Ctrl+F10"},
        {1012, "Ctrl+F11"},
        // File windows.
        {1020, "(Untitled)"},
        {1021, "Untitled file has changed. Save?"},
        {1022, "File '%s' has changed. Save?"},
        {1023, "File Changed"},
        {1024, "File '%s' was changed by another program. Overwrite it?"},
        {1025, "%s (loading, %d%%)"},
        {1030, "Search Error"},
        {1031, "Search string '%s' not found."},
        {1040, "File Error"},
        {1041, "Could not open file '%s'!"},
        {1042, "Could not read file '%s'!"},
        {1043, "Could not create file '%s'!"},
        {1044, "Could not write file '%s'!"},
        {1045, "Could not close file '%s'!"},
        {1046, "File '%s' is too large: the editor holds at most %d characters."},
        {1047, "Could not write file '%s'! Its old text is kept in '%s'."},
        {1048, "Could not open '%s': it is a device or a pipe, not a file."},
        // Printing.
        {1050, "Print Error"},
        {1051, "Printing canceled."},
        {1052, "Error encountered during print."},
        {1053, "Printer '%s' not found. Choose one of the installed printers."},
        // Validators.
        {1100, "Validator"},
        {1101, "Input does not conform to picture: %s"},
        {1102, "Invalid character in input!"},
        {1103, "Value not in the Range %d to %d!"},
        {1104, "Input not in valid-list!"},
    };
}
