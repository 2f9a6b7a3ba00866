// The per-class list of message handlers. Each class that handles messages owns one table,
// chained to the table of its nearest base class that has one; a class without handlers of its
// own answers its base class's table. Tables are constant apart from a one-entry cache.
//
// A class declares its table like this (adding a handler is one line in its entry list):
//
//     class Window : public WindowObject {
//       public:
//         static DispatchTable classDispatchTable;
//         const DispatchTable& dispatchTable() const override { return classDispatchTable; }
//       private:
//         static const DispatchTable::Entry dispatchEntries[];
//         void wmPaint(Message& message);
//     };
//
//     constinit const DispatchTable::Entry Window::dispatchEntries[] = {
//         handler<&Window::wmPaint>(WM_PAINT),
//     };
//     constinit DispatchTable Window::classDispatchTable{&WindowObject::classDispatchTable,
//                                                         Window::dispatchEntries};
#pragma once

#include <atomic>
#include <cstddef>

#include "framework/DispatchIndex.h"
#include "framework/Message.h"

class WindowObject;

using MessageHandler = void (*)(WindowObject&, Message&);

class DispatchTable {
  public:
    struct Entry {
        DispatchIndex index;
        MessageHandler handler;
    };

    template <std::size_t Count>
    constexpr DispatchTable(const DispatchTable* parent, const Entry (&entries)[Count])
        : parent_(parent), entries_(entries), count_(Count) {}
    DispatchTable(const DispatchTable&) = delete;
    DispatchTable& operator=(const DispatchTable&) = delete;

    // The handler for the index in this table or, failing that, in the base tables, searched
    // in order so that the first entry wins and a derived class hides its base. A hit is
    // remembered in this table, the one where the look-up started; a miss leaves the cache as
    // it was. Answers null when no table of the chain lists the index.
    MessageHandler find(DispatchIndex index) const;

    const DispatchTable* parent() const { return parent_; }
    std::size_t count() const { return count_; }
    // The entry the last successful look-up starting here found, or null; for tests.
    const Entry* cachedEntry() const { return cached_.load(std::memory_order_relaxed); }

  private:
    const DispatchTable* parent_;
    const Entry* entries_;
    std::size_t count_;
    // Only the main thread dispatches, but the tables are shared by all threads; one atomic
    // pointer to a constant entry keeps the cached index and handler from ever being seen torn.
    mutable std::atomic<const Entry*> cached_{nullptr};
};

namespace dispatch_detail {

template <typename Method>
struct MethodClass;
template <typename Class>
struct MethodClass<void (Class::*)(Message&)> {
    using type = Class;
};

template <auto Method>
void callMethod(WindowObject& object, Message& message) {
    using Class = typename MethodClass<decltype(Method)>::type;
    (static_cast<Class&>(object).*Method)(message);
}

}  // namespace dispatch_detail

// One table entry: the handler method that takes the messages of this index.
template <auto Method>
constexpr DispatchTable::Entry handler(DispatchIndex index) {
    return {index, &dispatch_detail::callMethod<Method>};
}
