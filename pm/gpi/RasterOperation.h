// A raster operation: each result bit is a function of the pattern, source and destination bits
// at its place, given as the eight-entry truth table the platform numbers its operations by
// (bit (P << 2 | S << 1 | D) of the code is the result).
#pragma once

#include <cstdint>

namespace pm::gpi {

class RasterOperation {
  public:
    explicit RasterOperation(std::uint8_t code) : code_(code) {}

    std::uint8_t code() const { return code_; }
    // Whether the result depends on the pattern at all, so that it need not be worked out.
    bool usesPattern() const { return ((code_ >> 4) ^ code_) & 0x0F; }

    std::uint32_t apply(std::uint32_t pattern, std::uint32_t source,
                        std::uint32_t destination) const {
        std::uint32_t result = 0;
        for (unsigned index = 0; index < 8; ++index) {
            if (!(code_ & (1u << index))) continue;
            const std::uint32_t p = index & 4 ? pattern : ~pattern;
            const std::uint32_t s = index & 2 ? source : ~source;
            const std::uint32_t d = index & 1 ? destination : ~destination;
            result |= p & s & d;
        }
        return result;
    }

  private:
    std::uint8_t code_;
};

}  // namespace pm::gpi
