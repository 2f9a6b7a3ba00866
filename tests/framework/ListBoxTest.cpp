// List box objects: both record layouts moved to and from the list, and the list operations
// passing the platform's answers on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ListBox.h"
#include "tests/framework/ControlsFixture.h"

namespace quorvane::testing {
namespace {

constexpr ULONG listsDialogId = 770;
constexpr USHORT singleId = 10;
constexpr USHORT multipleId = 11;

// The identifiers given to the two items must match those passed to the ListBox objects in
// openLists. Only the second list has LS_MULTIPLESEL, which decides which of the two record
// layouts fits it.
void registerListsDialog() {
    constexpr ULONG stop = WS_VISIBLE | WS_TABSTOP;
    pm::DialogTemplate dialog;
    dialog.title = "Lists";
    dialog.style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS;
    dialog.frameFlags = FCF_TITLEBAR | FCF_DLGBORDER;
    dialog.cx = 160, dialog.cy = 100;
    dialog.items = {
        {WC_LISTBOX, "", stop, 5, 10, 70, 80, singleId},
        {WC_LISTBOX, "", stop | LS_MULTIPLESEL, 85, 10, 70, 80, multipleId},
    };
    addTemplate(listsDialogId, dialog);
}

#pragma pack(push, 1)
// Packed to single bytes, so its pointers may lie at odd addresses and should be copied out before
// they are bound to a reference. The parts stand in the same order as the template's items.
struct ListsRecord {
    ListBoxData single;
    MultipleListBoxData multiple;
};
#pragma pack(pop)

std::vector<std::string> textsOf(const StringList& list) {
    std::vector<std::string> texts;
    for (LONG index = 0; index < list.count(); ++index) texts.emplace_back(list.at(index));
    return texts;
}

// Element 0 is the count and is kept in the result: an array holding 2, 0, 1 comes back as those
// three entries. Null means no selection and gives an empty vector.
std::vector<USHORT> entriesOf(const USHORT* selection) {
    if (selection == nullptr) return {};
    return std::vector<USHORT>(selection, selection + selection[0] + 1);
}

void fill(StringList& list, std::initializer_list<PCSZ> texts) {
    for (PCSZ text : texts) list.add(text);
}

class ListBoxTest : public ControlsTest {
  protected:
    static void SetUpTestSuite() { registerListsDialog(); }

    void SetUp() override {
        ControlsTest::SetUp();
        // The record points at these lists, so they must be filled before openLists for the
        // controls to receive the texts.
        fill(singleTexts, {"Tile", "Cascade", "Arrange icons"});
        fill(multipleTexts, {"one", "two", "three", "four"});
    }
    void TearDown() override {
        // The array stored by the last transfer belongs to the record's holder and is released
        // here; null is harmless. A test that lends the record an array of its own must take it
        // out again first.
        delete[] record.multiple.selection;
        ControlsTest::TearDown();
    }

    // The dialog with both lists, set from the record.
    HWND openLists() {
        dialog = new RecordDialog(app->main(), listsDialogId, &record);
        single = new ListBox(dialog, singleId);
        multiple = new ListBox(dialog, multipleId);
        EXPECT_EQ(open(dialog), dialog);
        return dialog->handle();
    }

    // The buffer cuts a text after 31 characters, which is more than these tests use.
    std::vector<std::string> itemsOf(ListBox& list) {
        std::vector<std::string> items;
        for (SHORT index = 0; index < list.itemCount(); ++index) {
            char text[32];
            list.itemText(text, index, sizeof text);
            items.emplace_back(text);
        }
        return items;
    }
    // Follows the selected items from the first one until LIT_NONE, so the order is that of the
    // list and not the order of selecting. In a single selection list it ends after one step.
    std::vector<SHORT> selectionOf(ListBox& list) {
        std::vector<SHORT> selected;
        for (SHORT index = list.selectedIndex(); index != LIT_NONE;
             index = list.nextSelected(index)) {
            selected.push_back(index);
        }
        return selected;
    }

