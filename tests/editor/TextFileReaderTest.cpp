// Loading a file into the editor: read access only, the file errors, and the progressive load
// that shows the start of a huge file at once while the caller drives the rest.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "editor/TextFileReader.h"
#include "tests/editor/TextFileFixture.h"
#include "tests/pm/dos/FifoPeer.h"
#include "tests/pm/dos/ForkedChild.h"

namespace quorvane::testing {
namespace {

using pm::testing::becomeAnotherUser;
using pm::testing::inForkedChild;

class TextFileReaderTest : public TextFileTest {};

TEST_F(TextFileReaderTest, ALoadedTextIsTheFileUnchangedWithNothingToUndo) {
    const std::string bytes = "first\r\nsecond\nthird \x84\xFF";
    writeFile("text.txt", bytes);
    editor->setText("earlier text");
    TextFileReader reader(*editor);
    ASSERT_EQ(reader.load(path("text.txt").c_str()), FileError::none);
    EXPECT_EQ(text(), bytes);
    EXPECT_FALSE(editor->queryChanged());
    EXPECT_FALSE(editor->canUndo());
    EXPECT_EQ(editor->querySelection(MLFQS_MINSEL), 0);
    EXPECT_EQ(editor->querySelection(MLFQS_MAXSEL), 0);
    EXPECT_EQ(reader.stamp(), FileStamp::ofPath(path("text.txt").c_str()));

    writeFile("empty.txt", "");
    editor->setText("x");
    ASSERT_EQ(reader.load(path("empty.txt").c_str()), FileError::none);
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(editor->queryChanged());
    EXPECT_EQ(reader.percentRead(), 100u);
}

TEST_F(TextFileReaderTest, AFileThatCannotBeOpenedLeavesTheEditorUntouched) {
    std::filesystem::create_directory(path("folder"));
    editor->setText("kept");
    editor->setChanged(true);
    TextFileReader reader(*editor);
    for (const char* name : {"absent.txt", "folder", "absent/file.txt"}) {
        EXPECT_EQ(reader.load(path(name).c_str()), FileError::open) << name;
        EXPECT_EQ(text(), "kept") << name;
        EXPECT_TRUE(editor->queryChanged()) << name;
    }
}

// What is not a regular file may never end (a device) or wait for a peer for good (a FIFO): it
// is refused at once, the editor untouched. A file of the kernel's own file systems says it has
// no bytes and loads to its end all the same.
TEST_F(TextFileReaderTest, OnlyAFileLoadsAndItLoadsToItsEndWhateverItsSizeSaid) {
    std::filesystem::create_directory(path("folder"));
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0644), 0);
    pm::testing::FifoPeer peer(path("pipe"));
    std::ifstream version("/proc/version", std::ios::binary);
    const std::string kernel{std::istreambuf_iterator<char>(version), {}};
    ASSERT_FALSE(kernel.empty());
    ASSERT_EQ(FileStamp::ofPath("/proc/version").size(), 0);
    struct Case {
        std::string name;
        FileError error;
        std::string text;
    };
    const Case cases[] = {
        {path("pipe"), FileError::notAFile, "kept"},
        {"/dev/zero", FileError::notAFile, "kept"},
        {path("folder"), FileError::open, "kept"},
        {"/proc/version", FileError::none, kernel},
    };
    TextFileReader reader(*editor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->setText("kept");
        EXPECT_EQ(reader.load(c.name.c_str()), c.error);
        EXPECT_FALSE(reader.isLoading());
        EXPECT_EQ(text(), c.text);
    }
}

// Read access alone: the file loads though its user may not write it (root becomes another user
// for this, since permission bits do not stop root).
TEST_F(TextFileReaderTest, AFileTheUserMayOnlyReadLoads) {
    writeFile("locked.txt", "read me", 0444);
    const std::string outcome = inForkedChild([&]() -> std::string {
        if (std::string why = becomeAnotherUser(); !why.empty()) return why;
        TextFileReader reader(*editor);
        const FileError error = reader.load(path("locked.txt").c_str());
        if (error != FileError::none) return "load answered " + std::to_string(ULONG(error));
        return text() == "read me" ? "" : "loaded '" + text() + "'";
    });
    if (outcome.rfind("skip: ", 0) == 0) GTEST_SKIP() << outcome.substr(6);
    EXPECT_EQ(outcome, "");
}

