#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pm/text/ByteArena.h"

namespace pm::text {
namespace {

struct Handed {
    char* room;
    size_t size;
    char fill;
};

// Memory is touched ahead of use in large blocks; what was handed out and written before must
// come through every later allocation unchanged, across windows, blocks and sizes larger than
// a window.
TEST(ByteArenaTest, BytesWrittenStayAsTheArenaGrowsThroughLargeBlocks) {
    ByteArena arena;
    std::vector<Handed> handed;
    const size_t sizes[] = {16384, 1, 5 << 20, 16384, 3, 9 << 20, 16384};
    char fill = 'a';
    for (int round = 0; round < 40; ++round) {
        for (size_t size : sizes) {
            char* room = arena.allocate(size);
            ASSERT_NE(room, nullptr);
            std::memset(room, fill, size);
            handed.push_back({room, size, fill});
            fill = fill == 'z' ? 'a' : char(fill + 1);
        }
    }
    for (const Handed& h : handed) {
        ASSERT_EQ(h.room[0], h.fill);
        ASSERT_EQ(h.room[h.size / 2], h.fill);
        ASSERT_EQ(h.room[h.size - 1], h.fill);
    }
}

TEST(ByteArenaTest, ContinuesRightBehindTheLastAllocationOnlyThere) {
    ByteArena arena;
    char* first = arena.allocate(100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(arena.allocateAt(first + 100, 50), first + 100);
    EXPECT_EQ(arena.allocateAt(first + 100, 50), nullptr) << "no longer where the last one ended";
}

}  // namespace
}  // namespace pm::text
