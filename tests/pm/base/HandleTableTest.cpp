/*
 * Checks how HandleTable issues, finds and withdraws handles that carry a kind, a slot and a
 * generation. add() stores an object and returns its handle, find() looks it up, and take()
 * removes it so that the slot can serve again under the next generation. Each test makes its own
 * tables, so slots are handed out from 0 and exact slot numbers can be expected.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pm/base/HandleTable.h"
#include "pm/pmgpi.h"
#include "pm/pmwin.h"

using pm::base::HandleKind;
using pm::base::HandleLayout;
using pm::base::HandleTable;

TEST(HandleTable, HandlesCarryTheirKindAndNameOnlyTheirObject) {
    HandleTable<std::string> windows(HandleKind::Window);
    HandleTable<std::string> bitmaps(HandleKind::Bitmap);
    const LHANDLE window = windows.add("window");
    const LHANDLE bitmap = bitmaps.add("bitmap");

    EXPECT_EQ(HandleLayout::kindOf(window), HandleKind::Window);
    EXPECT_EQ(HandleLayout::kindOf(bitmap), HandleKind::Bitmap);
    ASSERT_NE(windows.find(window), nullptr);
    EXPECT_EQ(*windows.find(window), "window");
    // Both sit in slot 0 of their first generation, yet neither table answers the other's handle.
    EXPECT_EQ(HandleLayout::slotOf(window), HandleLayout::slotOf(bitmap));
    EXPECT_EQ(windows.find(bitmap), nullptr);
    EXPECT_EQ(bitmaps.find(window), nullptr);
    EXPECT_FALSE(bitmaps.take(window).has_value());

    // The platform's fixed values are never handles of any table.
    for (LHANDLE fixed : {LHANDLE(0), HWND_DESKTOP, HWND_OBJECT, HWND_TOP, HWND_BOTTOM,
                          HWND_THREADCAPTURE, LHANDLE(0xFFFF0001), HBM_ERROR}) {
        EXPECT_NE(fixed, window);
        EXPECT_NE(fixed, bitmap);
        EXPECT_EQ(windows.find(fixed), nullptr) << std::hex << fixed;
    }
}

TEST(HandleTable, ATakenHandleIsDeadAndItsSlotComesBackUnderANewGeneration) {
    HandleTable<int> table(HandleKind::Pointer);
    const LHANDLE first = table.add(1);
    const LHANDLE other = table.add(2);

    // take() returns an optional, so this one comparison checks both that something was there and
    // that it was the 1 stored first.
    ASSERT_EQ(table.take(first), 1);
    EXPECT_EQ(table.find(first), nullptr);
    EXPECT_FALSE(table.take(first).has_value());

    const LHANDLE reused = table.add(3);
    EXPECT_EQ(HandleLayout::slotOf(reused), HandleLayout::slotOf(first));
    // The slot is the same but the generation is one higher, so the old handle differs from the
    // new one and cannot reach the 3 now stored there.
    EXPECT_EQ(HandleLayout::generationOf(reused), HandleLayout::generationOf(first) + 1);
    EXPECT_EQ(table.find(first), nullptr);
    EXPECT_EQ(*table.find(reused), 3);
    EXPECT_EQ(*table.find(other), 2);

    std::set<LHANDLE> visited;
    table.forEach([&](LHANDLE handle, int&) { visited.insert(handle); });
    EXPECT_EQ(visited, (std::set<LHANDLE>{reused, other}));
}

TEST(HandleTable, ASlotWhoseGenerationsAreUsedUpIsRetiredNotWrapped) {
    HandleTable<int> table(HandleKind::PresentationSpace);
    std::set<LHANDLE> issued;
    LHANDLE first = 0;
    for (ULONG i = 0; i < HandleLayout::kGenerations; ++i) {
        const LHANDLE handle = table.add(int(i));
        ASSERT_EQ(HandleLayout::slotOf(handle), 0u);
        if (i == 0) first = handle;
        issued.insert(handle);
        // Taking the handle before the next add() is what brings the loop back to slot 0 each
        // time; otherwise the second round would get another slot.
        table.take(handle);
    }
    EXPECT_EQ(issued.size(), HandleLayout::kGenerations)
        << "every generation of the slot was a new handle";

    // Slot 0 has used its last generation, so slot 1 is next. Wrapping would issue the first
    // handle again, and a stale copy of it would find the -1.
    const LHANDLE next = table.add(-1);
    EXPECT_EQ(HandleLayout::slotOf(next), 1u);
    EXPECT_FALSE(issued.contains(next));
    EXPECT_EQ(table.find(first), nullptr);
}

TEST(HandleTable, AFullTableRefusesUntilASlotIsFreed) {
    HandleTable<char> table(HandleKind::AccelTable);
    LHANDLE last = 0;
    for (ULONG i = 0; i < HandleLayout::kSlots; ++i) {
        last = table.add('x');
        ASSERT_NE(last, 0u);
    }
    // A refusal is reported as 0, which is never a valid handle.
    EXPECT_EQ(table.add('y'), 0u);
    table.take(last);
    const LHANDLE again = table.add('z');
    EXPECT_NE(again, 0u);
    // Only one slot is free, so the new handle reuses it and can differ from the old one only by
    // its generation.
    EXPECT_NE(again, last);
    EXPECT_EQ(*table.find(again), 'z');
}
