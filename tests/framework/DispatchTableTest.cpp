// Look-up order, chaining, the one-entry cache and the defaults of the dispatch tables.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "framework/WindowObject.h"

namespace {

// Which handler ran last; an int so that recording allocates nothing.
int lastHandler = 0;

// The look-up chain runs from Derived to Base to WindowObject. The first index is listed in both
// test classes, the second and the duplicate in Base alone. The last must be missing from
// WindowObject's table too, or the tests of the defaults would reach a handler instead.
constexpr DispatchIndex firstIndex = 0x0100;
constexpr DispatchIndex secondIndex = 0x0200;
constexpr DispatchIndex duplicateIndex = 0x0300;
constexpr DispatchIndex unlistedIndex = 0x0400;

class Base : public WindowObject {
  public:
    explicit Base(WindowObject* parent = nullptr) : WindowObject(parent) {}
    // The tests hand the object straight to dispatch and never create a window for it, so these
    // overrides merely make the class concrete.
    bool create() override { return false; }
    void closeWindow() override {}
    PCSZ className() const override { return "Base"; }
    // Leaves two traces: a negative number, which no handler here records, and a reply in the
    // message, which shows that the default's result reaches the caller.
    void defaultCommand(Message& message) override {
        lastHandler = -2;
        message.result = MRFROMLONG(2);
    }

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void baseFirst(Message&) { lastHandler = 1; }
    void baseSecond(Message&) { lastHandler = 2; }
    void duplicateOne(Message&) { lastHandler = 31; }
    void duplicateTwo(Message&) { lastHandler = 32; }
};

// The order matters for the last two entries: they share an index, and a search from the front
// meets duplicateOne before duplicateTwo.
constinit const DispatchTable::Entry Base::dispatchEntries[] = {
    handler<&Base::baseFirst>(firstIndex),
    handler<&Base::baseSecond>(secondIndex),
    handler<&Base::duplicateOne>(duplicateIndex),
    handler<&Base::duplicateTwo>(duplicateIndex),
};
// The first argument links to the table searched after a miss here. constinit demands
// initialisation at compile time, so the chain is complete before any dynamic initialiser runs,
// whatever the order of the source files.
constinit DispatchTable Base::classDispatchTable{&WindowObject::classDispatchTable,
                                                 Base::dispatchEntries};

class Derived : public Base {
  public:
    static DispatchTable classDispatchTable;
    // The static member of the same name merely hides Base's. Without this override a Derived
    // object would hand out Base's table, and derivedFirst would never be found.
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void derivedFirst(Message&) { lastHandler = 10; }
};

constinit const DispatchTable::Entry Derived::dispatchEntries[] = {
    handler<&Derived::derivedFirst>(firstIndex),
};
constinit DispatchTable Derived::classDispatchTable{&Base::classDispatchTable,
                                                    Derived::dispatchEntries};

// Declares no handlers, so it shares Derived's table.
class WithoutTable : public Derived {};

// Clears the record first, so a dispatch that runs nothing returns 0 and not the number left by
// the previous call. The message is dropped on return; a test that needs its result calls dispatch
// itself.
int run(WindowObject& object, DispatchIndex index, DefaultSlot slot = DefaultSlot::command) {
    lastHandler = 0;
    Message message;
    dispatch(object, message, index, slot);
    return lastHandler;
}

// Holds no state, but the tables are static: an entry cached by one test is still there in the
// next. The tests therefore must not count on an empty cache at their start.
class DispatchTableTest : public ::testing::Test {};

TEST_F(DispatchTableTest, DerivedEntryHidesBaseEntryAndBaseEntriesAreInherited) {
    Base base;
    Derived derived;
    EXPECT_EQ(run(base, firstIndex), 1);
    EXPECT_EQ(run(derived, firstIndex), 10);
    EXPECT_EQ(run(derived, secondIndex), 2);
}

TEST_F(DispatchTableTest, HitIsCachedInTheTableWhereTheLookUpStarted) {
    Derived derived;
    // Compared with its own earlier value and not with null, since an earlier test may have filled
    // it.
    const DispatchTable::Entry* baseCacheBefore = Base::classDispatchTable.cachedEntry();
    EXPECT_EQ(run(derived, secondIndex), 2);
    const DispatchTable::Entry* cached = Derived::classDispatchTable.cachedEntry();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->index, secondIndex);
    EXPECT_EQ(Base::classDispatchTable.cachedEntry(), baseCacheBefore);
}

