// Saving the editor's text: byte for byte, never losing what was on the disk, keeping the file's
// permissions, owner and links, refusing what the user may not write, writing in place only where
// the folder takes no new file, and telling a file changed by another program since it was seen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "editor/TextFileReader.h"
#include "editor/TextFileWriter.h"
#include "framework/FormatText.h"
#include "main/resources/EditorResources.h"
#include "tests/editor/TextFileFixture.h"
#include "tests/pm/dos/ForkedChild.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using pm::testing::becomeAnotherUser;
using pm::testing::inForkedChild;
using pm::testing::limitFileSize;

// Several texts below are sized from this, so that their ends and line breaks fall on or next to
// the edge of a writer chunk whatever its value is.
constexpr size_t kChunk = TextFileWriter::chunkSize;

// Looks at one level only and gives bare names, links included under their own name. Tests compare
// the whole set, so a working file left behind by a save fails them as surely as a missing one.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Follows links. The path must exist, since the result of stat is not looked at.
ino_t inodeOf(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_ino;
}

std::string errorText(FileError error) {
    return std::to_string(ULONG(error));
}

// Each load and save uses a fresh reader or writer, so no stamp passes from one call to the next;
// the editor is all they share.
class TextFileWriterTest : public TextFileTest {
  protected:
    // report() reads its messages from these resources, so they must be registered before the
    // first test runs.
    static void SetUpTestSuite() { registerEditorResources(Application::programModule); }

    FileError load(const std::string& name) {
        return TextFileReader(*editor).load(path(name).c_str());
    }
    FileError save(const std::string& name) {
        return TextFileWriter(*editor).write(path(name).c_str());
    }
    // The text goes in at the cursor, which a load leaves at 0: "old" becomes "edited old". It
    // also sets the changed flag that the failed saves must leave set.
    void edit() { WinSendMsg(editor->handle(), MLM_INSERT, MPFROMP("edited "), nullptr); }

    // The file window's report of a file error, for the name as the user gave it.
    std::string report(FileError error, const std::string& name) {
        char format[51];
        // The error's number is also the id of its message, so the enum values and the string
        // table must stay in step.
        WinLoadString(hab, Application::programModule, ULONG(error), sizeof format, format);
        char text[304];
        formatText(text, format, {path(name).c_str()});
        return text;
    }
};

TEST_F(TextFileWriterTest, ATextLoadedAndSavedIsTheFileByteForByte) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // With kChunk - 1 letters in front, CR is the last byte of the first chunk and LF the first of
    // the second. With kChunk - 2 letters the line break ends exactly on the edge and nothing is
    // left for another chunk.
    const Case cases[] = {
        {"CR LF", "one\r\ntwo\r\n"},
        {"lone LF", "one\ntwo\n"},
        {"both, and a lone CR", "one\r\ntwo\nthree\rfour\r\n"},
        {"no final line break", "one\r\ntwo"},
        {"empty", ""},
        {"every byte value",
         [] {
             std::string all;
             // Counts in an int, as a char could not reach 256 to end the loop. The text starts
             // with a zero byte, so it survives only if lengths are counted rather than read from
             // a terminator.
             for (int byte = 0; byte < 256; ++byte) all += char(byte);
             return all;
         }()},
        {"CR LF across a chunk boundary", std::string(kChunk - 1, 'x') + "\r\nafter"},
        {"exactly one chunk", std::string(kChunk - 2, 'y') + "\r\n"},
        {"several chunks of lines",
         [] {
             std::string lines;
             while (lines.size() < 3 * kChunk + 5) lines += "a line of text\r\n";
             return lines;
         }()},
    };
    for (const Case& c : cases) {
        writeFile("text.txt", c.bytes);
        ASSERT_EQ(load("text.txt"), FileError::none) << c.what;
        // A load clears the flag, so without this the check after the save would pass even if the
        // save never touched it.
        editor->setChanged(true);
        EXPECT_EQ(save("text.txt"), FileError::none) << c.what;
        EXPECT_EQ(contents("text.txt"), c.bytes) << c.what;
        EXPECT_FALSE(editor->queryChanged()) << c.what;
    }
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"text.txt"});
}

