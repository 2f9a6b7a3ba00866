// The framework's start-up step, run once on the main thread before the application object is
// built.
#pragma once

// Clears the thread's object-being-created and installs the memory-shortage policy: no
// allocation handler stands between a failed allocation and its caller, so framework objects,
// made with makeObject, come back as none when memory is short and callers test for that.
void startFramework();