TEST_F(DispatchTableTest, DefaultIsNotCachedAndLeavesTheCacheAsItWas) {
    Derived derived;
    // Puts a known entry into the cache, so that the miss below has something it could wrongly
    // replace or clear.
    EXPECT_EQ(run(derived, secondIndex), 2);
    const DispatchTable::Entry* cached = Derived::classDispatchTable.cachedEntry();
    Message message;
    dispatch(derived, message, unlistedIndex, DefaultSlot::command);
    EXPECT_EQ(lastHandler, -2);
    EXPECT_EQ(message.result, MRFROMLONG(2));
    EXPECT_EQ(Derived::classDispatchTable.cachedEntry(), cached);
    EXPECT_EQ(run(derived, secondIndex), 2);
}

// Alternating makes the cached entry the wrong one at each hit: from the second round on,
// firstIndex is asked for while secondIndex is cached. A cache that did not compare the index
// would return 2 there instead of 10.
TEST_F(DispatchTableTest, TwoIndexesInTurnAlwaysFindTheirOwnHandlers) {
    Derived derived;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(run(derived, firstIndex), 10);
        EXPECT_EQ(run(derived, secondIndex), 2);
        EXPECT_EQ(run(derived, unlistedIndex), -2);
    }
}

TEST_F(DispatchTableTest, FirstOfTwoEntriesWithOneIndexWins) {
    Base base;
    // Asked twice because the second call can be answered from the cache, which must hold the same
    // entry that the search found.
    EXPECT_EQ(run(base, duplicateIndex), 31);
    EXPECT_EQ(run(base, duplicateIndex), 31);
}

TEST_F(DispatchTableTest, ClassWithoutHandlersSharesItsBaseTable) {
    WithoutTable object;
    EXPECT_EQ(&object.dispatchTable(), &Derived::classDispatchTable);
    EXPECT_EQ(run(object, firstIndex), 10);
}

// Recorder lists no handlers and the index is in no table, so each round ends in a default. The
// overrides write the numbers 1 to 4, which must equal the values of the DefaultSlot enumerators.
// The field is not reset between rounds: a default that failed to run would leave the previous
// number and fail the comparison.
TEST(FindHandlerTest, EachDefaultSlotCallsItsOwnVirtualOperation) {
    struct Recorder : WindowObject {
        Recorder() : WindowObject(nullptr) {}
        bool create() override { return false; }
        void closeWindow() override {}
        PCSZ className() const override { return "Recorder"; }
        void defaultWindowProc(Message&) override { slot = 1; }
        void defaultCommand(Message&) override { slot = 2; }
        void defaultChildNotify(Message&) override { slot = 3; }
        void defaultNotification(Message&) override { slot = 4; }
        int slot = 0;
    } recorder;
    for (DefaultSlot slot : {DefaultSlot::windowProc, DefaultSlot::command,
                             DefaultSlot::childNotify, DefaultSlot::notification}) {
        Message message;
        dispatch(recorder, message, unlistedIndex, slot);
        EXPECT_EQ(recorder.slot, int(slot));
    }
}

}  // namespace

// ---- Dispatch allocates nothing --------------------------------------------------------------

namespace {
// Counts just while the flag is set, so that allocations by the test framework and by the set-up
// of objects stay out of the total.
std::atomic<int> allocationsWhileCounting{0};
std::atomic<bool> counting{false};

// Counts the request before trying it and reports failure as null, which lets the throwing and the
// nothrow forms share it. A size of 0 becomes 1 because malloc(0) may return null, which would
// look like a lack of memory.
void* countedAllocation(std::size_t size) noexcept {
    if (counting) ++allocationsWhileCounting;
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// Every form of new and delete the program uses is replaced, so that each allocation is
// released by its own kind (the sanitizers check that).

void* operator new(std::size_t size) {
    if (void* memory = countedAllocation(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Goes through the single-object form, so an array is counted once and a failure throws from
    // there.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}

// The replacements above take their memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
// The sized forms ignore the size, as free needs the pointer alone.
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
// The language calls this form when a constructor throws inside a nothrow new expression.
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

// The object is built before counting starts, and counting stops before the check, which may
// allocate itself. The indexes cover a hit in Derived, a hit in Base, the default, and a return to
// firstIndex after another entry was cached.
TEST_F(DispatchTableTest, DispatchAllocatesNothing) {
    Derived derived;
    counting = true;
    for (DispatchIndex index :
         {firstIndex, secondIndex, unlistedIndex, duplicateIndex, firstIndex}) {
        Message message;
        dispatch(derived, message, index, DefaultSlot::command);
    }
    counting = false;
    EXPECT_EQ(allocationsWhileCounting.load(), 0);
}

}  // namespace