// A full disk, stood in for by a file size limit in a child process: the write fails half way.
TEST_F(TextFileWriterTest, AFailedWriteLeavesTheOldFileWholeAndNothingBehind) {
    fs::create_directory(path("real"));
    writeFile("real/target.txt", "old content\r\n");
    // A relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("real/target.txt", path("link.txt"));
    std::string text;
    while (text.size() < 4 * kChunk) text += "a line that will not fit\r\n";
    writeFile("long.txt", text);
    ASSERT_EQ(load("long.txt"), FileError::none);
    edit();

    for (const char* name : {"real/target.txt", "link.txt"}) {
        // The child saves from its own copy of the editor, but the disk is shared: the flag must
        // be checked in here, the files by the parent afterwards. An empty answer means success.
        const std::string outcome = inForkedChild([&]() -> std::string {
            // Set only in the child, so the parent can go on writing files. The text is over four
            // chunks long and the limit is two, so the save starts well and then fails.
            limitFileSize(2 * kChunk);
            const FileError error = save(name);
            if (error != FileError::write) return "save answered " + errorText(error);
            return editor->queryChanged() ? "" : "the text passes for saved";
        });
        EXPECT_EQ(outcome, "") << name;
        EXPECT_EQ(contents("real/target.txt"), "old content\r\n") << name;
        EXPECT_EQ(namesIn(path("real")), std::set<std::string>{"target.txt"}) << name;
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{"link.txt", "long.txt", "real"})) << name;
    }
    EXPECT_EQ(report(FileError::write, "link.txt"),
              "Could not write file '" + path("link.txt") + "'!");
}

TEST_F(TextFileWriterTest, SavingKeepsLinksPermissionsOwnerAndLongNames) {
    fs::create_directory(path("real"));
    writeFile("real/target.txt", "old", 0640);
    // Only root may give a file away. For other users the owner checks below compare their own
    // ids.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path("real/target.txt").c_str(), 1234, 5678), 0);
    }
    fs::create_symlink("real/target.txt", path("link.txt"));
    struct stat before {};
    ASSERT_EQ(stat(path("real/target.txt").c_str(), &before), 0);

    editor->setText("new");
    ASSERT_EQ(save("link.txt"), FileError::none);
    // is_symlink looks at the link itself, so a save that put a plain file in its place would fail
    // here.
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    EXPECT_EQ(contents("real/target.txt"), "new");
    struct stat after {};
    ASSERT_EQ(stat(path("real/target.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(namesIn(path("real")), std::set<std::string>{"target.txt"});

    // 255 bytes is the longest name common Linux file systems take, so a working name made by
    // adding to this one could not be created.
    const std::string longest(255, 'n');
    writeFile(longest, "old");
    ASSERT_EQ(save(longest), FileError::none);
    EXPECT_EQ(contents(longest), "new");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"link.txt", "real", longest}));
}

// Permission bits do not stop root, so root becomes another user for these.
TEST_F(TextFileWriterTest, AFileTheUserMayNotWriteLoadsButIsNeverReplaced) {
    fs::create_directory(path("shared"));
    // Set explicitly because the umask trims the mode of a new folder. With 0777 anyone may create
    // and rename files here, so only the file's own 0444 stands for refusal.
    ASSERT_EQ(chmod(path("shared").c_str(), 0777), 0);
    writeFile("shared/other.txt", "not yours\r\n", 0444);
    const std::string outcome = inForkedChild([&]() -> std::string {
        if (std::string why = becomeAnotherUser(); !why.empty()) return why;
        if (FileError error = load("shared/other.txt"); error != FileError::none) {
            return "load answered " + errorText(error);
        }
        edit();
        if (FileError error = save("shared/other.txt"); error != FileError::create) {
            return "save answered " + errorText(error);
        }
        return editor->queryChanged() ? "" : "the text passes for saved";
    });
    // The child can only hand back text, so the skip has to be raised here; the six characters cut
    // off are the prefix.
    if (outcome.rfind("skip: ", 0) == 0) GTEST_SKIP() << outcome.substr(6);
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(contents("shared/other.txt"), "not yours\r\n");
    EXPECT_EQ(namesIn(path("shared")), std::set<std::string>{"other.txt"});
    EXPECT_EQ(report(FileError::create, "shared/other.txt"),
              "Could not create file '" + path("shared/other.txt") + "'!");
}

