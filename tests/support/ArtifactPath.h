// Where tests leave what a person looks at after a run (screenshots, drawings): one folder in
// the build tree, made when the first test writes there.
#pragma once

#include <filesystem>
#include <string>

namespace pm::testing {

inline std::string artifactPath(const std::string& name) {
    std::filesystem::create_directories(QUORVANE_ARTIFACT_DIR);
    return (std::filesystem::path(QUORVANE_ARTIFACT_DIR) / name).string();
}

}  // namespace pm::testing
