// The edit window: its editor client, the search commands, Search again and the report of a
// search that found nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/EditWindowFixture.h"

namespace quorvane::testing {
namespace {

using pm::testing::MessageSpy;

TEST_F(EditWindowTest, TheEditorIsTheFocusedClientWithBothScrollBars) {
    ASSERT_NE(window().editor(), nullptr);
    EXPECT_EQ(window().editor(), window().getClient());
    EXPECT_EQ(WinWindowFromID(window().handle(), FID_CLIENT), editorHandle());
    ULONG style = WinQueryWindowULong(editorHandle(), QWL_STYLE);
    // The mask is compared with itself rather than with zero, so a window with just one of the two
    // scroll bars fails.
    EXPECT_EQ(style & (MLS_HSCROLL | MLS_VSCROLL), MLS_HSCROLL | MLS_VSCROLL);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), editorHandle());
    EXPECT_EQ(window().attributes().id, EditWindow::frameResourceId);
}

TEST_F(EditWindowTest, AWindowStartsWithAnEmptySearchThatSelectsItsMatch) {
    const MLE_SEARCHDATA& search = window().searchData();
    EXPECT_STREQ(search.pchFind, "");
    EXPECT_STREQ(search.pchReplace, "");
    EXPECT_EQ(search.cchFind, 0);
    EXPECT_EQ(search.cchReplace, 0);
    EXPECT_EQ(search.iptStart, 0);
    EXPECT_EQ(search.iptStop, -1);
    EXPECT_EQ(search.cchFound, 0);
    // Equality, not a mask test: it also proves that neither case sensitivity nor change-all is
    // switched on at the start.
    EXPECT_EQ(window().searchOptions(), MLFSEARCH_SELECTMATCH);
    EXPECT_FALSE(window().canSearchAgain());
}

// The other edit commands still reach the editor, which answers them itself. Clear empties the
// whole text, Delete only the selection.
TEST_F(EditWindowTest, EditCommandsAreTheEditorsOwn) {
    // Sets the text afresh for each step, so that only the clipboard carries over from one to the
    // next. In "some text" the word runs from 5 to 9, the end being one past its last character.
    auto selectWord = [this] {
        setText("some text");
        editor().setSelection(5, 9);
    };
    selectWord();
    command(command::copy);
    EXPECT_EQ(text(), "some text");
    // Moving the cursor drops the selection; otherwise the paste would replace the selected word
    // instead of inserting at 0.
    placeCursor(0);
    command(command::paste);
    EXPECT_EQ(text(), "textsome text") << "copied";

    selectWord();
    command(command::cut);
    EXPECT_EQ(text(), "some ");
    placeCursor(0);
    command(command::paste);
    EXPECT_EQ(text(), "textsome ") << "cut";

    selectWord();
    command(command::deleteSelection);
    EXPECT_EQ(text(), "some ");
    command(command::undo);
    EXPECT_EQ(text(), "some text") << "the deletion undone";

    selectWord();
    command(command::clear);
    EXPECT_EQ(text(), "");

    setText("some text");
    command(command::selectAll);
    EXPECT_EQ(selection(), std::make_pair(IPT(0), IPT(9)));
}

// One search and its expected outcome. A negative first marks a search without a match and chooses
// which branch of the test runs.
struct FindCase {
    const char* name;
    const char* text;
    IPT cursor;
    // The braces in the cases below fill this in order: find text, case-sensitive, from the
    // cursor; the replace tests go on with the replacement and change-all. What is left out stays
    // off, so {"cat"} searches in any case from the beginning.
    SearchRequest request;
    // The selected match; none for a search that finds nothing.
    IPT first;
    // One past the match's last character: "cat" at 0 gives 0 and 3.
    IPT last;
};

class FindTest : public EditWindowTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTest, SelectsTheMatchOrReportsIt) {
    const FindCase& c = GetParam();
    setText(c.text);
    placeCursor(c.cursor);
    // The second argument is true in just the cases that expect no match and so a message box.
    find(c.request, c.first < 0);
    if (c.first < 0) {
        ASSERT_EQ(driver->messageBoxes().size(), 1u);
        EXPECT_FALSE(window().canSearchAgain());
        EXPECT_EQ(selection(), std::make_pair(c.cursor, c.cursor)) << "the cursor stays";
        // Without a match first and last are both -1, which the checks below cannot compare with a
        // selection.
        return;
    }
    EXPECT_TRUE(driver->messageBoxes().empty());
    EXPECT_EQ(selection(), std::make_pair(c.first, c.last));
    // The state keeps where the match starts and, in cchFound, its length, not the place behind
    // it. Search again needs both: a match of 3 at 8 makes it go on at 11.
    EXPECT_EQ(window().searchData().iptStart, c.first);
    EXPECT_EQ(window().searchData().cchFound, c.last - c.first);
    EXPECT_TRUE(window().canSearchAgain());
    EXPECT_EQ(text(), c.text) << "a find changes nothing";
}

