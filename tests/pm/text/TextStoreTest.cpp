/*
 * Checks a text store against fixed expectations: bytes go in by chunks, are edited, searched and
 * undone, and come out again for comparison. Positions count elements rather than bytes, so a CR
 * LF or LF break takes one position, while a lone CR is an ordinary character. Large texts pass
 * through the import and export helpers below, which carry a position from call to call. Imports
 * are undo steps themselves, so tests that count steps after loading a text call clearUndo first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pm/text/TextStore.h"

namespace pm::text {
namespace {

// The "Exactly16384" case spells this value out as its expected length, so the two must change
// together.
constexpr size_t kChunk = 16384;

// Imports `file` the way the file window does: fixed-size chunks, each at the insertion point
// the previous one returned.
void importInChunks(TextStore& store, const std::string& file, size_t chunk = kChunk) {
    // Starting at the current length appends, so a store that already holds text keeps it.
    int64_t position = store.length();
    // An empty file makes no importChunk call at all, so the "Empty" case looks at a newly made
    // store.
    for (size_t at = 0; at < file.size(); at += chunk) {
        // The next position cannot be computed from the byte count, because a CR LF is two bytes
        // but one position and may be split between two chunks.
        position = store.importChunk(position, std::string_view(file).substr(at, chunk));
        // A failed ASSERT returns from this helper only; the failure is recorded, but the calling
        // test runs on with a partly loaded store.
        ASSERT_GE(position, 0);
    }
}

// exportBytes moves `position` forward itself, and -1 stands for the end of the text; the loop
// ends when nothing more is copied. A CR LF is not split between two buffers, so `chunk` must be
// at least 2 for texts that contain one.
std::string exportInChunks(const TextStore& store, size_t chunk = kChunk) {
    std::string file;
    std::vector<char> buffer(chunk);
    int64_t position = 0;
    while (size_t copied = store.exportBytes(position, -1, buffer.data(), buffer.size()))
        file.append(buffer.data(), copied);
    return file;
}

// Each round holds one LF (10) and one CR (13), never as CR LF, because the LF comes first. Three
// rounds thus give three breaks, hence 4 lines, and 768 positions. The zero bytes among them show
// that no length is taken from a terminator.
std::string allByteValues() {
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

// With the default chunk size the CR is byte 16384, the last of the first chunk, and the LF opens
// the second. The length is 16383 + 1 + 4 = 16388 positions.
std::string crLfAcrossChunks() {
    std::string file(kChunk - 1, 'x');
    return file + "\r\n" + "tail";
}

// `lines` is the number of breaks plus one, so a text that ends in a break has an empty last line.
// `length` is in positions: "one\r\ntwo\r\n" has 10 bytes but length 8.
struct RoundTripCase {
    const char* name;
    std::string file;
    int64_t lines;
    int64_t length;
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, ImportsAndExportsByteForByte) {
    const RoundTripCase& c = GetParam();
    // A chunk of one byte splits each CR LF of the file, and seven moves the chunk borders to odd
    // places; neither may change the counts or the bytes.
    for (size_t chunk : {kChunk, size_t{1}, size_t{7}}) {
        TextStore store;
        importInChunks(store, c.file, chunk);
        EXPECT_EQ(store.lineCount(), c.lines) << "chunk " << chunk;
        EXPECT_EQ(store.length(), c.length) << "chunk " << chunk;
        EXPECT_EQ(exportInChunks(store), c.file) << "chunk " << chunk;
        EXPECT_EQ(exportInChunks(store, 3), c.file) << "chunk " << chunk;
    }
}

// In "Mixed" the elements are a, break, b, break, c, break, break, d: 8 positions and, with four
// breaks, 5 lines. In "LoneCrBeforeCrLf" only the second CR pairs with the LF, leaving a, CR,
// break, b.
INSTANTIATE_TEST_SUITE_P(
    Files, RoundTrip,
    ::testing::Values(RoundTripCase{"CrLf", "one\r\ntwo\r\n", 3, 8},
                      RoundTripCase{"LfOnly", "one\ntwo\n", 3, 8},
                      RoundTripCase{"Mixed", "a\r\nb\nc\r\n\nd", 5, 8},
                      RoundTripCase{"Empty", "", 1, 0},
                      RoundTripCase{"Exactly16384", std::string(kChunk, 'q'), 1, 16384},
                      RoundTripCase{"Binary", allByteValues(), 4, 3 * 256},
                      RoundTripCase{"CrLfSplitAcrossChunks", crLfAcrossChunks(), 2,
                                    static_cast<int64_t>(kChunk - 1 + 1 + 4)},
                      RoundTripCase{"LoneCr", "a\rb\r\rc\r", 1, 7},
                      RoundTripCase{"LoneCrBeforeCrLf", "a\r\r\nb", 2, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The trailing CR first counts as a character at position 3, so the first call returns 4. The LF
// then turns that CR into a break without adding a position, and only d, e and f move the result
// on to 7.
TEST(TextStoreImport, CrAtChunkEndJoinsLfAtNextChunkStart) {
    TextStore store;
    int64_t next = store.importChunk(0, "abc\r");
    EXPECT_EQ(next, 4);
    next = store.importChunk(next, "\ndef");
    EXPECT_EQ(next, 7);  // a, b, c, one break, d, e, f
    EXPECT_EQ(store.lineCount(), 2);
    EXPECT_EQ(store.lineLength(0), 3);
    EXPECT_EQ(store.text(0, store.length()), "abc\r\ndef");
    // The two chunks are one undo step.
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(store.length(), 0);
    EXPECT_FALSE(store.canUndo());
}

TEST(TextStoreLines, LookUpsOfALineWithAndWithoutBreak) {
    TextStore store;
    store.importChunk(0, "abc\r\nde");
    EXPECT_EQ(store.lineCount(), 2);
    EXPECT_EQ(store.lineStart(1), 4);
    EXPECT_EQ(store.lineLength(0), 3);
    EXPECT_EQ(store.lineLength(1), 2);
    EXPECT_EQ(store.lineEnd(0), 3);
    EXPECT_EQ(store.lineOfPosition(3), 0);
    EXPECT_EQ(store.lineOfPosition(4), 1);
    EXPECT_EQ(store.lineOfPosition(99), 1);
    EXPECT_EQ(store.lineStart(2), -1);
    EXPECT_EQ(store.lineLength(-1), -1);
    EXPECT_EQ(store.charAt(2), 'c');
    EXPECT_EQ(store.charAt(3), TextStore::kBreak);
    EXPECT_EQ(store.charAt(4), 'd');
    EXPECT_EQ(store.charAt(6), -1);

    // Reading line 0 with its break through a small export buffer, as a printout does.
    char buffer[8];
    struct ExportCase {
        size_t capacity;
        std::string expected;
    };
    // The break needs two bytes or is left out whole: a capacity of 4 has room for "abc" and one
    // byte more, so only 5 yields the CR LF.
    for (const ExportCase& c :
         {ExportCase{3, "abc"}, ExportCase{4, "abc"}, ExportCase{5, "abc\r\n"}}) {
        // Set anew for each capacity, because exportBytes advances it.
        int64_t position = 0;
        size_t copied = store.exportBytes(position, 4, buffer, c.capacity);
        EXPECT_EQ(std::string(buffer, copied), c.expected) << "capacity " << c.capacity;
    }

    TextStore single;
    single.importChunk(0, "abc");
    EXPECT_EQ(single.lineCount(), 1);
    EXPECT_EQ(single.lineLength(0), 3);
    EXPECT_EQ(single.lineEnd(0), 3);
}

TEST(TextStoreLines, PositionsBeyond32767) {
    TextStore store;
    std::string line(99, 'x');
    std::string file;
    for (int i = 0; i < 2000; ++i) file += line + "\r\n";  // 200,000 positions
    importInChunks(store, file);
    EXPECT_EQ(store.length(), 200000);
    EXPECT_EQ(store.lineOfPosition(70000), 700);
    EXPECT_EQ(store.lineStart(1500), 150000);
    ASSERT_TRUE(store.insert(150000, "yy"));
    EXPECT_EQ(store.lineLength(1500), 101);
    EXPECT_EQ(store.lineStart(1501), 150102);
    auto found = store.search("yy", 40000, -1, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->position, 150000);
}

TEST(TextStoreEdits, EditsAtBothEndsAndInvalidArguments) {
    TextStore store;
    ASSERT_TRUE(store.insert(0, "middle"));
    ASSERT_TRUE(store.insert(0, "<"));
    ASSERT_TRUE(store.insert(store.length(), ">"));
    EXPECT_EQ(store.text(0, store.length()), "<middle>");
    ASSERT_TRUE(store.remove(0, 1));
    ASSERT_TRUE(store.remove(store.length() - 1, store.length()));
    EXPECT_EQ(store.text(0, store.length()), "middle");

    EXPECT_FALSE(store.insert(-1, "x"));
    // The text has 6 positions, so 6 is the last place to insert at and 7 is refused. Refused
    // calls must leave the text as it was.
    EXPECT_FALSE(store.insert(7, "x"));
    EXPECT_FALSE(store.remove(4, 2));
    EXPECT_FALSE(store.remove(0, 7));
    EXPECT_EQ(store.importChunk(99, "x"), -1);
    EXPECT_EQ(store.text(0, store.length()), "middle");
}

// Look-ups are answered from the nodes the last ones landed in, as long as what is looked for lies
// inside such a node; the position right behind a node's last character belongs to the next one.
// Here a removal leaves a short node that typing then grows, and reading back runs up to its end.
TEST(TextStoreEdits, TypingBehindALargeRemovalReadsBackWhatWasTyped) {
    // Running numbers make neighbouring stretches differ, so text read from a wrong offset shows
    // up, which a single repeated character would hide.
    std::string file;
    for (int i = 0; file.size() < 100000; ++i) file += std::to_string(i) + ' ';
    file.resize(100000);
    TextStore store;
    importInChunks(store, file);
    ASSERT_TRUE(store.insert(100, "x"));
    // The "x" has shifted the rest by one, so this takes out file bytes 100 to 16484, and the file
    // goes on at 100 + 16385.
    ASSERT_TRUE(store.remove(101, 101 + 16385));
    const std::string typed = "typed";
    for (size_t i = 0; i < typed.size(); ++i)
        ASSERT_TRUE(store.insert(101 + int64_t(i), typed.substr(i, 1), UndoMode::JoinPrevious));
    const std::string expected = file.substr(0, 100) + "x" + typed + file.substr(100 + 16385);
    // Covers the character before the "x", the "x" at 100, the typed run at 101 to 105 and the
    // first four characters behind it.
    for (int64_t position = 99; position < 110; ++position)
        EXPECT_EQ(store.charAt(position), static_cast<unsigned char>(expected[position]))
            << "at " << position;
    EXPECT_EQ(store.text(0, store.length()), expected);
    EXPECT_TRUE(store.selfCheck());
}

TEST(TextStoreEdits, UserBreaksTakeTheFormOfTheFirstBreak) {
    struct BreakCase {
        const char* file;
        const char* typed;
        const char* expected;
    };
    // The form comes from the text before the insertion, even when the new break lands ahead of
    // the one that decides it. An empty text gives CR LF, and in the second case the LF wins
    // although a CR LF follows later.
    for (const BreakCase& c :
         {BreakCase{"", "a\nb", "a\r\nb"}, BreakCase{"x\ny\r\n", "a\r\nb\n", "a\nb\nx\ny\r\n"},
          BreakCase{"x\r\ny\n", "a\nb", "a\r\nbx\r\ny\n"}, BreakCase{"x\n", "\r\n", "\nx\n"}}) {
        TextStore store;
        store.importChunk(0, c.file);
        ASSERT_TRUE(store.insert(0, c.typed));
        EXPECT_EQ(store.text(0, store.length()), c.expected) << "file " << c.file;
    }
    // A lone CR followed by a break inside inserted text stays two elements when written out and
    // read back, so that break is written CR LF even in a text of LF breaks.
    TextStore store;
    store.importChunk(0, "a\nb");
    ASSERT_TRUE(store.insert(3, "\r\r\n"));
    EXPECT_EQ(store.length(), 5);
    EXPECT_EQ(store.text(0, store.length()), "a\nb\r\r\n");
}

TEST(TextStoreReading, VisitsSpansWithoutCopying) {
    TextStore store;
    store.importChunk(0, "hello world");
    ASSERT_TRUE(store.insert(5, ","));
    std::string seen;
    int spans = 0;
    // The insertion splits the import into "hello" and " world" with "," between them, so the
    // range arrives as "llo", "," and " wo".
    store.visit(2, 9, [&](const char* data, size_t size) {
        seen.append(data, size);
        ++spans;
        return true;
    });
    EXPECT_EQ(seen, "llo, wo");
    EXPECT_EQ(spans, 3);
}

// `stop` is exclusive and -1 means the end of the text; a match has to end at or before it. The
// expected length is in positions of the text found, so "b\ncd" found over a CR LF has length 4.
struct SearchCase {
    const char* name;
    std::string text;
    std::string pattern;
    int64_t from;
    int64_t stop;
    bool caseSensitive;
    std::optional<SearchMatch> expected;
};

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, FindsTheFirstMatchInRange) {
    const SearchCase& c = GetParam();
    TextStore store;
    store.importChunk(0, c.text);
    auto found = store.search(c.pattern, c.from, c.stop, c.caseSensitive);
    // Ending the test on a mismatch ensures that c.expected holds a value whenever `found` does.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) {
        EXPECT_EQ(found->position, c.expected->position);
        EXPECT_EQ(found->length, c.expected->length);
    }
}

// "MatchMustEndBeforeStop" would need positions 4 to 6, but a stop of 6 excludes the last of them.
// In "LoneCrMatchesOnlyLoneCr" the first break is one element at position 1, which puts the second
// "a" at 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Search,
    ::testing::Values(
        SearchCase{"CaseSensitiveSkipsOtherCase", "Abc abc", "abc", 0, -1, true, SearchMatch{4, 3}},
        SearchCase{"IgnoringCase", "xx ABC", "abc", 0, -1, false, SearchMatch{3, 3}},
        SearchCase{"CodePage850Letters", "\x90t\x82", "\x82T\x90", 0, -1, false, SearchMatch{0, 3}},
        SearchCase{"FromTheMiddle", "abc abc", "abc", 1, -1, true, SearchMatch{4, 3}},
        SearchCase{"MatchAtTheVeryEnd", "xxxxend", "end", 0, -1, true, SearchMatch{4, 3}},
        SearchCase{"MatchMustEndBeforeStop", "xxxxend", "end", 0, 6, true, std::nullopt},
        SearchCase{"NotFound", "abcdef", "abd", 0, -1, true, std::nullopt},
        SearchCase{"BreakMatchesCrLf", "ab\r\ncd", "b\ncd", 0, -1, true, SearchMatch{1, 4}},
        SearchCase{"CrLfPatternMatchesLf", "ab\ncd", "b\r\nc", 0, -1, true, SearchMatch{1, 3}},
        SearchCase{"PositionsCountBreaksOnce", "\r\n\r\nxy", "xy", 0, -1, true, SearchMatch{2, 2}},
        SearchCase{"LoneCrMatchesOnlyLoneCr", "a\r\nb a\rb", "a\rb", 0, -1, true,
                   SearchMatch{4, 3}},
        SearchCase{"EmptyPattern", "abc", "", 0, -1, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextStoreSearch, FindsMatchesAcrossPieceBoundaries) {
    TextStore store;
    store.importChunk(0, "ab--");
    ASSERT_TRUE(store.insert(2, "cd"));  // three pieces: "ab", "cd", "--"
    auto found = store.search("bcd-", 0, -1, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->position, 1);
    // The text has "bc" across a piece boundary, and that boundary must not pass for a break.
    found = store.search("b\nc", 0, -1, true);
    EXPECT_FALSE(found);

    // A long pattern over many short pieces, none of them next to each other in memory.
    TextStore pieces;
    for (char c : std::string("nothing here, then the needle"))
        ASSERT_TRUE(pieces.insert(0, std::string(1, c)));  // typed backwards
    // Inserting at 0 puts each character in front of the earlier ones, so the text reads backwards
    // and starts with the reversed needle.
    auto needle = pieces.search("eldeen eht", 0, -1, true);
    ASSERT_TRUE(needle);
    EXPECT_EQ(needle->position, 0);
}

TEST(TextStoreChangeAll, ReplacesInRangeAndUndoesInOneStep) {
    TextStore store;
    store.importChunk(0, "abc ABC abc\r\nabc");
    store.clearUndo();
    // Starting at 1 passes over the first "abc" and leaves three matches. `lastPosition` is
    // counted in the changed text: the last match was at 12 and moves to 10, since two
    // replacements before it are each one shorter.
    ChangeAllResult result = store.changeAll("abc", "xy", 1, -1, false);
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(result.lastPosition, 10);
    EXPECT_EQ(result.replacementLength, 2);
    EXPECT_EQ(store.text(0, store.length()), "abc xy xy\r\nxy");
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(store.text(0, store.length()), "abc ABC abc\r\nabc");
    EXPECT_FALSE(store.canUndo());

    EXPECT_EQ(store.changeAll("zzz", "y", 0, -1, true).count, 0);
    // A change that finds nothing must not leave an empty undo step.
    EXPECT_FALSE(store.canUndo());
}

TEST(TextStoreChangeAll, ManyMatchesRebuildTheRangeAndUndoInOneStep) {
    std::string file;
    for (int i = 0; i < 20000; ++i) file += "a b\r\n";
    TextStore store;
    importInChunks(store, file);
    store.clearUndo();
    ChangeAllResult result = store.changeAll("a", "xyz", 0, -1, true);
    EXPECT_EQ(result.count, 20000);
    // A line grows from 4 positions to 6, break included, so the last match starts at 19999 * 6.
    EXPECT_EQ(store.length(), 20000 * 6);
    EXPECT_EQ(result.lastPosition, 19999 * 6);
    EXPECT_EQ(store.text(0, 11), "xyz b\r\nxyz b");
    EXPECT_TRUE(store.selfCheck());
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(exportInChunks(store), file);
    EXPECT_FALSE(store.canUndo());
}

// Few matches are replaced one by one, many rebuild the range; both leave text behind the stop.
TEST(TextStoreChangeAll, UndoWithAStopBeforeTheEndRestoresEverything) {
    for (int matches : {3, 300}) {
        SCOPED_TRACE(matches);
        const std::string file = "<" + std::string(matches, 'a') + ">tail\r\nend";
        TextStore store;
        importInChunks(store, file);
        store.clearUndo();
        // The stop is the position of ">", so the last "a" still lies inside the range.
        ChangeAllResult result = store.changeAll("a", "bb", 1, matches + 1, true);
        EXPECT_EQ(result.count, matches);
        EXPECT_EQ(store.text(0, store.length()),
                  "<" + std::string(2 * matches, 'b') + ">tail\r\nend");
        auto restored = store.undo();
        ASSERT_TRUE(restored);
        // The range returned by undo is in positions of the restored text: the run of "a", not the
        // twice as long run of "b".
        EXPECT_EQ(*restored, (TextRange{1, matches + 1}));
        EXPECT_EQ(exportInChunks(store), file);
        EXPECT_TRUE(store.selfCheck());
        EXPECT_FALSE(store.canUndo());
    }
}

TEST(TextStoreUndo, StepsGroupsAndForgetting) {
    TextStore store;
    store.importChunk(0, "base");
    store.clearUndo();
    EXPECT_FALSE(store.canUndo());

    // A typing run, corrected with a backspace, is one step.
    ASSERT_TRUE(store.insert(4, "x"));
    ASSERT_TRUE(store.insert(5, "y", UndoMode::JoinPrevious));
    ASSERT_TRUE(store.remove(5, 6, UndoMode::JoinPrevious));
    ASSERT_TRUE(store.insert(5, "z", UndoMode::JoinPrevious));
    EXPECT_EQ(store.text(0, store.length()), "basexz");
    auto restored = store.undo();
    ASSERT_TRUE(restored);
    // The typing replaced nothing, so undoing it gives an empty range where the run began.
    EXPECT_EQ(*restored, (TextRange{4, 4}));
    EXPECT_EQ(store.text(0, store.length()), "base");

    // A paste over a selection: delete and insert in one group.
    {
        // The group lasts as long as this object; the closing brace ends it, so the "!" typed next
        // is a step of its own.
        TextStore::UndoGroup group(store);
        ASSERT_TRUE(store.remove(1, 3));
        ASSERT_TRUE(store.insert(1, "ASTE"));
    }
    ASSERT_TRUE(store.insert(0, "!"));
    EXPECT_EQ(store.text(0, store.length()), "!bASTEe");
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(store.text(0, store.length()), "bASTEe");
    restored = store.undo();
    ASSERT_TRUE(restored);
    // Undoing the group brings back the two characters removed at 1 to 3, and the range covers
    // them.
    EXPECT_EQ(*restored, (TextRange{1, 3}));
    EXPECT_EQ(store.text(0, store.length()), "base");
    EXPECT_FALSE(store.undo());

    ASSERT_TRUE(store.insert(0, "q"));
    store.clearUndo();
    EXPECT_FALSE(store.canUndo());
    EXPECT_EQ(store.text(0, store.length()), "qbase");
}

// Loading a file again replaces the whole text and forgets the history: the earlier text's
// memory goes, however often it happens. While an undo step still needs the earlier text it stays,
// also when the undo brought it back.
TEST(TextStoreMemory, ReplacingTheWholeTextFreesWhatNoUndoStepNeeds) {
    const size_t fileSize = size_t{4} << 20;
    TextStore store;
    size_t afterFirstLoad = 0;
    for (char fill = 'a'; fill < 'a' + 8; ++fill) {
        ASSERT_TRUE(store.replace(0, store.length(), ""));
        importInChunks(store, std::string(fileSize, fill) + "\r\nend");
        store.clearUndo();
        // Measured after clearUndo, since until then the undo step of the replacement still needs
        // the earlier text. The first load sets the limit for the seven that follow.
        if (afterFirstLoad == 0) afterFirstLoad = store.heldBytes();
        EXPECT_LE(store.heldBytes(), afterFirstLoad) << "load " << fill - 'a' + 1;
    }
    EXPECT_LT(afterFirstLoad, 3 * fileSize);

    const std::string loaded = store.text(0, store.length());
    ASSERT_TRUE(store.replace(0, store.length(), "typed over it all"));
    ASSERT_TRUE(store.undo());
    // The undo has made the loaded text current again, so forgetting the history here must not
    // free its memory.
    store.clearUndo();
    EXPECT_EQ(store.text(0, store.length()), loaded);
    EXPECT_TRUE(store.selfCheck());
}

}  // namespace
}  // namespace pm::text
