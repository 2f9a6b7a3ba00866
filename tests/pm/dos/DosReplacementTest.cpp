// Saving through a replacement: the old file stays whole until the new one is complete, keeps
// its permissions, owner and links, and nothing is left behind; and the stamp that tells whether
// a file changed since it was seen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "pm/pmdos.h"
#include "tests/pm/dos/ForkedChild.h"

namespace {

namespace fs = std::filesystem;
using pm::testing::becomeAnotherUser;
using pm::testing::inForkedChild;

// Gives "" for a missing file as well as for an empty one; namesIn tells the two apart.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Iteration order is unspecified, so a set makes the result comparable. Comparing all names finds
// a leftover working file whatever it is called.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Writes `text` through a replacement of `path`, put in place or dropped.
APIRET replace(const std::string& path, const std::string& text, bool commit = true) {
    HFILE file = 0;
    // A failed open leaves nothing to close, so this returns at once.
    if (APIRET rc = DosOpenReplacement(path.c_str(), &file); rc != NO_ERROR) return rc;
    ULONG written = 0;
    APIRET rc = DosWrite(file, text.data(), ULONG(text.size()), &written);
    // Commits only after a successful write. The close below runs in either case and drops a
    // replacement that was not committed.
    if (rc == NO_ERROR && commit) rc = DosCommitReplacement(file);
    const APIRET closed = DosClose(file);
    // The first error wins; that of the close is reported only if everything before it went well.
    return rc != NO_ERROR ? rc : closed;
}

class DosReplacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dosreplace.XXXXXX").string();
        // mkdtemp creates the folder for its owner alone, with mode 0700, which the chmod below
        // widens.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Another user must reach into it.
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    void writeFile(const std::string& name, const std::string& text, mode_t mode = 0644) const {
        std::ofstream(path(name), std::ios::binary) << text;
        // Set explicitly because the mode a stream gives a new file depends on the umask.
        chmod(path(name).c_str(), mode);
    }

    std::string folder;
};

TEST_F(DosReplacementTest, TheOldFileStaysWholeUntilTheNewOneIsPutInPlace) {
    writeFile("text.txt", "old content");
    HFILE file = 0;
    ASSERT_EQ(DosOpenReplacement(path("text.txt").c_str(), &file), NO_ERROR);
    ULONG written = 0;
    ASSERT_EQ(DosWrite(file, "new", 3, &written), NO_ERROR);
    // The written bytes must not show under the real name before the commit.
    EXPECT_EQ(contents(path("text.txt")), "old content");
    ASSERT_EQ(DosCommitReplacement(file), NO_ERROR);
    EXPECT_EQ(contents(path("text.txt")), "new");
    // The handle is still open but already committed, hence a different code from the
    // ERROR_INVALID_HANDLE that an ordinary file's handle gets below.
    EXPECT_EQ(DosCommitReplacement(file), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(DosClose(file), NO_ERROR);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"text.txt"});

    // A replacement closed unfinished is gone, and so is a new file that was never put in place.
    EXPECT_EQ(replace(path("text.txt"), "dropped", false), NO_ERROR);
    // Dropping a replacement is not an error: the close still answers NO_ERROR.
    EXPECT_EQ(replace(path("fresh.txt"), "dropped", false), NO_ERROR);
    EXPECT_EQ(contents(path("text.txt")), "new");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"text.txt"});

    // A file that is not there yet is made.
    EXPECT_EQ(replace(path("fresh.txt"), "made"), NO_ERROR);
    EXPECT_EQ(contents(path("fresh.txt")), "made");

    // Only a replacement can be put in place.
    {
        ULONG action = 0;
        ASSERT_EQ(DosOpen(path("text.txt").c_str(), &file, &action, 0, FILE_NORMAL,
                          OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
                          nullptr),
                  NO_ERROR);
        EXPECT_EQ(DosCommitReplacement(file), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosResetBuffer(file), NO_ERROR);
        DosClose(file);
    }
    // The variable still holds the number of the handle just closed, which must be refused.
    EXPECT_EQ(DosResetBuffer(file), ERROR_INVALID_HANDLE);
}

