// Random formats and values against the formatter, bounded by a count and a few seconds. Every
// buffer lives on the heap at its exact size, so the address sanitizer sees any read past a
// format or a text and any write past the destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/FormatText.h"

namespace {

constexpr int maximumIterations = 200000;
constexpr auto timeBudget = std::chrono::seconds(3);
constexpr std::size_t roomyCapacity = 4096;

// Pieces weighted towards the syntax, so that most formats reach deep into a directive.
const std::vector<std::string> formatPieces = {
    "%", "%",  "%",   "-",          "#",          "0",           "0x",   "0X",   "x",  ".", "$",
    "+", " ",  "1",   "5",          "9",          "0",           "s",    "S",    "d",  "D", "q",
    "|", "%%", "#0x", "2147483647", "2147483648", "99999999999", "\x81", "\xff", "ab",
};

const std::vector<LONG> interestingNumbers = {
    0, 1, -1, 5, 42, -42, 0x123, 0x7FFFFFFF, INT32_MIN, -1234567890, 1000000000};

// A zero-terminated copy that owns exactly its own bytes.
std::unique_ptr<char[]> exactCopy(const std::string& text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

class RandomCase {
  public:
    explicit RandomCase(std::mt19937& random) {
        std::string text;
        int pieces = pick(random, 0, 16);
        for (int i = 0; i < pieces; ++i)
            text += formatPieces[pick(random, 0, int(formatPieces.size()) - 1)];
        formatText_ = text;
        format_ = exactCopy(text);
        int count = pick(random, 0, 6);
        for (int i = 0; i < count; ++i) addArgument(random);
        capacity_ = static_cast<std::size_t>(pick(random, 0, 48));
    }

    PCSZ format() const { return format_.get(); }
    const std::vector<FormatArg>& arguments() const { return arguments_; }
    std::size_t capacity() const { return capacity_; }

    std::string describe() const {
        std::string description = "format \"";
        for (unsigned char c : formatText_) {
            description +=
                c >= 0x20 && c < 0x7f ? std::string(1, char(c)) : "\\x" + std::to_string(c);
        }
        return description + "\" capacity " + std::to_string(capacity_) + " values " +
               std::to_string(arguments_.size());
    }

  private:
    static int pick(std::mt19937& random, int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    }

    void addArgument(std::mt19937& random) {
        switch (pick(random, 0, 3)) {
            case 0:
                arguments_.emplace_back(nullptr);
                break;
            case 1: {
                std::string text;
                int length = pick(random, 0, 40);
                for (int i = 0; i < length; ++i) text += static_cast<char>(pick(random, 1, 255));
                texts_.push_back(exactCopy(text));
                arguments_.emplace_back(static_cast<PCSZ>(texts_.back().get()));
                break;
            }
            case 2:
                arguments_.emplace_back(
                    interestingNumbers[pick(random, 0, int(interestingNumbers.size()) - 1)]);
                break;
            default:
                arguments_.emplace_back(static_cast<LONG>(random()));
                break;
        }
    }

    std::string formatText_;
    std::unique_ptr<char[]> format_;
    std::vector<std::unique_ptr<char[]>> texts_;
    std::vector<FormatArg> arguments_;
    std::size_t capacity_ = 0;
};

TEST(FormatTextFuzz, RandomFormatsStayInsideTheirBuffers) {
    std::mt19937 random(20261216);
    auto deadline = std::chrono::steady_clock::now() + timeBudget;
    auto roomy = std::make_unique<char[]>(roomyCapacity);
    int iterations = 0;
    int cut = 0;
    int whole = 0;
    for (; iterations < maximumIterations && std::chrono::steady_clock::now() < deadline;
         ++iterations) {
        RandomCase sample(random);
        LONG fullLength = formatText(std::span<char>(roomy.get(), roomyCapacity), sample.format(),
                                     sample.arguments());
        ASSERT_LT(static_cast<std::size_t>(fullLength), roomyCapacity) << sample.describe();
        ASSERT_EQ(std::strlen(roomy.get()), static_cast<std::size_t>(fullLength))
            << sample.describe();

        auto destination = std::make_unique<char[]>(sample.capacity());
        LONG length = formatText(std::span<char>(destination.get(), sample.capacity()),
                                 sample.format(), sample.arguments());
        if (sample.capacity() == 0) {
            ASSERT_EQ(length, 0) << sample.describe();
            continue;
        }
        // A short buffer holds the start of the text the roomy one got, and nothing else.
        std::size_t expected = std::min<std::size_t>(fullLength, sample.capacity() - 1);
        ASSERT_EQ(static_cast<std::size_t>(length), expected) << sample.describe();
        ASSERT_EQ(destination[length], '\0') << sample.describe();
        ASSERT_EQ(std::strlen(destination.get()), expected) << sample.describe();
        ASSERT_EQ(std::memcmp(destination.get(), roomy.get(), expected), 0) << sample.describe();
        (expected < static_cast<std::size_t>(fullLength) ? cut : whole) += 1;
    }
    // The generator must reach both a cut text and a whole one, or it proves nothing.
    EXPECT_GT(cut, 0);
    EXPECT_GT(whole, 0);
    RecordProperty("iterations", iterations);
}

}  // namespace
