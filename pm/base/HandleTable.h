// The handles of the platform's objects: one table for each kind of object, all sharing one
// layout of the handle's 32 bits.
//
//   bits 31..28  the kind of object
//   bits 27..16  the generation of the slot
//   bits 15..0   the slot
//
// Kind 0 is left to the small fixed values the platform defines (HWND_DESKTOP, HWND_TOP ...) and
// kind 15 to the fixed values at the top of the range (system bitmaps, HBM_ERROR), so a handle
// never equals one of those nor a handle of another kind. A slot's generation grows each time the
// slot is given out again, and a slot whose last generation has been used is retired rather than
// wrapped: a stale handle finds nothing for the rest of the run instead of naming a newer object.
// Each kind has 2^28 handles a run: three days of making one a millisecond; then add answers 0.
//
// The table itself takes no lock; whoever owns one guards it with its own lock and lets the
// objects it takes out die after releasing that lock.
#pragma once

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "pm/pmdef.h"

namespace pm::base {

enum class HandleKind : ULONG {
    Window = 1,
    AnchorBlock,
    MessageQueue,
    PresentationSpace,
    Bitmap,
    Pointer,
    AccelTable,
    WindowEnumeration,
    DeviceContext,
    // The kernel's objects.
    File,
    Thread,
    MutexSemaphore,
};

struct HandleLayout {
    static constexpr unsigned kSlotBits = 16;
    static constexpr unsigned kGenerationBits = 12;
    static constexpr unsigned kKindShift = kSlotBits + kGenerationBits;
    static constexpr ULONG kSlots = 1u << kSlotBits;
    static constexpr ULONG kGenerations = 1u << kGenerationBits;

    static constexpr LHANDLE make(HandleKind kind, ULONG generation, ULONG slot) {
        return (static_cast<ULONG>(kind) << kKindShift) | (generation << kSlotBits) | slot;
    }
    static constexpr HandleKind kindOf(LHANDLE handle) {
        return static_cast<HandleKind>(handle >> kKindShift);
    }
    static constexpr ULONG generationOf(LHANDLE handle) {
        return (handle >> kSlotBits) & (kGenerations - 1);
    }
    static constexpr ULONG slotOf(LHANDLE handle) { return handle & (kSlots - 1); }
};

template <typename Object>
class HandleTable {
  public:
    explicit HandleTable(HandleKind kind) : kind_(kind) {}

    // Stores the object and answers its new handle; 0 when every slot is live or retired.
    LHANDLE add(Object object) {
        return addBuilt([&object](LHANDLE) { return std::move(object); });
    }

    // For objects that carry their own handle: build(handle) makes the object to store. Not
    // called when the table is full.
    template <typename Build>
    LHANDLE addBuilt(Build&& build) {
        const std::optional<ULONG> slot = claimSlot();
        if (!slot) return 0;
        Slot& s = slots_[*slot];
        const LHANDLE handle = HandleLayout::make(kind_, s.generation, *slot);
        s.object.emplace(build(handle));
        return handle;
    }

    // The object behind a live handle of this table's kind, or null. The pointer lasts until the
    // handle is taken out.
    Object* find(LHANDLE handle) {
        Slot* s = slotOf(handle);
        return s ? &*s->object : nullptr;
    }
    const Object* find(LHANDLE handle) const {
        return const_cast<HandleTable*>(this)->find(handle);
    }

    // Takes the object out of the table; none when the handle names nothing. The handle is dead
    // from now on, and its slot is given out again later under the next generation.
    std::optional<Object> take(LHANDLE handle) {
        Slot* s = slotOf(handle);
        if (!s) return std::nullopt;
        std::optional<Object> taken = std::move(s->object);
        s->object.reset();
        release(HandleLayout::slotOf(handle));
        return taken;
    }

    // Calls visit(handle, object) for every live object, in slot order.
    template <typename Visit>
    void forEach(Visit&& visit) {
        for (ULONG slot = 0; slot < slots_.size(); ++slot) {
            Slot& s = slots_[slot];
            if (s.object) visit(HandleLayout::make(kind_, s.generation, slot), *s.object);
        }
    }

  private:
    struct Slot {
        std::optional<Object> object;
        ULONG generation = 0;
    };

    // Freed slots are reused oldest first, so that each generation lasts as long as it can.
    std::optional<ULONG> claimSlot() {
        if (!freeSlots_.empty()) {
            const ULONG slot = freeSlots_.front();
            freeSlots_.pop_front();
            ++slots_[slot].generation;
            return slot;
        }
        if (slots_.size() >= HandleLayout::kSlots) return std::nullopt;
        slots_.emplace_back();
        return static_cast<ULONG>(slots_.size() - 1);
    }

    void release(ULONG slot) {
        if (slots_[slot].generation + 1 < HandleLayout::kGenerations) freeSlots_.push_back(slot);
    }

    Slot* slotOf(LHANDLE handle) {
        if (HandleLayout::kindOf(handle) != kind_) return nullptr;
        const ULONG slot = HandleLayout::slotOf(handle);
        if (slot >= slots_.size()) return nullptr;
        Slot& s = slots_[slot];
        return s.object && s.generation == HandleLayout::generationOf(handle) ? &s : nullptr;
    }

    HandleKind kind_;
    std::vector<Slot> slots_;
    std::deque<ULONG> freeSlots_;
};

}  // namespace pm::base