TEST_F(TextFileReaderTest, AHugeFileShowsItsStartAtOnceAndTheRestComesInSteps) {
    // A sparse gigabyte: as large as a file gets here, with no disk used for it.
    const std::string huge = path("huge.bin");
    const int descriptor = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(descriptor, 0);
    const char start[] = "line one\r\nline two\r\n";
    ASSERT_EQ(::write(descriptor, start, sizeof start - 1), ssize_t(sizeof start - 1));
    ASSERT_EQ(ftruncate(descriptor, 1LL << 30), 0);
    ::close(descriptor);

    const auto began = std::chrono::steady_clock::now();
    TextFileReader reader(*editor);
    ASSERT_EQ(reader.open(huge.c_str()), FileError::none);
    EXPECT_TRUE(reader.readChunks(1));
    user->runUntilIdle();
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(500));
    EXPECT_EQ(reader.fileSize(), 1LL << 30);
    EXPECT_EQ(reader.bytesRead(), LONGLONG(TextFileReader::chunkSize));
    EXPECT_EQ(reader.percentRead(), 0u);
    EXPECT_EQ(text().substr(0, sizeof start - 1), start);

    // The text is the file's, placed by position: nobody may edit it in between.
    WinSendMsg(editor->handle(), MLM_INSERT, MPFROMP("typed"), nullptr);
    editor->undo();
    EXPECT_EQ(text().substr(0, 4), "line");

    for (int step = 0; step < 4; ++step) reader.readChunks(1024);
    EXPECT_EQ(reader.bytesRead(), LONGLONG(4097) * TextFileReader::chunkSize);
    EXPECT_EQ(reader.percentRead(), 6u);
}

// The editor holds 2^31 - 1 characters: a file of more bytes is refused before anything is read
// and the editor keeps its text; one of exactly that many opens.
TEST_F(TextFileReaderTest, AFileOfMoreBytesThanTheEditorHoldsIsRefusedBeforeReading) {
    const std::string limit = path("limit.bin");
    const std::string over = path("over.bin");
    writeFile("limit.bin", "");
    writeFile("over.bin", "");
    std::filesystem::resize_file(limit, TextFileReader::maxTextLength);
    std::filesystem::resize_file(over, LONGLONG(TextFileReader::maxTextLength) + 1);
    editor->setText("kept");
    TextFileReader reader(*editor);
    EXPECT_EQ(reader.open(over.c_str()), FileError::tooLarge);
    EXPECT_FALSE(reader.isLoading());
    EXPECT_EQ(text(), "kept");

    EXPECT_EQ(reader.open(limit.c_str()), FileError::none);
    EXPECT_EQ(reader.fileSize(), TextFileReader::maxTextLength);
    EXPECT_EQ(reader.bytesRead(), 0);
}

TEST_F(TextFileReaderTest, AStepwiseLoadEndsAsAWholeLoadAndGivesTheEditorBack) {
    std::string bytes;
    for (int line = 0; bytes.size() < 3 * TextFileReader::chunkSize; ++line) {
        bytes += "line " + std::to_string(line) + "\r\n";
    }
    writeFile("steps.txt", bytes);
    TextFileReader reader(*editor);
    ASSERT_EQ(reader.open(path("steps.txt").c_str()), FileError::none);
    EXPECT_TRUE(reader.readChunks(1));
    EXPECT_EQ(reader.percentRead(), 33u);
    EXPECT_TRUE(reader.readChunks(2));
    EXPECT_FALSE(reader.readChunks(1));
    EXPECT_EQ(reader.percentRead(), 100u);
    ASSERT_EQ(reader.finish(), FileError::none);
    EXPECT_FALSE(reader.isLoading());
    EXPECT_EQ(text(), bytes);
    EXPECT_FALSE(editor->queryChanged());

    WinSendMsg(editor->handle(), MLM_INSERT, MPFROMP("typed "), nullptr);
    EXPECT_EQ(text().substr(0, 6), "typed ");

    // Abandoned half way, the text read so far stays and counts as changed.
    {
        TextFileReader abandoned(*editor);
        ASSERT_EQ(abandoned.open(path("steps.txt").c_str()), FileError::none);
        abandoned.readChunks(1);
    }
    EXPECT_EQ(text(), bytes.substr(0, TextFileReader::chunkSize));
    EXPECT_TRUE(editor->queryChanged());
    WinSendMsg(editor->handle(), MLM_INSERT, MPFROMP("typed "), nullptr);
    EXPECT_EQ(text().substr(0, 6), "typed ");
}

}  // namespace
}  // namespace quorvane::testing
