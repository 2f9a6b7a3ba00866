// MLM_SEARCH as the edit window uses it: find from the start or from the cursor, with or
// without case, selecting the match; change every match as one undoable step.
#include <string>

#include "tests/pm/controls/MleFixture.h"

namespace pm::testing {
namespace {

// One record carries each search both ways: record() fills it, search() sends it by address, and
// after a match iptStart holds the match's position and cchFound its length. A second search with
// the same record therefore starts at the last match unless the test sets iptStart again.
class MleSearchTest : public MleTest {
  protected:
    // The edit window's search record: start 0, stop -1 (the end).
    MLE_SEARCHDATA record(const std::string& find, const std::string& replace = "") {
        // The record only points into these members, so they must outlive it; locals would be gone
        // when record() returns. Another call overwrites both strings, so a record made earlier
        // must not be searched with afterwards.
        find_ = find;
        replace_ = replace;
        MLE_SEARCHDATA search{};
        search.cb = 26;
        search.pchFind = find_.data();
        search.pchReplace = replace_.data();
        search.cchFind = SHORT(find_.size());
        search.cchReplace = SHORT(replace_.size());
        search.iptStart = 0;
        search.iptStop = -1;
        return search;
    }
    bool search(MLE_SEARCHDATA& data, ULONG options) {
        return LONGFROMMR(send(MLM_SEARCH, MPFROMLONG(options), MPFROMP(&data))) != 0;
    }

