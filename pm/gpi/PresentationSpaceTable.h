// The handles of all presentation spaces. Handles are looked up under a lock, and each space is
// used by one thread at a time: the print thread draws while the user interface thread paints.
// A space destroyed while another thread still uses it lives until that use ends.
#pragma once

#include <memory>
#include <mutex>

#include "pm/core/HandleTable.h"
#include "pm/gpi/PresentationSpace.h"

namespace pm::gpi {

class PresentationSpaceTable {
  public:
    static PresentationSpaceTable& instance();

    // 0 for a full table.
    HPS add(std::unique_ptr<PresentationSpace> space);
    // False for an unknown handle.
    bool remove(HPS hps);

    // Exclusive use of the space behind a handle for as long as it lives.
    class Use {
      public:
        explicit operator bool() const { return entry_ != nullptr; }
        PresentationSpace* operator->() const { return entry_->space.get(); }
        PresentationSpace& operator*() const { return *entry_->space; }

      private:
        friend class PresentationSpaceTable;
        struct Entry {
            std::mutex mutex;
            std::unique_ptr<PresentationSpace> space;
        };
        std::shared_ptr<Entry> entry_;
        std::unique_lock<std::mutex> lock_;
    };

    // An empty use for an unknown handle.
    Use use(HPS hps);

  private:
    std::mutex mutex_;
    core::HandleTable<std::shared_ptr<Use::Entry>> spaces_{core::HandleKind::PresentationSpace};
};

}  // namespace pm::gpi