TEST_F(TextFileWriterTest, AFolderThatTakesNoNewFileIsWrittenInPlace) {
    fs::create_directory(path("closed"));
    writeFile("closed/open.txt", "old\r\n", 0666);
    ASSERT_EQ(chmod(path("closed").c_str(), 0555), 0);
    // A file renamed over the old one would bring another inode, so an unchanged number shows the
    // save went into the same file.
    const ino_t inode = inodeOf(path("closed/open.txt"));
    const std::string outcome = inForkedChild([&]() -> std::string {
        if (std::string why = becomeAnotherUser(); !why.empty()) return why;
        cache.useAsAnotherUser();
        if (FileError error = load("closed/open.txt"); error != FileError::none) {
            return "load answered " + errorText(error);
        }
        edit();
        if (FileError error = save("closed/open.txt"); error != FileError::none) {
            return "save answered " + errorText(error);
        }
        // The existing file can be opened for writing through its 0666, but a new name needs write
        // access to the folder.
        if (FileError error = save("closed/new.txt"); error != FileError::create) {
            return "a new file answered " + errorText(error);
        }
        return "";
    });
    // Done before the skip can return, so that the folder's entries can be removed again on every
    // path.
    chmod(path("closed").c_str(), 0755);
    if (outcome.rfind("skip: ", 0) == 0) GTEST_SKIP() << outcome.substr(6);
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(contents("closed/open.txt"), "edited old\r\n");
    EXPECT_EQ(inodeOf(path("closed/open.txt")), inode);
    EXPECT_EQ(namesIn(path("closed")), std::set<std::string>{"open.txt"});
}

TEST_F(TextFileWriterTest, AFileChangedByAnotherProgramSinceItWasSeenIsTold) {
    writeFile("text.txt", "seen");
    TextFileReader reader(*editor);
    ASSERT_EQ(reader.load(path("text.txt").c_str()), FileError::none);
    const FileStamp loaded = reader.stamp();
    EXPECT_FALSE(loaded.changedOnDisk(path("text.txt").c_str()));

    // Rewritten with as many bytes: only the time tells.
    writeFile("text.txt", "SEEN");
    // The first entry is the access time, left alone; the second sets a modification time far from
    // that of the load, so the result does not hang on how finely the file system keeps time.
    const timespec times[2] = {{0, UTIME_OMIT}, {2'000'000'000, 1}};
    ASSERT_EQ(utimensat(AT_FDCWD, path("text.txt").c_str(), times, 0), 0);
    EXPECT_TRUE(loaded.changedOnDisk(path("text.txt").c_str()));
    writeFile("text.txt", "longer now");
    EXPECT_TRUE(loaded.changedOnDisk(path("text.txt").c_str()));

    TextFileWriter writer(*editor);
    // The write succeeds although the file had changed: comparing stamps beforehand is the
    // caller's part.
    ASSERT_EQ(writer.write(path("text.txt").c_str()), FileError::none);
    EXPECT_FALSE(writer.stamp().changedOnDisk(path("text.txt").c_str()));
    // A save does not refresh stamps taken earlier, so after saving the caller must go on with the
    // writer's stamp.
    EXPECT_TRUE(loaded.changedOnDisk(path("text.txt").c_str()));

    // Nothing seen, or nothing there any more: nothing to lose.
    EXPECT_FALSE(FileStamp().changedOnDisk(path("text.txt").c_str()));
    fs::remove(path("text.txt"));
    EXPECT_FALSE(writer.stamp().changedOnDisk(path("text.txt").c_str()));
}

}  // namespace
}  // namespace quorvane::testing
