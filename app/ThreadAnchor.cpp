/*
 * Keeps one pair of handles per thread, both 0 until that thread calls set, and replaces them
 * together without closing the old ones.
 */
#include "app/ThreadAnchor.h"

namespace {

thread_local HAB threadAnchorBlock = 0;
thread_local HMQ threadMessageQueue = 0;

}  // namespace

HAB ThreadAnchor::anchorBlock() {
    return threadAnchorBlock;
}

HMQ ThreadAnchor::messageQueue() {
    return threadMessageQueue;
}

void ThreadAnchor::set(HAB anchorBlock, HMQ messageQueue) {
    threadAnchorBlock = anchorBlock;
    threadMessageQueue = messageQueue;
}
