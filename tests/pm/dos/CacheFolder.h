// A cache folder of the test's own for the copies a save in place keeps aside, so that a test
// never writes into the user's real cache and can see what was kept there. Open to every user:
// a check that becomes another user saves too.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "tests/support/TempFolder.h"

namespace pm::testing {

class CacheFolder {
  public:
    CacheFolder() {
        if (const char* was = getenv("XDG_CACHE_HOME")) earlier_ = was;
        if (root_.empty()) return;
        chmod(root_.c_str(), 0777);
        setenv("XDG_CACHE_HOME", root_.c_str(), 1);
    }
    ~CacheFolder() {
        if (earlier_) {
            setenv("XDG_CACHE_HOME", earlier_->c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    // In a child that became another user: that user has a cache of his own.
    void useAsAnotherUser() const { setenv("XDG_CACHE_HOME", (root_ + "/other").c_str(), 1); }

    // The full names of the copies kept now, the other user's too.
    std::set<std::string> copies() const {
        std::set<std::string> names;
        for (const std::string& cache : {root_, root_ + "/other"}) {
            std::error_code missing;
            for (const auto& entry :
                 std::filesystem::directory_iterator(cache + "/quorvane", missing)) {
                names.insert(entry.path().string());
            }
        }
        return names;
    }

  private:
    TempFolder folder_{"cache"};
    const std::string root_ = folder_.path().string();
    std::optional<std::string> earlier_;
};

}  // namespace pm::testing