    std::string find_;
    std::string replace_;
};

// A start of -1 means from the cursor; otherwise the cursor plays no part. The position in at is
// compared only when found is true, so the failing cases just leave it 0.
struct FindCase {
    const char* name;
    ULONG options;
    IPT start;
    LONG cursor;  // where the cursor is before the search
    bool found;
    IPT at;
};

class MleFind : public MleSearchTest, public ::testing::WithParamInterface<FindCase> {};

// A line break counts as one position although the file has two bytes for it: the second "alpha"
// covers 11 to 15, the break is 16, and "ALPHA" starts at 17.
TEST_P(MleFind, FindsTheFirstMatchFromWhereItStarts) {
    const FindCase& c = GetParam();
    importFile("Alpha beta alpha\r\nALPHA");
    select(c.cursor, c.cursor);
    MLE_SEARCHDATA data = record("alpha");
    data.iptStart = c.start;
    EXPECT_EQ(search(data, c.options), c.found);
    if (c.found) {
        EXPECT_EQ(data.iptStart, c.at);
        EXPECT_EQ(data.cchFound, 5);
    } else {
        EXPECT_EQ(data.cchFound, 0);
    }
}

constexpr ULONG kCase = MLFSEARCH_CASESENSITIVE;

INSTANTIATE_TEST_SUITE_P(
    Options, MleFind,
    ::testing::Values(FindCase{"IgnoringCaseFromTheStart", 0, 0, 0, true, 0},
                      FindCase{"CaseSensitiveFromTheStart", kCase, 0, 0, true, 11},
                      FindCase{"IgnoringCaseFromTheCursor", 0, -1, 3, true, 11},
                      FindCase{"FromTheCursorPastTheLastLowerCase", kCase, -1, 12, false, 0},
                      FindCase{"MatchAtTheVeryEnd", 0, 12, 0, true, 17},
                      FindCase{"StartPastTheEnd", 0, 40, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MleSearchTest, SelectMatchSelectsItAndSearchAgainContinuesBehindIt) {
    importFile("one two one two");
    select(2, 2);
    MLE_SEARCHDATA data = record("two");
    ASSERT_TRUE(search(data, MLFSEARCH_SELECTMATCH));
    EXPECT_EQ(selection(), (Selection{4, 7, 4, 7}));
    // The record still starts at the match itself, so it has to be moved behind it: 4 + 3 = 7.
    // Without this the same "two" at 4 would be found again.
    data.iptStart += data.cchFound;
    ASSERT_TRUE(search(data, MLFSEARCH_SELECTMATCH));
    EXPECT_EQ(data.iptStart, 12);
    EXPECT_EQ(selection(), (Selection{12, 15, 12, 15}));
    EXPECT_EQ(data.iptStart + data.cchFound, sendLong(MLM_QUERYTEXTLENGTH))
        << "a match at the very end leaves nothing to search again";

    MLE_SEARCHDATA quiet = record("one");
    ASSERT_TRUE(search(quiet, 0));
    EXPECT_EQ(selection(), (Selection{12, 15, 12, 15})) << "without select-match nothing moves";
}

TEST_F(MleSearchTest, FromTheCursorFollowsTheCursorMovedPastAMatch) {
    importFile("cat dog cat dog");
    MLE_SEARCHDATA data = record("dog");
    ASSERT_TRUE(search(data, MLFSEARCH_SELECTMATCH));
    EXPECT_EQ(data.iptStart, 4);
    select(6, 6);
    // The first search left 4 here, so -1 has to be set again to ask for the cursor. The cursor at
    // 6 is inside the first "dog", whose start lies before it, so the next match is the one at 12.
    data.iptStart = -1;
    ASSERT_TRUE(search(data, MLFSEARCH_SELECTMATCH));
    EXPECT_EQ(data.iptStart, 12);
}

// The find text has 10 bytes, but the match is 3 + 1 + 5 = 9 positions long, since a break is one
// position in either form. Starting at 1 skips the first match and reaches the second at 10.
TEST_F(MleSearchTest, ABreakInTheSearchTextMatchesABreakOfEitherForm) {
    importFile("end\nstart end\r\nstart");
    MLE_SEARCHDATA data = record("end\r\nstart");
    ASSERT_TRUE(search(data, 0));
    EXPECT_EQ(data.iptStart, 0);
    EXPECT_EQ(data.cchFound, 9);
    data.iptStart = 1;
    ASSERT_TRUE(search(data, 0));
    EXPECT_EQ(data.iptStart, 10);
}

TEST_F(MleSearchTest, MatchesBeyond32767AndEmptyFindTextFindsNothing) {
    importFile(std::string(50000, '.') + "needle");
    MLE_SEARCHDATA data = record("NEEDLE");
    ASSERT_TRUE(search(data, MLFSEARCH_SELECTMATCH));
    EXPECT_EQ(data.iptStart, 50000);
    EXPECT_EQ(selection(), (Selection{50000, 50006, 50000, 50006}));
    MLE_SEARCHDATA empty = record("");
    EXPECT_FALSE(search(empty, 0));
    EXPECT_EQ(sendLong(MLM_SEARCH, MPFROMLONG(0), nullptr), 0);
}

TEST_F(MleSearchTest, ChangeAllReplacesEveryMatchAsOneUndoableStep) {
    importFile("a cat, a Cat\r\nand a CAT");
    // Importing comes before the test proper: undo, the changed flag and the notifications are
    // reset here so that what is checked below stems from the change alone.
    send(MLM_RESETUNDO);
    send(MLM_SETCHANGED, MPFROMLONG(FALSE));
    notifications.clear();
    MLE_SEARCHDATA data = record("cat", "dog");
    ASSERT_TRUE(search(data, MLFSEARCH_SELECTMATCH | MLFSEARCH_CHANGEALL));
    EXPECT_EQ(exportFile(), "a dog, a dog\r\nand a dog");
    EXPECT_EQ(notifications, std::vector<USHORT>{MLN_CHANGE});
    EXPECT_NE(sendLong(MLM_QUERYCHANGED), 0);
    EXPECT_EQ(data.iptStart, 19) << "the last replacement";
    EXPECT_EQ(data.cchFound, 3);
    EXPECT_NE(sendLong(MLM_UNDO), 0);
    EXPECT_EQ(exportFile(), "a cat, a Cat\r\nand a CAT");
    EXPECT_EQ(sendLong(MLM_QUERYUNDO), 0) << "the whole change was one step";
}

// A few matches are replaced one by one, many rebuild the range: either way undo puts back every
// byte, the line behind the stop too, and selects all it put back.
TEST_F(MleSearchTest, UndoOfAChangeAllWithAStopBeforeTheEndRestoresAndSelectsItsRange) {
    for (LONG matches : {3, 600}) {
        SCOPED_TRACE(matches);
        const std::string file = std::string(size_t(matches), 'a') + "\r\nlast line";
        importFile(file);
        send(MLM_RESETUNDO);
        MLE_SEARCHDATA data = record("a", "bb");
        // The stop is a position in the text before the change. With 3 matches, the third "a" has
        // moved to 4 once two have become "bb", beyond a stop of 3 that did not move along, yet it
        // must be replaced too. The "a" in "last line" lies behind the stop and must stay.
        data.iptStop = matches;
        ASSERT_TRUE(search(data, MLFSEARCH_CHANGEALL));
        EXPECT_EQ(exportFile(), std::string(size_t(2 * matches), 'b') + "\r\nlast line");
        EXPECT_NE(sendLong(MLM_UNDO), 0);
        EXPECT_EQ(exportFile(), file);
        EXPECT_EQ(selection(), (Selection{0, matches, 0, matches}));
    }
}

TEST_F(MleSearchTest, ChangeAllHonoursCaseStartAndStop) {
    importFile("x x X x");
    MLE_SEARCHDATA data = record("x", "yy");
    ASSERT_TRUE(search(data, MLFSEARCH_CASESENSITIVE | MLFSEARCH_CHANGEALL));
    EXPECT_EQ(exportFile(), "yy yy X yy");

    importFile("x x x x");
    data = record("x", "");
    // The matches are at 0, 2, 4 and 6. Those at 2 and 4 go, and the three spaces around them
    // remain between the outer two.
    data.iptStart = 2;
    data.iptStop = 5;
    ASSERT_TRUE(search(data, MLFSEARCH_CHANGEALL));
    EXPECT_EQ(exportFile(), "x   x") << "matches in [2, 5) are removed";

    importFile("nothing here");
    data = record("absent", "x");
    EXPECT_FALSE(search(data, MLFSEARCH_CHANGEALL));
    EXPECT_EQ(data.cchFound, 0);
}

}  // namespace
}  // namespace pm::testing
