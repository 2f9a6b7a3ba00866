/*
 * Keeps the pointer images by handle, remembers which is shown and passes its shape to the
 * display. System pointers are made on first request and shared, while copies and added images
 * belong to whoever asked for them. One mutex guards the table, the shown handle and the count of
 * show calls; it is released before the display is called. The count lets message dispatch see
 * whether a window procedure chose a pointer.
 */
#include "pm/core/PointerTable.h"

#include "pm/pmwin.h"

namespace pm::core {

namespace {

std::optional<display::PointerShape> shapeOf(LONG id) {
    using display::PointerShape;
    switch (id) {
        case SPTR_ARROW:
            return PointerShape::Arrow;
        case SPTR_TEXT:
            return PointerShape::Text;
        case SPTR_WAIT:
            return PointerShape::Wait;
        case SPTR_SIZE:
        case SPTR_MOVE:
            return PointerShape::Move;
        case SPTR_SIZENWSE:
            return PointerShape::SizeNWSE;
        case SPTR_SIZENESW:
            return PointerShape::SizeNESW;
        case SPTR_SIZEWE:
            return PointerShape::SizeWE;
        case SPTR_SIZENS:
            return PointerShape::SizeNS;
        default:
            return std::nullopt;
    }
}

}  // namespace

PointerTable& PointerTable::instance() {
    static PointerTable table;
    return table;
}

HPOINTER PointerTable::add(PointerImage image) {
    std::lock_guard lock(mutex_);
    return table_.add(std::move(image));
}

bool PointerTable::remove(HPOINTER pointer) {
    // Dies after the lock is released.
    std::optional<PointerImage> taken;
    {
        // The lock ends with this block because shown, systemPointer and show take the mutex
        // themselves.
        std::lock_guard lock(mutex_);
        const PointerImage* image = table_.find(pointer);
        // Shared system pointers are refused, since other users may hold the same handle.
        if (!image || image->shared) return false;
        taken = table_.take(pointer);
    }
    // The pointer shown is gone: the arrow takes its place rather than a handle naming nothing.
    if (shown() == pointer) show(systemPointer(SPTR_ARROW, false));
    return true;
}

std::optional<PointerImage> PointerTable::find(HPOINTER pointer) const {
    std::lock_guard lock(mutex_);
    const PointerImage* image = table_.find(pointer);
    if (!image) return std::nullopt;
    // Hands out a copy, as an address into the table could go stale once the lock is released.
    return *image;
}

HPOINTER PointerTable::systemPointer(LONG id, bool copy) {
    const std::optional<display::PointerShape> shape = shapeOf(id);
    if (!shape) return 0;
    std::lock_guard lock(mutex_);
    // A copy gets a handle of its own and is not marked shared, so remove accepts it.
    if (copy) return table_.add(PointerImage{{}, *shape, false});
    return systemPointerLocked(id);
}

HPOINTER PointerTable::systemPointerLocked(LONG id) {
    HPOINTER& shared = system_[id];
    // Needs the mutex held and an id that shapeOf knows, because its result is dereferenced
    // unchecked.
    if (!shared) shared = table_.add(PointerImage{{}, *shapeOf(id), true});
    return shared;
}

bool PointerTable::show(HPOINTER pointer) {
    display::PointerShape shape = display::PointerShape::Hidden;
    {
        std::lock_guard lock(mutex_);
        // Handle 0 is valid and hides the pointer; an unknown handle changes neither the shown
        // pointer nor the count.
        if (pointer) {
            const PointerImage* image = table_.find(pointer);
            if (!image) return false;
            shape = image->shape;
        }
        shown_ = pointer;
        ++showCount_;
    }
    display::backend().showPointer(shape);
    return true;
}

HPOINTER PointerTable::shown() {
    std::lock_guard lock(mutex_);
    // Nothing stored means show has not succeeded yet, which reads as the arrow. A stored 0 means
    // hidden and is returned as 0.
    return shown_ ? *shown_ : systemPointerLocked(SPTR_ARROW);
}

unsigned long PointerTable::showCount() const {
    std::lock_guard lock(mutex_);
    return showCount_;
}

void PointerTable::showArrowUnlessShownSince(unsigned long count) {
    if (showCount() != count) return;
    HPOINTER arrow = 0;
    {
        std::lock_guard lock(mutex_);
        arrow = systemPointerLocked(SPTR_ARROW);
    }
    // Called after the lock is released, because show locks again.
    show(arrow);
}

}  // namespace pm::core
