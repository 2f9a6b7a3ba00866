/*
 * Finds the occurrences of a pattern in a byte range of a piece tree by one of two routes. The
 * fast route gathers pieces that touch in memory into a run, searches it whole, and carries its
 * last bytes over so that a match across two runs is found too. The element-wise route compares
 * one insertion point at a time and is taken when the pattern spans breaks. Both keep their place
 * between calls, so the tree must not change during a scan.
 */
#include "pm/text/MatchScanner.h"

#include <algorithm>

namespace pm::text {

MatchScanner::MatchScanner(const TextFinder& finder, PieceNode* root, int64_t fromByte,
                           int64_t stopByte)
    : finder_(finder), atByte_(fromByte), stopByte_(stopByte) {
    if (fromByte < stopByte) at_ = PieceTree::atByte(root, fromByte);
    if (finder.spansBreaks()) startBytes_.assign(finder.size(), 0);
}

bool MatchScanner::next(ByteMatch& match) {
    if (finder_.empty()) return false;
    return finder_.spansBreaks() ? nextElementWise(match) : nextFast(match);
}

bool MatchScanner::nextFast(ByteMatch& match) {
    const size_t length = finder_.size();
    for (;;) {
        if (!runLive_) {
            if (!fetchRun()) return false;
            runLive_ = true;
            // A match over the seam starts before the run, so it has to be reported before any
            // match inside the run.
            if (matchAcrossSeam(match)) return true;
        }
        size_t found = finder_.findIn(run_, runSize_, scan_);
        if (found != TextFinder::npos) {
            match.byte = runByte_ + static_cast<int64_t>(found);
            match.endByte = match.byte + static_cast<int64_t>(length);
            scan_ = found + length;
            // The carried bytes lie before this match, and keepTail() takes an empty carry as the
            // sign that bytes before scan_ are used up.
            carry_.clear();
            return true;
        }
        keepTail();
        runLive_ = false;
    }
}

bool MatchScanner::fetchRun() {
    if (!at_ || atByte_ >= stopByte_) return false;
    runByte_ = atByte_;
    const Piece& first = at_.piece();
    auto skip = static_cast<size_t>(atByte_ - at_.before.bytes);
    run_ = first.data + skip;
    runSize_ = first.bytes - skip;
    while (at_.advance() && at_.piece().data == run_ + runSize_ &&
           runByte_ + static_cast<int64_t>(runSize_) < stopByte_) {
        runSize_ += at_.piece().bytes;
    }
    runSize_ = static_cast<size_t>(
        std::min<int64_t>(static_cast<int64_t>(runSize_), stopByte_ - runByte_));
    atByte_ = runByte_ + static_cast<int64_t>(runSize_);
    scan_ = 0;
    return true;
}

bool MatchScanner::matchAcrossSeam(ByteMatch& match) {
    if (carry_.empty()) return false;
    seam_.assign(carry_);
    seam_.append(run_, std::min(runSize_, finder_.size() - 1));
    size_t found = finder_.findIn(seam_.data(), seam_.size(), 0);
    // A hit at or behind the carry's end lies wholly in the run and is left to the normal scan.
    if (found == TextFinder::npos || found >= carry_.size()) return false;
    match.byte = carryByte_ + static_cast<int64_t>(found);
    match.endByte = match.byte + static_cast<int64_t>(finder_.size());
    // With a pattern of 4 bytes, 3 bytes carried from 97 and a run at 100, a hit at 1 gives the
    // match 98 to 102, and the scan resumes at 2.
    scan_ = static_cast<size_t>(match.endByte - runByte_);
    carry_.clear();
    return true;
}

// A match that starts in the last length - 1 bytes read may end in the next run.
void MatchScanner::keepTail() {
    const size_t keep = finder_.size() - 1;
    size_t from = carry_.empty() ? scan_ : 0;
    size_t tail = std::max(from, runSize_ > keep ? runSize_ - keep : 0);
    // With tail at 0 the whole run is short enough to keep and joins the older carry: for a
    // pattern of 5 bytes, 3 carried bytes and a run of 2 make 5, of which the first is dropped.
    if (carry_.empty() || tail > 0) {
        carry_.clear();
        carryByte_ = runByte_ + static_cast<int64_t>(tail);
    }
    carry_.append(run_ + tail, runSize_ - tail);
    if (carry_.size() > keep) {
        size_t drop = carry_.size() - keep;
        carry_.erase(0, drop);
        carryByte_ += static_cast<int64_t>(drop);
    }
}

bool MatchScanner::nextElementWise(ByteMatch& match) {
    const std::string& needle = finder_.needle();
    const size_t length = needle.size();
    const std::vector<size_t>& table = finder_.prefixTable();
    while (at_ && atByte_ < stopByte_) {
        const Piece& piece = at_.piece();
        const int64_t pieceByte = at_.before.bytes;
        auto at = static_cast<size_t>(atByte_ - pieceByte);
        auto end = static_cast<size_t>(std::min<int64_t>(piece.bytes, stopByte_ - pieceByte));
        while (at < end) {
            auto element = static_cast<unsigned char>(piece.data[at]);
            size_t width = 1;
            if (element == '\r' && at + 1 < piece.bytes && piece.data[at + 1] == '\n') {
                element = '\n';
                width = 2;
            }
            element = finder_.comparable(element);
            startBytes_[elementsSeen_++ % length] = pieceByte + static_cast<int64_t>(at);
            at += width;
            while (matched_ > 0 && static_cast<unsigned char>(needle[matched_]) != element)
                matched_ = table[matched_ - 1];
            if (static_cast<unsigned char>(needle[matched_]) == element) ++matched_;
            if (matched_ == length) {
                // The ring holds the last `length` starts: with 3 pattern elements and 8 seen, the
                // match began at element 5, in slot 2.
                match.byte = startBytes_[(elementsSeen_ - length) % length];
                match.endByte = pieceByte + static_cast<int64_t>(at);
                matched_ = 0;
                atByte_ = match.endByte;
                if (at == piece.bytes) at_.advance();
                return true;
            }
        }
        atByte_ = pieceByte + static_cast<int64_t>(end);
        if (end == piece.bytes) at_.advance();
    }
    return false;
}

}  // namespace pm::text