// A large save has the disk writing its first megabytes while the rest still comes: neither the
// old file nor the new file's bytes may suffer from it.
TEST_F(DosReplacementTest, ALargeReplacementWrittenInChunksArrivesWhole) {
    writeFile("big.txt", "old content");
    std::string text(20u << 20, '\0');
    // The first term repeats every 256 bytes and the second shifts it by one per 4096, so
    // neighbouring blocks differ: offset 0 gives 0, offset 4096 gives 28672 + 1, whose low byte is
    // 1. A lost or doubled chunk would show.
    for (size_t at = 0; at < text.size(); ++at) text[at] = char((at * 7 + at / 4096) & 0xFF);
    HFILE file = 0;
    ASSERT_EQ(DosOpenReplacement(path("big.txt").c_str(), &file), NO_ERROR);
    // Divides the 20,971,520 bytes into exactly 1280 chunks, so the last write needs no shorter
    // length.
    constexpr size_t kChunk = 16384;
    for (size_t at = 0; at < text.size(); at += kChunk) {
        ULONG written = 0;
        ASSERT_EQ(DosWrite(file, text.data() + at, ULONG(kChunk), &written), NO_ERROR);
    }
    EXPECT_EQ(contents(path("big.txt")), "old content");
    ASSERT_EQ(DosCommitReplacement(file), NO_ERROR);
    ASSERT_EQ(DosClose(file), NO_ERROR);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both 20 MiB strings.
    EXPECT_TRUE(contents(path("big.txt")) == text);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"big.txt"});
}

TEST_F(DosReplacementTest, KeepsPermissionsOwnerAndGroup) {
    // 0640 differs from the 0644 that writeFile gives by default, so the mode checked below must
    // have been taken from the old file.
    writeFile("shared.txt", "old", 0640);
    // Only root may give a file away. For other users the file keeps the test's own ids, and the
    // comparison below still holds.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path("shared.txt").c_str(), 1234, 5678), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(path("shared.txt").c_str(), &before), 0);

    ASSERT_EQ(replace(path("shared.txt"), "new"), NO_ERROR);
    struct stat after {};
    ASSERT_EQ(stat(path("shared.txt").c_str(), &after), 0);
    // A new inode number proves that another file took over the name.
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not replaced";
    // The mask removes the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(DosReplacementTest, ALinkKeepsPointingWhereItDidAndItsTargetIsReplaced) {
    fs::create_directory(path("real"));
    writeFile("real/target.txt", "old");
    fs::create_symlink("real/target.txt", path("relative.lnk"));
    // The chain runs from chained.lnk by an absolute path to relative.lnk, whose "real/target.txt"
    // counts from the folder the link lies in, not from the working directory.
    fs::create_symlink(path("relative.lnk"), path("chained.lnk"));

    ASSERT_EQ(replace(path("chained.lnk"), "through two links"), NO_ERROR);
    EXPECT_TRUE(fs::is_symlink(path("chained.lnk")));
    EXPECT_TRUE(fs::is_symlink(path("relative.lnk")));
    EXPECT_EQ(fs::read_symlink(path("relative.lnk")), "real/target.txt");
    EXPECT_EQ(contents(path("real/target.txt")), "through two links");
    // Nothing may be left over in the target's folder either, which the listing of the outer
    // folder would not show.
    EXPECT_EQ(namesIn(path("real")), std::set<std::string>{"target.txt"});

    // A link to a file not made yet makes it where the link leads.
    fs::create_symlink("real/later.txt", path("ahead.lnk"));
    ASSERT_EQ(replace(path("ahead.lnk"), "made"), NO_ERROR);
    EXPECT_TRUE(fs::is_symlink(path("ahead.lnk")));
    EXPECT_EQ(contents(path("real/later.txt")), "made");

    fs::create_symlink("loop.lnk", path("loop.lnk"));
    HFILE file = 0;
    // The link leads to itself, so opening must fail instead of following it without end; which
    // error it answers is left open.
    EXPECT_NE(DosOpenReplacement(path("loop.lnk").c_str(), &file), NO_ERROR);
}

TEST_F(DosReplacementTest, ANameOfTheLongestLengthIsReplacedToo) {
    // 255 bytes is the usual Linux limit for one name, so a working name made by adding to this
    // one would be too long to create.
    const std::string name(255, 'n');
    writeFile(name, "old");
    ASSERT_EQ(replace(path(name), "new"), NO_ERROR);
    EXPECT_EQ(contents(path(name)), "new");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{name});
}

