// The framework's one way of making objects, and of letting go of one that never got a window.
//
// A failed allocation yields none, and callers test for none. An object that allocates parts of
// its own as it is constructed (a frame its client, a dialog its controls) is of use only with
// all of them: one that lacks a part is freed again and yields none as well, so that no caller
// is ever handed a half-made object.
#pragma once

#include <concepts>
#include <new>
#include <utility>

#include "framework/ObjectWatch.h"

// A class that allocates parts of its own tells whether all of them came.
template <typename Object>
concept MadeOfParts = requires(const Object& object) {
    { object.partsMade() } -> std::convertible_to<bool>;
};

template <typename Object, typename... Arguments>
Object* makeObject(Arguments&&... arguments) {
    auto* object = new (std::nothrow) Object(std::forward<Arguments>(arguments)...);
    if constexpr (MadeOfParts<Object>) {
        if (object != nullptr && !object->partsMade()) {
            delete object;
            return nullptr;
        }
    }
    return object;
}

// Runs a step that makes the object's window (the application's makeWindow or execDialog, or a
// call that ends in one of them) and answers what the step answered. An object whose window
// came belongs to the window from then on; one that got none is of no use to anyone and is freed
// here. Making the window may itself free the object (a window may close itself in its set-up),
// so nothing of it is touched after the step unless the watch says it is still there.
template <typename Object, typename Step>
auto windowOrFree(Object* object, Step&& step) {
    ObjectWatch watch(object);
    auto result = step();
    if (object != nullptr && !watch.objectFreed() && object->handle() == 0) delete object;
    return result;
}
