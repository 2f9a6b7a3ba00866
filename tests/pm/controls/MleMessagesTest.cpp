// What programs get from the editor through its messages: files that round-trip byte for byte
// through 16 KB imports and exports, lines read back as the printout reads them, selections and
// line look-ups beyond 16-bit positions, the window text, the text limit, undo and the changed
// flag.
#include <string>

#include "tests/pm/controls/MleFixture.h"

namespace pm::testing {
namespace {

// Two runs of 0 to 255, 512 bytes in all, put every value in the file and also set 255 directly
// before 0. Each run holds a lone LF followed by 11 and a lone CR followed by 14, so no CR LF pair
// arises.
std::string everyByteValue() {
    std::string bytes;
    for (int round = 0; round < 2; ++round)
        for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

// The expected counts follow the editor's own units. `lines` is the number of breaks plus one, so
// an empty file has one line, and `length` counts a break as one position whether the file spells
// it LF or CR LF.
struct FileCase {
    const char* name;
    std::string file;
    LONG lines;
    LONG length;
};

class MleRoundTrip : public MleTest, public ::testing::WithParamInterface<FileCase> {};

// Exporting twice shows that the first export leaves the text as it was. With a buffer of 5 bytes
// the same file must also come out right when it is pieced together from many small transfers.
TEST_P(MleRoundTrip, ImportsAndExportsByteForByte) {
    const FileCase& c = GetParam();
    importFile(c.file);
    EXPECT_EQ(sendLong(MLM_QUERYLINECOUNT), c.lines);
    EXPECT_EQ(sendLong(MLM_QUERYTEXTLENGTH), c.length);
    EXPECT_EQ(WinQueryWindowTextLength(mle), c.length);
    EXPECT_EQ(exportFile(), c.file);
    EXPECT_EQ(exportFile(5), c.file) << "small export chunks";
}

// In Mixed, four letters and four breaks give 5 lines and a length of 8 from 10 bytes. Binary
// gives 3 lines because only its two LF bytes break; a lone CR stays an ordinary character, so all
// 512 bytes count. In CrLfSplitAcrossChunks the CR is the last byte of the first 16384 and the LF
// opens the second chunk.
INSTANTIATE_TEST_SUITE_P(
    Files, MleRoundTrip,
    ::testing::Values(FileCase{"CrLf", "one\r\ntwo\r\n", 3, 8},
                      FileCase{"LfOnly", "one\ntwo\n", 3, 8},
                      FileCase{"Mixed", "a\r\nb\nc\r\n\nd", 5, 8}, FileCase{"Empty", "", 1, 0},
                      FileCase{"Exactly16384", std::string(kFileChunk, 'q'), 1, LONG(kFileChunk)},
                      FileCase{"Binary", everyByteValue(), 3, 2 * 256},
                      FileCase{"CrLfSplitAcrossChunks",
                               std::string(kFileChunk - 1, 'x') + "\r\ntail", 2,
                               LONG(kFileChunk - 1 + 1 + 4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MleTest, ACrLfSplitAcrossImportChunksIsOneBreak) {
    importFile("ab\r\ncd", 3);  // "ab\r" and "\ncd"
    EXPECT_EQ(sendLong(MLM_QUERYLINECOUNT), 2);
    EXPECT_EQ(sendLong(MLM_QUERYTEXTLENGTH), 5);
    EXPECT_EQ(sendLong(MLM_CHARFROMLINE, mpLong(1)), 3);
    EXPECT_EQ(exportFile(), "ab\r\ncd");
}

TEST_F(MleTest, ImportAndExportAdvanceTheirInsertionPoints) {
    char buffer[8];
    send(MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(sizeof buffer));
    IPT point = 0;
    std::memcpy(buffer, "abcd", 4);
    EXPECT_EQ(sendLong(MLM_IMPORT, MPFROMP(&point), MPFROMLONG(4)), 4);
    EXPECT_EQ(point, 4);
    std::memcpy(buffer, "\r\nef", 4);
    EXPECT_EQ(sendLong(MLM_IMPORT, MPFROMP(&point), MPFROMLONG(4)), 4);
    // The answer counts bytes and the point counts positions: the four bytes CR LF e f are only
    // three positions, so the point goes from 4 to 7.
    EXPECT_EQ(point, 7);

    IPT from = 2;
    // The count works both ways: it brings in the bytes wanted and goes back holding what is still
    // to be written, 0 here.
    ULONG count = 4;
    EXPECT_EQ(sendLong(MLM_EXPORT, MPFROMP(&from), MPFROMP(&count)), 4);
    EXPECT_EQ(std::string(buffer, 4), "cd\r\n");
    EXPECT_EQ(from, 5) << "the break is one insertion point";
    EXPECT_EQ(count, 0u);
}

// A point of -1 stands for the cursor, here 1, and comes back as a real position, 1 + 2 = 3.
// importFile relies on this: it starts at -1 and passes the same variable for each chunk, so later
// chunks follow the first although the cursor itself stays put.
TEST_F(MleTest, ImportAtMinusOneGoesToTheCursorAndLeavesItThere) {
    WinSetWindowText(mle, "ad");
    select(1, 1);
    char buffer[] = "bc";
    send(MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(2));
    IPT point = -1;
    EXPECT_EQ(sendLong(MLM_IMPORT, MPFROMP(&point), MPFROMLONG(2)), 2);
    EXPECT_EQ(point, 3);
    EXPECT_EQ(windowText(), "abcd");
    EXPECT_EQ(selection(), (Selection{1, 1, 1, 1}));
}

// The order matters: the first import runs before any buffer has been set, while the later ones
// have a buffer and lack one pointer each.
TEST_F(MleTest, TransfersWithoutBufferOrPointersDoNothing) {
    IPT point = 0;
    ULONG count = 10;
    EXPECT_EQ(sendLong(MLM_IMPORT, MPFROMP(&point), MPFROMLONG(3)), 0);
    EXPECT_EQ(sendLong(MLM_SETIMPORTEXPORT, nullptr, MPFROMLONG(10)), 0);
    char buffer[4];
    send(MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(sizeof buffer));
    EXPECT_EQ(sendLong(MLM_IMPORT, nullptr, MPFROMLONG(3)), 0);
    EXPECT_EQ(sendLong(MLM_EXPORT, MPFROMP(&point), nullptr), 0);
    EXPECT_EQ(sendLong(MLM_EXPORT, nullptr, MPFROMP(&count)), 0);
    EXPECT_EQ(sendLong(MLM_FORMAT, MPFROMLONG(MLFIE_WINFMT)), 0) << "an unknown format is refused";
    EXPECT_EQ(sendLong(MLM_QUERYTEXTLENGTH), 0);
    EXPECT_EQ(WinSendMsg(0xDEAD, MLM_QUERYTEXTLENGTH, nullptr, nullptr), nullptr);
}

// `buffer` is the size handed to getLine, which keeps one byte for the terminating zero, so at
// most `buffer` - 1 bytes of the line come back.
struct LineCase {
    const char* name;
    const char* file;
    LONG line;
    size_t buffer;
    const char* expected;
};

class MleGetLine : public MleTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(MleGetLine, ReadsTheLineWithoutItsEnd) {
    const LineCase& c = GetParam();
    importFile(c.file);
    EXPECT_EQ(getLine(c.line, c.buffer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, MleGetLine,
                         ::testing::Values(LineCase{"CrLf", "abc\r\nnext", 0, 1025, "abc"},
                                           LineCase{"LastWithoutBreak", "first\r\nabc", 1, 1025,
                                                    "abc"},
                                           LineCase{"ThreeByteBuffer", "abc\r\n", 0, 3, "ab"},
                                           LineCase{"LfOnly", "x\nabc\ny", 1, 1025, "abc"},
                                           LineCase{"EmptyLine", "a\r\n\r\nb", 1, 1025, ""},
                                           LineCase{"LongLineCut", "0123456789", 0, 5, "0123"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MleTest, SelectionEndsAndLinesBeyond32767) {
    std::string text = std::string(40000, 'a') + "\r\n" + std::string(50000, 'b') + "\r\nend";
    importFile(text);
    select(70000, 35000);
    EXPECT_EQ(selection(), (Selection{35000, 70000, 70000, 35000}));
    EXPECT_EQ(sendLong(MLM_LINEFROMCHAR, mpLong(70000)), 1);
    EXPECT_EQ(sendLong(MLM_CHARFROMLINE, mpLong(2)), 90002);
    EXPECT_EQ(sendLong(MLM_QUERYLINELENGTH, mpLong(40001)), 50000);
    EXPECT_EQ(sendLong(MLM_LINEFROMCHAR, mpLong(-1)), 0) << "-1 is the cursor";
    EXPECT_EQ(getLine(2, 1025), "end");
}

TEST_F(MleTest, EmptySelectionAndSelectAllOfEmptyText) {
    importFile("hello");
    select(3, 3);
    EXPECT_EQ(selection(), (Selection{3, 3, 3, 3}));
    WinSetWindowText(mle, "");
    select(0, sendLong(MLM_QUERYTEXTLENGTH));
    EXPECT_EQ(selection(), (Selection{0, 0, 0, 0}));
    select(-5, 99);
    EXPECT_EQ(selection(), (Selection{0, 0, 0, 0})) << "positions are clamped into the text";
}

TEST_F(MleTest, LineLookUpsAnswerZeroForLinesThatDoNotExist) {
    importFile("a\r\nb");
    EXPECT_EQ(sendLong(MLM_CHARFROMLINE, mpLong(5)), 0);
    EXPECT_EQ(sendLong(MLM_CHARFROMLINE, mpLong(1)), 2);
    EXPECT_EQ(sendLong(MLM_LINEFROMCHAR, mpLong(99)), 1);
}

TEST_F(MleTest, WindowTextSetsAndEmptiesTheTextAndShowsBreaksAsOneCharacter) {
    WinSetWindowText(mle, "one\r\ntwo");
    EXPECT_EQ(sendLong(MLM_QUERYTEXTLENGTH), 7);
    EXPECT_EQ(WinQueryWindowTextLength(mle), 7);
    EXPECT_EQ(windowText(), "one\ntwo");
    EXPECT_EQ(exportFile(), "one\r\ntwo");
    WinSetWindowText(mle, "");
    EXPECT_EQ(sendLong(MLM_QUERYTEXTLENGTH), 0);
    EXPECT_EQ(windowText(), "");
    EXPECT_EQ(sendLong(MLM_QUERYLINECOUNT), 1);
}

TEST_F(MleTest, CreationTextIsTheStartingTextAndUnchanged) {
    // The id differs from kMleId, so the fixture's WM_CONTROL handler records nothing from this
    // second editor.
    HWND made = WinCreateWindow(owner, WC_MLE, "start\r\ntext", WS_VISIBLE, 0, 0, 100, 100, owner,
                                HWND_TOP, 5, nullptr, nullptr);
    ASSERT_NE(made, 0u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(made, MLM_QUERYTEXTLENGTH, nullptr, nullptr)), 10u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(made, MLM_QUERYCHANGED, nullptr, nullptr)), 0u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(made, MLM_QUERYUNDO, nullptr, nullptr)), 0u);
}

TEST_F(MleTest, ChangedFlagFollowsEditsAndIsSetByTheOwner) {
    EXPECT_EQ(sendLong(MLM_QUERYCHANGED), 0);
    importFile("text");
    EXPECT_NE(sendLong(MLM_QUERYCHANGED), 0);
    EXPECT_NE(sendLong(MLM_SETCHANGED, MPFROMLONG(FALSE)), 0) << "answers the previous flag";
    EXPECT_EQ(sendLong(MLM_QUERYCHANGED), 0);
    exportFile();
    EXPECT_EQ(sendLong(MLM_QUERYCHANGED), 0) << "exporting changes nothing";
    select(4, 4);
    send(MLM_INSERT, MPFROMP("!"));
    EXPECT_NE(sendLong(MLM_QUERYCHANGED), 0);
}

TEST_F(MleTest, TextLimitRefusesGrowthAndMinusOneLiftsIt) {
    send(MLM_SETTEXTLIMIT, mpLong(5));
    EXPECT_EQ(sendLong(MLM_QUERYTEXTLIMIT), 5);
    send(MLM_INSERT, MPFROMP("abcd"));
    notifications.clear();
    // MLM_INSERT takes all or nothing: 4 + 2 passes the limit of 5, so not even the "e" goes in.
    // MLM_IMPORT below takes the part that fits, which is why its answer must be compared with the
    // bytes offered.
    EXPECT_EQ(sendLong(MLM_INSERT, MPFROMP("ef")), 0);
    EXPECT_EQ(windowText(), "abcd");
    EXPECT_EQ(notifications, std::vector<USHORT>{MLN_OVERFLOW});
    EXPECT_NE(sendLong(MLM_INSERT, MPFROMP("e")), 0);

    WinSetWindowText(mle, "");
    char buffer[] = "0123456789";
    send(MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(10));
    IPT point = 0;
    EXPECT_EQ(sendLong(MLM_IMPORT, MPFROMP(&point), MPFROMLONG(10)), 5) << "what fits is taken";
    EXPECT_EQ(point, 5);
    send(MLM_SETTEXTLIMIT, mpLong(-1));
    importFile("0123456789");
    EXPECT_EQ(exportFile(), "0123456789");
}

// Each MLM_INSERT is a step of its own, even when it continues the one before. Undo walks back
// through the steps and answers 0 once none are left; MLM_RESETUNDO drops the steps but keeps the
// text.
TEST_F(MleTest, UndoGoesBackOneChangeAtATime) {
    EXPECT_EQ(sendLong(MLM_QUERYUNDO), 0);
    send(MLM_INSERT, MPFROMP("one "));
    send(MLM_INSERT, MPFROMP("two"));
    EXPECT_NE(sendLong(MLM_QUERYUNDO), 0);
    EXPECT_NE(sendLong(MLM_UNDO), 0);
    EXPECT_EQ(windowText(), "one ");
    EXPECT_NE(sendLong(MLM_UNDO), 0);
    EXPECT_EQ(windowText(), "");
    EXPECT_EQ(sendLong(MLM_UNDO), 0);
    send(MLM_INSERT, MPFROMP("again"));
    send(MLM_RESETUNDO);
    EXPECT_EQ(sendLong(MLM_QUERYUNDO), 0);
    EXPECT_EQ(sendLong(MLM_UNDO), 0);
    EXPECT_EQ(windowText(), "again");
}

TEST_F(MleTest, UndoOfADeletionSelectsWhatItPutBack) {
    WinSetWindowText(mle, "keep this");
    select(4, 9);
    send(MLM_CLEAR);
    EXPECT_EQ(windowText(), "keep");
    send(MLM_UNDO);
    EXPECT_EQ(windowText(), "keep this");
    EXPECT_EQ(selection(), (Selection{4, 9, 4, 9}));
}

TEST_F(MleTest, DeleteRemovesARangeAndFormatLengthCountsExportBytes) {
    importFile("ab\r\ncd\nef");
    EXPECT_EQ(sendLong(MLM_QUERYFORMATTEXTLENGTH, mpLong(0), mpLong(-1)), 9);
    // Start and length are positions while the answer is in bytes: b is one and the CR LF break
    // two, which makes 3. A length of -1 above reaches to the end of the text.
    EXPECT_EQ(sendLong(MLM_QUERYFORMATTEXTLENGTH, mpLong(1), mpLong(2)), 3);
    // Positions 1 to 3 are b, the break and c, so the answer is 3 although four bytes leave the
    // file.
    EXPECT_EQ(sendLong(MLM_DELETE, mpLong(1), mpLong(3)), 3);
    EXPECT_EQ(exportFile(), "ad\nef");
    EXPECT_EQ(sendLong(MLM_DELETE, mpLong(-1), mpLong(3)), 0);
}

TEST_F(MleTest, ColoursAnswerThePreviousOne) {
    EXPECT_EQ(sendLong(MLM_QUERYBACKCOLOR), SYSCLR_ENTRYFIELD);
    EXPECT_EQ(sendLong(MLM_SETBACKCOLOR, mpLong(CLR_RED)), SYSCLR_ENTRYFIELD);
    EXPECT_EQ(sendLong(MLM_QUERYBACKCOLOR), CLR_RED);
    EXPECT_EQ(sendLong(MLM_SETBACKCOLOR, mpLong(SYSCLR_ENTRYFIELD)), CLR_RED);
}

// The flag stops MLM_INSERT but not WinSetWindowText or MLM_IMPORT, the two ways importFile
// changes the text, and it is still set after the load.
TEST_F(MleTest, ReadOnlyRefusesEditsButNotPrograms) {
    send(MLM_SETREADONLY, MPFROMLONG(TRUE));
    EXPECT_EQ(sendLong(MLM_INSERT, MPFROMP("x")), 0);
    importFile("loaded");
    EXPECT_EQ(windowText(), "loaded");
    EXPECT_NE(sendLong(MLM_QUERYREADONLY), 0);
}

}  // namespace
}  // namespace pm::testing