// "cat Cat cat": matches at 0, 4 and 8; the cursor at 5 is past the first and inside the second.
INSTANTIATE_TEST_SUITE_P(
    EditWindow, FindTest,
    ::testing::Values(
        FindCase{"FromBeginningIgnoresTheCursor", "cat Cat cat", 5, {"cat"}, 0, 3},
        FindCase{"FromCursorFindsTheNextMatch", "cat Cat cat", 5, {"cat", false, true}, 8, 11},
        FindCase{"FromCursorAtAMatchFindsIt", "cat Cat cat", 4, {"cat", false, true}, 4, 7},
        FindCase{"AnyCaseMatchesOtherCase", "the Cat", 0, {"cAT"}, 4, 7},
        FindCase{"CaseSensitiveSkipsOtherCase", "Cat cat", 0, {"cat", true}, 4, 7},
        FindCase{"CaseSensitiveFindsNoOtherCase", "the Cat", 0, {"cat", true}, -1, -1},
        FindCase{"FromCursorFindsNothingBehindIt", "cat dog", 3, {"cat", false, true}, -1, -1},
        FindCase{"AnEmptyTextFindsNothing", "cat", 0, {""}, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditWindowTest, FindingFromTheBeginningTwiceFindsTheFirstMatchAndSearchAgainTheNext) {
    setText("one two one two one");
    find({"one"});
    // The same request again must not go on from the match already selected: its origin is the
    // beginning, so it selects 0 to 3 once more.
    find({"one"});
    EXPECT_EQ(selection(), std::make_pair(IPT(0), IPT(3)));
    // The text has "one" at 0, 8 and 16. From 0 + 3 = 3 the next match is at 8, and from 8 + 3 =
    // 11 it is at 16.
    command(command::searchAgain);
    EXPECT_EQ(selection(), std::make_pair(IPT(8), IPT(11)));
    command(command::searchAgain);
    EXPECT_EQ(selection(), std::make_pair(IPT(16), IPT(19)));
    // The match at 16 to 19 ends the text, yet Search again is still offered: it is withdrawn only
    // after a search has failed.
    EXPECT_TRUE(window().canSearchAgain());
    EXPECT_TRUE(driver->messageBoxes().empty());
}

// A match of 3 at 10 lets Search again start at 13: not at 11, where the text matches again
// overlapping the last match, nor at the cursor.
TEST_F(EditWindowTest, SearchAgainStartsJustBehindTheLastMatch) {
    setText("0123456789aaaaaaa");
    find({"aaa"});
    ASSERT_EQ(selection(), std::make_pair(IPT(10), IPT(13)));
    // From the cursor at 0 the search would find 10 again, and from 11 it would select 11 to 14,
    // so a result of 13 to 16 rules out both.
    placeCursor(0);
    command(command::searchAgain);
    EXPECT_EQ(selection(), std::make_pair(IPT(13), IPT(16)));
}

// One way for Search again to fail: the searches that lead up to it, the text of the box, and
// whether the editor receives MLM_SEARCH.
struct NotFoundCase {
    const char* name;
    const char* text;
    // Searches from the Find dialog before Search again; none: Search again in a fresh window.
    std::vector<std::string> finds;
    std::string message;
    // Whether Search again asks the editor at all.
    bool asksEditor;
};

class NotFoundTest : public EditWindowTest, public ::testing::WithParamInterface<NotFoundCase> {};

TEST_P(NotFoundTest, SearchAgainReportsItInABoxAndIsNoLongerOffered) {
    const NotFoundCase& c = GetParam();
    setText(c.text);
    for (const std::string& findText : c.finds) {
        // This works out the expected outcome with a case-sensitive comparison, while the find
        // itself ignores case. The two agree as long as the cases differ in more than case.
        const bool inText = std::string(c.text).find(findText) != std::string::npos;
        find({findText}, !inText);
    }
    // A find that failed above has already left a box, as with "q", so the count is taken relative
    // to this.
    const size_t boxesBefore = driver->messageBoxes().size();
    MessageSpy spy;
    // Watching starts after the preparing finds, so their own searches are not counted.
    spy.watch(editorHandle());
    spy.watchMessage(MLM_SEARCH);
    // The answer is planned before the command because the box is modal: the command does not
    // return until it is closed.
    answerMessageBox();
    command(command::searchAgain);

    // In "abc xyz" the match at 4 with length 3 puts the next start at 7, the length of the text,
    // and the editor is not asked. In "xyz abc" the start is 3, with text still to search.
    EXPECT_EQ(spy.count(editorHandle(), MLM_SEARCH), c.asksEditor ? 1u : 0u);
    ASSERT_EQ(driver->messageBoxes().size(), boxesBefore + 1);
    const auto& box = driver->messageBoxes().back();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "Search Error");
    EXPECT_EQ(box.owner, window().handle());
    EXPECT_EQ(box.style, ULONG(MB_OK | MB_MOVEABLE)) << "OK only, no icon";
    EXPECT_FALSE(window().canSearchAgain());
}

INSTANTIATE_TEST_SUITE_P(
    EditWindow, NotFoundTest,
    ::testing::Values(
        NotFoundCase{
            "AfterTheLastMatch", "xyz abc", {"xyz"}, "Search string 'xyz' not found.", true},
        NotFoundCase{"WhenTheLastMatchEndsTheText",
                     "abc xyz",
                     {"xyz"},
                     "Search string 'xyz' not found.",
                     false},
        NotFoundCase{"InAWindowThatNeverSearched", "abc", {}, "Search string '' not found.", true},
        NotFoundCase{
            "AfterAFindThatFoundNothing", "abc", {"q"}, "Search string 'q' not found.", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The same box as Search again's, from the dialog's own search; a later success offers Search
// again once more.
TEST_F(EditWindowTest, AFindThatFindsNothingReportsItAndALaterFindOffersSearchAgainAgain) {
    setText("the text");
    find({"the"});
    // Makes sure Search again was on offer, so that its refusal below comes from the failed find
    // and not from the initial state.
    ASSERT_TRUE(window().canSearchAgain());
    find({"xyz"}, true);
    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    EXPECT_EQ(driver->messageBoxes().front().text, "Search string 'xyz' not found.");
    EXPECT_EQ(driver->messageBoxes().front().caption, "Search Error");
    EXPECT_FALSE(window().canSearchAgain());
    find({"text"});
    EXPECT_TRUE(window().canSearchAgain());
}

// The full 100 characters take part: a text cut to 99 would find the first run below.
TEST_F(EditWindowTest, AFindTextOfTheFullLengthIsSearchedWholeAndReportedWhole) {
    const std::string run(99, 'x');
    const std::string findText = run + "y";
    setText((run + "z " + findText).c_str());
    find({findText});
    // The 99 characters of the run plus "z " put the find text at 101, and its 100 characters end
    // at 201.
    EXPECT_EQ(selection(), std::make_pair(IPT(101), IPT(201)));

    // The match ends the text, so Search again has nothing left to search and must report the find
    // text with all its 100 characters.
    answerMessageBox();
    command(command::searchAgain);
    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    EXPECT_EQ(driver->messageBoxes().front().text, "Search string '" + findText + "' not found.");
}

// Without "Change all" the platform's search only finds and selects.
TEST_F(EditWindowTest, ReplaceWithoutChangeAllSelectsTheMatchAndChangesNothing) {
    setText("a cat, a cat");
    replace({"cat", false, false, "dog"});
    EXPECT_EQ(text(), "a cat, a cat");
    EXPECT_EQ(selection(), std::make_pair(IPT(2), IPT(5)));
    EXPECT_TRUE(window().canSearchAgain());
}

TEST_F(EditWindowTest, ReplaceWithChangeAllChangesEveryMatchFromTheChosenOrigin) {
    setText("cat Cat cat");
    // The search ignores case, so "Cat" at 4 is replaced along with the other two.
    replace({"cat", false, false, "dog", true});
    EXPECT_EQ(text(), "dog dog dog");
    EXPECT_EQ(selection(), std::make_pair(IPT(8), IPT(11))) << "the last replacement";
    EXPECT_TRUE(window().canSearchAgain());

    setText("cat Cat cat");
    // Each condition rules out one match: the cursor at 1 is past the start of the first, and case
    // sensitivity skips "Cat" at 4. Only the one at 8 is left.
    placeCursor(1);
    replace({"cat", true, true, "dog", true});
    EXPECT_EQ(text(), "cat Cat dog") << "case-sensitive, from the cursor";
}

TEST_F(EditWindowTest, ReplaceWithChangeAllThatFindsNothingReportsIt) {
    setText("a dog");
    replace({"cat", false, false, "dog", true}, true);
    EXPECT_EQ(text(), "a dog");
    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    EXPECT_EQ(driver->messageBoxes().front().text, "Search string 'cat' not found.");
    EXPECT_FALSE(window().canSearchAgain());
}

// Search again repeats the change-all from behind the last replacement, on text typed since.
TEST_F(EditWindowTest, SearchAgainAfterChangeAllChangesAllAgainBehindTheLastReplacement) {
    setText("cat cat");
    replace({"cat", false, false, "dog", true});
    ASSERT_EQ(text(), "dog dog");
    // The last replacement lies at 4 to 7, so the next search starts at 7. Typing "cat " in front
    // does not move that position: the new word at 0 stays behind it and must survive.
    placeCursor(0);
    user->type("cat ");
    user->runUntilIdle();
    // 11 is the end of "cat dog dog". The two words added here start at 12 and 16, behind position
    // 7, and are the ones that change.
    placeCursor(11);
    user->type(" cat cat");
    user->runUntilIdle();
    ASSERT_EQ(text(), "cat dog dog cat cat");
    command(command::searchAgain);
    EXPECT_EQ(text(), "cat dog dog dog dog");
}

TEST_F(EditWindowTest, AReplacementOfTheFullLengthIsWrittenWhole) {
    // The replacement contains no "a", so what has been written cannot match the search again.
    const std::string replacement(100, 'r');
    setText("a b a");
    replace({"a", false, false, replacement, true});
    EXPECT_EQ(text(), replacement + " b " + replacement);
}

// The Find dialog clears "Change all": its search selects and replaces nothing, and so does
// Search again after it.
TEST_F(EditWindowTest, AFindAfterAChangeAllReplacesNothing) {
    setText("cat cat");
    replace({"cat", false, false, "dog", true});
    // The change-all left no "cat" behind, so the text is set again to give the find something it
    // could wrongly replace.
    setText("cat cat");
    find({"cat"});
    EXPECT_EQ(text(), "cat cat");
    EXPECT_EQ(selection(), std::make_pair(IPT(0), IPT(3)));
    command(command::searchAgain);
    EXPECT_EQ(text(), "cat cat");
    EXPECT_EQ(selection(), std::make_pair(IPT(4), IPT(7)));
    EXPECT_EQ(window().searchOptions() & MLFSEARCH_CHANGEALL, 0u);
}

TEST_F(EditWindowTest, ACancelledDialogNeitherSearchesNorChangesTheSearchState) {
    setText("cat dog cat");
    // Leaves a state unlike the initial one, with case sensitivity and both texts set, so that a
    // cancelled dialog that reset it would be noticed.
    replace({"cat", true, false, "bird"});
    // A copy, since searchData() returns a reference to the live state. It copies the pointers to
    // the texts but not their characters, which is why the texts are compared with literals below.
    const MLE_SEARCHDATA before = window().searchData();
    const ULONG optionsBefore = window().searchOptions();
    // Away from the match at 0 to 3, so that a search that ran after all would show in the
    // selection.
    placeCursor(9);

    MessageSpy spy;
    spy.watch(editorHandle());
    spy.watchMessage(MLM_SEARCH);
    for (USHORT dialogCommand : {command::find, command::replace}) {
        // Planned before each command, as the modal dialog would otherwise keep the command from
        // returning.
        cancelDialog();
        command(dialogCommand);
    }

    EXPECT_EQ(spy.count(editorHandle(), MLM_SEARCH), 0u);
    const MLE_SEARCHDATA& after = window().searchData();
    EXPECT_STREQ(after.pchFind, "cat");
    EXPECT_STREQ(after.pchReplace, "bird");
    EXPECT_EQ(after.cchFind, before.cchFind);
    EXPECT_EQ(after.cchReplace, before.cchReplace);
    EXPECT_EQ(after.iptStart, before.iptStart);
    EXPECT_EQ(after.cchFound, before.cchFound);
    EXPECT_EQ(window().searchOptions(), optionsBefore);
    EXPECT_TRUE(window().canSearchAgain());
    EXPECT_EQ(selection(), std::make_pair(IPT(9), IPT(9)));
    EXPECT_TRUE(driver->messageBoxes().empty());
}

}  // namespace
}  // namespace quorvane::testing
