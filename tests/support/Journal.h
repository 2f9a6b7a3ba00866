// What reached which handler, in order, as the test's windows note it ("main:canClose"). Tests
// compare a whole journal with EXPECT_EQ against the list they expect, which prints both lists
// when they differ.
#pragma once

#include <string>
#include <vector>

namespace quorvane::testing {

using Journal = std::vector<std::string>;

}  // namespace quorvane::testing
