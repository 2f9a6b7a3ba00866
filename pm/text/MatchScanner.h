// Walks a piece tree and reports the matches of a pattern one after the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pm/text/PieceTree.h"
#include "pm/text/TextFinder.h"

namespace pm::text {

// A match as a range of stored bytes.
struct ByteMatch {
    int64_t byte = 0;
    int64_t endByte = 0;
};

// Reports the matches that lie wholly in [fromByte, stopByte) from left to right, each one
// starting behind the end of the one before. Pieces that follow each other in memory (an import
// is stored in one go) are searched as one stretch; a match that straddles two stretches is
// found from the last bytes of the one and the first of the other.
class MatchScanner {
  public:
    MatchScanner(const TextFinder& finder, PieceNode* root, int64_t fromByte, int64_t stopByte);

    bool next(ByteMatch& match);

  private:
    bool nextFast(ByteMatch& match);
    bool nextElementWise(ByteMatch& match);
    bool fetchRun();
    bool matchAcrossSeam(ByteMatch& match);
    void keepTail();

    const TextFinder& finder_;
    PieceTree::Location at_;  // the first piece not yet read
    int64_t atByte_;          // where reading goes on
    int64_t stopByte_;

    const char* run_ = nullptr;
    size_t runSize_ = 0;
    int64_t runByte_ = 0;
    size_t scan_ = 0;
    bool runLive_ = false;
    std::string carry_;  // the last bytes before the current run that a match may start in
    int64_t carryByte_ = 0;
    std::string seam_;

    size_t matched_ = 0;               // element-wise: pattern elements matched so far
    std::vector<int64_t> startBytes_;  // element-wise: where the recent elements started
    size_t elementsSeen_ = 0;
};

}  // namespace pm::text