TEST_F(DosReplacementTest, WhatTheUserMayNotWriteIsNeverReplaced) {
    fs::create_directory(path("shared"));
    // Anyone may create and rename here, so the folder's permissions alone would let another user
    // replace the file; only its own mode 0444 speaks against it.
    ASSERT_EQ(chmod(path("shared").c_str(), 0777), 0);
    writeFile("shared/other.txt", "not yours", 0444);
    fs::create_directory(path("closed"));
    writeFile("closed/open.txt", "writable", 0666);
    // Others may enter but not create files, although the file inside is writable by everybody.
    ASSERT_EQ(chmod(path("closed").c_str(), 0755), 0);

    const std::string outcome = inForkedChild([&]() -> std::string {
        // The user changes only in the child, so the parent keeps its rights for the checks and
        // the cleanup.
        if (std::string why = becomeAnotherUser(); !why.empty()) return why;
        HFILE file = 0;
        // The shared folder would allow a new file, but the file itself is not the user's to write.
        if (APIRET rc = DosOpenReplacement(path("shared/other.txt").c_str(), &file);
            rc != ERROR_ACCESS_DENIED) {
            return "a file not writable answered " + std::to_string(rc);
        }
        // A folder that takes no new file: the file itself may still be written in place.
        if (APIRET rc = DosOpenReplacement(path("closed/open.txt").c_str(), &file);
            rc != ERROR_ACCESS_DENIED) {
            return "a closed folder answered " + std::to_string(rc);
        }
        return "";
    });
    if (outcome.rfind("skip: ", 0) == 0) GTEST_SKIP() << outcome.substr(6);
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(contents(path("shared/other.txt")), "not yours");
    EXPECT_EQ(namesIn(path("shared")), std::set<std::string>{"other.txt"});
    EXPECT_EQ(namesIn(path("closed")), std::set<std::string>{"open.txt"});
}

TEST_F(DosReplacementTest, TheStampTellsSizeAndLastWriteToTheNanosecond) {
    writeFile("seen.txt", "12345");
    // The first entry is the access time, left alone by UTIME_OMIT; the second is the last write,
    // 1,000,000,000 s and 123,456,789 ns, which the stamp joins into one count of nanoseconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 123'456'789}};
    ASSERT_EQ(utimensat(AT_FDCWD, path("seen.txt").c_str(), times, 0), 0);
    fs::create_symlink("seen.txt", path("seen.lnk"));

    FILESTAMP byPath{};
    ASSERT_EQ(DosQueryPathInfo(path("seen.lnk").c_str(), FIL_STAMP, &byPath, sizeof byPath),
              NO_ERROR);
    // The link was followed: the target holds 5 bytes, while the link itself would count the 8
    // characters of "seen.txt".
    EXPECT_EQ(byPath.cbFile, 5);
    EXPECT_EQ(byPath.nsLastWrite, 1'000'000'000'123'456'789LL);

    HFILE file = 0;
    ULONG action = 0;
    ASSERT_EQ(
        DosOpen(path("seen.txt").c_str(), &file, &action, 0, FILE_NORMAL,
                OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr),
        NO_ERROR);
    FILESTAMP byHandle{};
    ASSERT_EQ(DosQueryFileInfo(file, FIL_STAMP, &byHandle, sizeof byHandle), NO_ERROR);
    EXPECT_EQ(byHandle.cbFile, byPath.cbFile);
    EXPECT_EQ(byHandle.nsLastWrite, byPath.nsLastWrite);
    // A buffer even one byte short is refused.
    EXPECT_EQ(DosQueryFileInfo(file, FIL_STAMP, &byHandle, sizeof byHandle - 1),
              ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosQueryFileInfo(file, 1, &byHandle, sizeof byHandle), ERROR_INVALID_LEVEL);
    DosClose(file);
    EXPECT_EQ(DosQueryFileInfo(file, FIL_STAMP, &byHandle, sizeof byHandle), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosQueryPathInfo(path("absent.txt").c_str(), FIL_STAMP, &byPath, sizeof byPath),
              ERROR_FILE_NOT_FOUND);
}

}  // namespace
