// The anchor block and message queue of the calling thread, as the thread opened them. The
// main thread's come from the application object; a print thread opens its own.
#pragma once

#include "pm/pmwin.h"

class ThreadAnchor {
  public:
    static HAB anchorBlock();
    static HMQ messageQueue();
    static void set(HAB anchorBlock, HMQ messageQueue);
};
