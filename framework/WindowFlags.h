// Bits of the flag word every window object carries. The core reads frameClient,
// fromResource, transferEnabled and hoverNotify; the others belong to the classes that set them.
#pragma once

#include "pm/pmdef.h"

enum WindowFlag : ULONG {
    needsSubclass = 0x0002,  // bind and subclass after creation: the class has another procedure
    frameControl = 0x0008,   // laid out by its frame as a frame control
    frameClient =
        0x0010,         // the client of a frame: closing, notifications and set-up go to the frame
    mdiChild = 0x0020,  // a child frame of the MDI client
    centerOverParent = 0x0040,   // a dialog centres itself over its parent at set-up
    fromResource = 0x0080,       // bound to an existing child window by identifier
    autoArrange = 0x0100,        // an MDI frame re-applies its last arrangement on every change
    keepTopDistance = 0x0200,    // MDI children keep their distance from the client's top edge
    keepRightDistance = 0x0400,  // MDI children keep their distance from the client's right edge
    transferEnabled = 0x0800,    // transferData visits the object
    clientLast = 0x1000,         // a frame places its client's position after the frame bars'
    modalKeepsParent = 0x2000,   // a modal dialog keeps its parent window as window parent
    isDialogObject = 0x4000,     // the object is a dialog
    hoverNotify = 0x20000,       // the pointer entering and leaving is told to the parent
};
