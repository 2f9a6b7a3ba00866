// What went wrong with a file, as the identifier of the string that reports it. The report fills
// its "%s" with the file's name as the user gave it, never with a name the save made up.
#pragma once

#include "pm/pmdef.h"

enum class FileError : ULONG {
    none = 0,
    open = 1041,    // "Could not open file '%s'!"
    read = 1042,    // "Could not read file '%s'!"
    create = 1043,  // "Could not create file '%s'!"
    write = 1044,   // "Could not write file '%s'!"
    close = 1045,   // "Could not close file '%s'!"
    // The file has more bytes than the editor holds characters; the report names the limit.
    tooLarge = 1046,
    // A write in place failed and the old content could not be written back either; the report
    // names the copy that holds it.
    keptAside = 1047,
    // A device or a pipe, which may never end or wait for a peer for good.
    notAFile = 1048,
};
