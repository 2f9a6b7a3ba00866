// The framework's one way of making objects.
//
// A failed allocation yields none, and callers test for none. An object that allocates parts of
// its own as it is constructed (a frame its client, a dialog its controls) is of use only with
// all of them: one that lacks a part is freed again and yields none as well, so that no caller
// is ever handed a half-made object.
#pragma once

#include <concepts>
#include <new>
#include <utility>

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
