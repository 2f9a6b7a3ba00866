// The framework's ordered lists of objects and of texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ObjectList.h"
#include "framework/StringList.h"

namespace {

// Each destruction is written to the vector the item was given, so a test can read the order in
// which a list destroyed its items. With a null pointer the destruction leaves no trace.
struct Item {
    explicit Item(int value, std::vector<int>* destroyed = nullptr)
        : value(value), destroyed(destroyed) {}
    ~Item() {
        if (destroyed != nullptr) destroyed->push_back(value);
    }
    int value;
    std::vector<int>* destroyed;
};

std::vector<int> valuesOf(const ObjectList<Item>& list) {
    std::vector<int> values;
    list.forEach([&](Item* item) { values.push_back(item->value); });
    return values;
}

TEST(ObjectListTest, GrowsByItsStepWhenAnInsertionFindsItFull) {
    ObjectList<Item> list(4, 4);
    std::vector<Item> items;
    items.reserve(9);
    for (int i = 0; i < 9; ++i) items.emplace_back(i);
    EXPECT_EQ(list.capacity(), 4);
    // Four items fill the first capacity of 4, and the fifth makes it 4 + 4 = 8. The ninth finds 8
    // full and makes it 12.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(list.append(&items[i]));
    EXPECT_EQ(list.capacity(), 8);
    for (int i = 5; i < 9; ++i) ASSERT_TRUE(list.append(&items[i]));
    EXPECT_EQ(list.capacity(), 12);
    EXPECT_EQ(list.count(), 9);
    // The list's destructor destroys the items it still holds, and these belong to the vector, so
    // the list must be emptied before it goes out of scope.
    list.removeAll();
    EXPECT_EQ(list.count(), 0);
}

TEST(ObjectListTest, InsertMovesLaterItemsUpAndRemoveClosesTheGap) {
    Item a(1), b(2), c(3), d(4);
    ObjectList<Item> list;
    list.append(&a);
    list.append(&c);
    EXPECT_TRUE(list.insert(1, &b));
    EXPECT_TRUE(list.insert(0, &d));
    EXPECT_FALSE(list.insert(9, &d)) << "beyond the end";
    // The list goes from 1, 3 to 1, 2, 3 and then to 4, 1, 2, 3. The refused insertion at 9
    // changes nothing.
    EXPECT_EQ(valuesOf(list), (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(list.indexOf(&b), 2);
    EXPECT_EQ(list.at(3), &c);
    EXPECT_TRUE(list.remove(&d));
    // With d gone the list is 1, 2, 3, so index 1 is b.
    EXPECT_TRUE(list.removeAt(1));
    EXPECT_FALSE(list.remove(&d));
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.indexOf(&d), -1);
    list.removeAll();
}

TEST(ObjectListTest, IndexOfFindsTheItemItselfNotAnEqualOne) {
    Item first(5), second(5);
    ObjectList<Item> list;
    list.append(&first);
    EXPECT_EQ(list.indexOf(&second), -1);
    list.removeAll();
}

TEST(ObjectListTest, DestroyAllDestroysInIndexOrderAndSoDoesTheListItself) {
    std::vector<int> destroyed;
    {
        // Room for two makes the third append grow the list, so the order is checked across a
        // growth too.
        ObjectList<Item> list(2, 2);
        for (int i = 1; i <= 3; ++i) list.append(new Item(i, &destroyed));
        list.destroyAll();
        EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(list.count(), 0);
        // The list can be used again after destroyAll, and this last item is left for its
        // destructor at the end of the block.
        list.append(new Item(7, &destroyed));
    }
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3, 7}));
}

TEST(ObjectListTest, FirstThatAnswersTheFirstMatchInIndexOrderOrNone) {
    Item a(1), b(2), c(4);
    ObjectList<Item> list;
    EXPECT_EQ(list.firstThat([](Item*) { return true; }), nullptr);
    for (Item* item : {&a, &b, &c}) list.append(item);
    // Both 2 and 4 are even, and b has the lower index.
    EXPECT_EQ(list.firstThat([](Item* item) { return item->value % 2 == 0; }), &b);
    EXPECT_EQ(list.firstThat([](Item* item) { return item->value > 9; }), nullptr);
    list.removeAll();
}

TEST(StringListTest, KeepsCopiesInArrivalOrderOrSorted) {
    StringList unsorted;
    StringList sorted(10, 10, true);
    std::string name = "PDF";
    for (PCSZ text : {"Laser", "Ink", "Laser"}) {
        unsorted.add(text);
        sorted.add(text);
    }
    unsorted.add(name.c_str());
    // Had the list kept the pointer and not a copy, the entry read below would no longer be "PDF".
    name = "changed";
    EXPECT_STREQ(unsorted.at(3), "PDF");
    EXPECT_STREQ(unsorted.at(0), "Laser");
    EXPECT_STREQ(sorted.at(0), "Ink");
    // Equal texts are both kept: the sorted order is Ink, Laser, Laser.
    EXPECT_STREQ(sorted.at(2), "Laser");
    EXPECT_EQ(unsorted.indexOf("Ink"), 1);
    EXPECT_EQ(unsorted.indexOf("none"), -1);
    EXPECT_TRUE(unsorted.removeAt(0));
    EXPECT_STREQ(unsorted.at(0), "Ink");
    EXPECT_EQ(unsorted.count(), 3);
}

// Heap texts keep an empty text as none; the list still reads it as "", and sorts it first.
TEST(StringListTest, ReadsAnEmptyOrNullTextAsEmpty) {
    StringList sorted(10, 10, true);
    for (PCSZ text : {"Laser", "", static_cast<PCSZ>(nullptr)}) EXPECT_GE(sorted.add(text), 0);
    EXPECT_STREQ(sorted.at(0), "");
    EXPECT_STREQ(sorted.at(1), "");
    EXPECT_STREQ(sorted.at(2), "Laser");
    EXPECT_EQ(sorted.indexOf(""), 0);
    EXPECT_EQ(sorted.at(3), nullptr);
}

}  // namespace
