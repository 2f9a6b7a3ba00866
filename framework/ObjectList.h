// An ordered list of object pointers with a capacity that grows by a fixed step. The list does
// not own its items until it is told to destroy them (destroyAll, or destroying the list).
// Nothing here raises an error: an insertion that finds no memory answers false.
#pragma once

#include <algorithm>
#include <memory>
#include <new>

#include "pm/pmdef.h"

template <typename T, typename Deleter = std::default_delete<T>>
class ObjectList {
  public:
    static constexpr LONG maximumCount = 134'217'728;

    explicit ObjectList(LONG capacity = 10, LONG growthStep = 10)
        : growthStep_(std::max<LONG>(1, growthStep)) {
        reserve(std::clamp<LONG>(capacity, 0, maximumCount));
    }
    ~ObjectList() {
        destroyAll();
        delete[] items_;
    }
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    LONG count() const { return count_; }
    LONG capacity() const { return capacity_; }
    // Callers pass indexes from 0 to count - 1; any other answers none.
    T* at(LONG index) const { return index >= 0 && index < count_ ? items_[index] : nullptr; }

    bool append(T* item) { return insert(count_, item); }

    // Moves the items from the index on up by one; false when the index is outside 0..count or
    // the list cannot grow.
    bool insert(LONG index, T* item) {
        if (index < 0 || index > count_) return false;
        if (count_ == capacity_ && !reserve(std::min(capacity_ + growthStep_, maximumCount)))
            return false;
        std::move_backward(items_ + index, items_ + count_, items_ + count_ + 1);
        items_[index] = item;
        ++count_;
        return true;
    }

    // The index of the item itself (not of an equal one), or -1.
    LONG indexOf(const T* item) const {
        for (LONG index = 0; index < count_; ++index) {
            if (items_[index] == item) return index;
        }
        return -1;
    }

    // Take items out of the list without destroying them.
    bool remove(const T* item) { return removeAt(indexOf(item)); }
    bool removeAt(LONG index) {
        if (index < 0 || index >= count_) return false;
        std::move(items_ + index + 1, items_ + count_, items_ + index);
        --count_;
        return true;
    }
    void removeAll() { count_ = 0; }

    // Destroys every item in index order, then empties the list.
    void destroyAll() {
        Deleter destroy;
        for (LONG index = 0; index < count_; ++index) destroy(items_[index]);
        count_ = 0;
    }

    template <typename Procedure>
    void forEach(Procedure&& procedure) const {
        for (LONG index = 0; index < count_; ++index) procedure(items_[index]);
    }

    // The first item, in index order, for which the test answers true; none if there is none.
    template <typename Test>
    T* firstThat(Test&& test) const {
        for (LONG index = 0; index < count_; ++index) {
            if (test(items_[index])) return items_[index];
        }
        return nullptr;
    }

  private:
    bool reserve(LONG capacity) {
        if (capacity <= capacity_) return false;
        T** grown = new (std::nothrow) T*[std::size_t(capacity)];
        if (grown == nullptr) return false;
        std::copy(items_, items_ + count_, grown);
        delete[] items_;
        items_ = grown;
        capacity_ = capacity;
        return true;
    }

    T** items_ = nullptr;
    LONG count_ = 0;
    LONG capacity_ = 0;
    LONG growthStep_;
};
