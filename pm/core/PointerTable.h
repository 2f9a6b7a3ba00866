// Every pointer handle the platform gives out, in one table: pictures loaded from icon resources
// and the system's own pointers, which the display shows in its own shapes. It also knows the
// pointer shown now.
#pragma once

#include <map>
#include <mutex>
#include <optional>

#include "pm/base/HandleTable.h"
#include "pm/display/DisplayBackend.h"
#include "pm/pmres.h"

namespace pm::core {

struct PointerImage {
    // Empty for a system pointer.
    PixelArt picture;
    // How the display shows it: a loaded picture shows as the arrow.
    display::PointerShape shape = display::PointerShape::Arrow;
    // The system's own handle, given to everyone: nobody destroys it.
    bool shared = false;
};

class PointerTable {
  public:
    static PointerTable& instance();

    HPOINTER add(PointerImage image);
    // False for a handle that names nothing and for the system's shared pointers.
    bool remove(HPOINTER pointer);
    std::optional<PointerImage> find(HPOINTER pointer) const;

    // The shared handle of a system pointer (SPTR_*), or a copy the caller destroys; 0 for a
    // pointer the system does not have.
    HPOINTER systemPointer(LONG id, bool copy);

    // Shows the pointer from now on; a null one hides it. False for a handle that names nothing.
    bool show(HPOINTER pointer);
    // The arrow until something shows another pointer; 0 while the pointer is hidden.
    HPOINTER shown();

    // Counts every show, so that a mouse move can tell whether its window chose a pointer.
    unsigned long showCount() const;
    // The arrow, unless a pointer was shown since the count was taken.
    void showArrowUnlessShownSince(unsigned long count);

  private:
    HPOINTER systemPointerLocked(LONG id);

    mutable std::mutex mutex_;
    base::HandleTable<PointerImage> table_{base::HandleKind::Pointer};
    std::map<LONG, HPOINTER> system_;
    std::optional<HPOINTER> shown_;
    std::optional<display::PointerShape> shownShape_;
    unsigned long showCount_ = 0;
};

}  // namespace pm::core