    StringList singleTexts;
    StringList multipleTexts;
    // The single list starts with index 1, "Cascade", selected; the multiple one starts without a
    // selection array.
    ListsRecord record{{&singleTexts, 1}, {&multipleTexts, nullptr}};
    RecordDialog* dialog = nullptr;
    ListBox* single = nullptr;
    ListBox* multiple = nullptr;
};

TEST_F(ListBoxTest, SingleSelectionListTakesTheTextsInOrderAndGivesThemBackWithTheIndex) {
    openLists();
    EXPECT_EQ(itemsOf(*single), (std::vector<std::string>{"Tile", "Cascade", "Arrange icons"}));
    EXPECT_EQ(single->selectedIndex(), 1);

    single->addString("Close all");
    // The added text follows the three existing ones, so its index is 3.
    single->selectIndex(3);
    dialog->transferData(transferFromControls);
    EXPECT_EQ(textsOf(singleTexts),
              (std::vector<std::string>{"Tile", "Cascade", "Arrange icons", "Close all"}))
        << "the record's texts are replaced, not added to";
    EXPECT_EQ(record.single.selected, 3);

    // An emptied list must also reset the stored index, or the record would keep pointing at the
    // removed item 3.
    single->clearList();
    dialog->transferData(transferFromControls);
    EXPECT_EQ(singleTexts.count(), 0);
    EXPECT_EQ(record.single.selected, LIT_NONE);
}

TEST_F(ListBoxTest, MultipleSelectionListTakesAndGivesACountedSelectionOrNone) {
    // A count of 2 followed by the indexes 3 and 0, deliberately unsorted; the list reports them
    // as 0 and 3.
    USHORT given[] = {2, 3, 0};
    record.multiple.selection = given;
    openLists();
    // The array is on the stack, while the next transfer from the controls and TearDown both
    // release whatever the record holds.
    record.multiple.selection = nullptr;
    EXPECT_EQ(itemsOf(*multiple), (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(selectionOf(*multiple), (std::vector<SHORT>{0, 3}));

    // In this list selecting adds to the selection: 0 and 3 become 0, 1 and 3, stored behind the
    // count 3.
    multiple->selectIndex(1);
    dialog->transferData(transferFromControls);
    EXPECT_EQ(entriesOf(record.multiple.selection), (std::vector<USHORT>{3, 0, 1, 3}));

    // The array read before is released as the new one is stored.
    WinSendMsg(multiple->handle(), LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(FALSE));
    dialog->transferData(transferFromControls);
    EXPECT_EQ(entriesOf(record.multiple.selection), (std::vector<USHORT>{2, 0, 1}));

    // LIT_NONE as the index clears the whole selection.
    multiple->selectIndex(LIT_NONE);
    dialog->transferData(transferFromControls);
    // Copied: a reference to the packed field would be misaligned.
    const USHORT* stored = record.multiple.selection;
    EXPECT_EQ(stored, nullptr) << "nothing selected stores no array";
    EXPECT_EQ(textsOf(multipleTexts), (std::vector<std::string>{"one", "two", "three", "four"}));

    // Written back, a list without a selection array keeps nothing selected.
    multiple->selectIndex(2);
    // The record still holds null, so the item selected by hand just before must be deselected.
    dialog->transferData(transferToControls);
    EXPECT_TRUE(selectionOf(*multiple).empty());
}

TEST_F(ListBoxTest, OperationsPassThePlatformsAnswersOn) {
    openLists();
    EXPECT_EQ(single->addString("Close all"), 3) << "the new item's index";
    char text[8];
    // The maximum of 4 includes the terminator, leaving room for "Arr".
    EXPECT_EQ(single->itemText(text, 2, 4), 3) << "cut to the maximum less one";
    EXPECT_STREQ(text, "Arr");
    EXPECT_EQ(single->itemTextLength(2), 13);
    // An index past the end gives an error value and not 0, which would look like an empty text.
    EXPECT_EQ(single->itemTextLength(9), LIT_ERROR);
    EXPECT_FALSE(single->selectIndex(9));
    EXPECT_EQ(single->nextSelected(1), LIT_NONE);
    EXPECT_TRUE(single->clearList());
    EXPECT_EQ(single->itemCount(), 0);
    EXPECT_EQ(single->selectedIndex(), LIT_NONE);
}

}  // namespace
}  // namespace quorvane::testing
