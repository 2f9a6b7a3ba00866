// Saving through a replacement: the old file stays whole until the new one is complete, keeps
// its permissions, owner and links, and nothing is left behind; and the stamp that tells whether
// a file changed since it was seen.
#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <thread>

#include "pm/dos/FileBackup.h"
#include "pm/pmdos.h"
#include "tests/pm/dos/CacheFolder.h"
#include "tests/pm/dos/ForkedChild.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using pm::testing::becomeAnotherUser;
using pm::testing::inForkedChild;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names starting with a dot are listed too, so a temporary left behind makes a comparison with the
// expected set fail.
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
    if (APIRET rc = DosOpenReplacement(path.c_str(), &file); rc != NO_ERROR) return rc;
    ULONG written = 0;
    APIRET rc = DosWrite(file, text.data(), ULONG(text.size()), &written);
    // Without the commit the close below drops the new content; a failed write skips the commit
    // for the same reason.
    if (rc == NO_ERROR && commit) rc = DosCommitReplacement(file);
    // Closed on every path once the open has succeeded. The first error is the one returned, and
    // an error of the close counts only when nothing failed before it.
    const APIRET closed = DosClose(file);
    return rc != NO_ERROR ? rc : closed;
}

class DosReplacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        // Another user must reach into it.
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    }
    void TearDown() override {}
    std::string path(const std::string& name) const { return folder + "/" + name; }
    void writeFile(const std::string& name, const std::string& text, mode_t mode = 0644) const {
        std::ofstream(path(name), std::ios::binary) << text;
        // The mode is set afterwards because the one a new file gets is cut down by the process's
        // umask.
        chmod(path(name).c_str(), mode);
    }

    pm::testing::TempFolder temp{"dosreplace"};
    const std::string folder = temp.path().string();
    // Points the cache at a folder of the test's own for the life of the fixture, which lets the
    // tests count the copies kept there.
    pm::testing::CacheFolder cache;
};

TEST_F(DosReplacementTest, TheOldFileStaysWholeUntilTheNewOneIsPutInPlace) {
    writeFile("text.txt", "old content");
    HFILE file = 0;
    ASSERT_EQ(DosOpenReplacement(path("text.txt").c_str(), &file), NO_ERROR);
    ULONG written = 0;
    ASSERT_EQ(DosWrite(file, "new", 3, &written), NO_ERROR);
    // Until the commit, the bytes written through the handle must not be visible under the file's
    // name.
    EXPECT_EQ(contents(path("text.txt")), "old content");
    ASSERT_EQ(DosCommitReplacement(file), NO_ERROR);
    EXPECT_EQ(contents(path("text.txt")), "new");
    // A replacement can be committed once. The second try answers a different code than an
    // ordinary handle does below, since this handle is still a known replacement.
    EXPECT_EQ(DosCommitReplacement(file), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(DosClose(file), NO_ERROR);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"text.txt"});

    // A replacement closed unfinished is gone, and so is a new file that was never put in place.
    EXPECT_EQ(replace(path("text.txt"), "dropped", false), NO_ERROR);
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
    // `file` still has the value of the handle closed just above.
    EXPECT_EQ(DosResetBuffer(file), ERROR_INVALID_HANDLE);
}

// A large save has the disk writing its first megabytes while the rest still comes: neither the
// old file nor the new file's bytes may suffer from it.
TEST_F(DosReplacementTest, ALargeReplacementWrittenInChunksArrivesWhole) {
    writeFile("big.txt", "old content");
    std::string text(20u << 20, '\0');
    // The at / 4096 term makes neighbouring blocks differ: the first byte of block 0 is 0 and that
    // of block 1 is (28672 + 1) & 0xFF = 1. A chunk lost or swapped with its neighbour therefore
    // shows.
    for (size_t at = 0; at < text.size(); ++at) text[at] = char((at * 7 + at / 4096) & 0xFF);
    HFILE file = 0;
    ASSERT_EQ(DosOpenReplacement(path("big.txt").c_str(), &file), NO_ERROR);
    constexpr size_t kChunk = 16384;
    // 20 MiB is exactly 1280 chunks of 16384 bytes, so the fixed length never reads past the end
    // of the text.
    for (size_t at = 0; at < text.size(); at += kChunk) {
        ULONG written = 0;
        ASSERT_EQ(DosWrite(file, text.data() + at, ULONG(kChunk), &written), NO_ERROR);
    }
    EXPECT_EQ(contents(path("big.txt")), "old content");
    ASSERT_EQ(DosCommitReplacement(file), NO_ERROR);
    ASSERT_EQ(DosClose(file), NO_ERROR);
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of 20 MiB.
    EXPECT_TRUE(contents(path("big.txt")) == text);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"big.txt"});
}

TEST_F(DosReplacementTest, KeepsPermissionsOwnerAndGroup) {
    writeFile("shared.txt", "old", 0640);
    // Only root can give a file away. For anyone else the owner and group checks below compare the
    // user's own ids.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path("shared.txt").c_str(), 1234, 5678), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(path("shared.txt").c_str(), &before), 0);

    ASSERT_EQ(replace(path("shared.txt"), "new"), NO_ERROR);
    struct stat after {};
    ASSERT_EQ(stat(path("shared.txt").c_str(), &after), 0);
    // The new inode shows that a different file now has the name. Without this check, the mode and
    // owner below would hold trivially for a file rewritten in place.
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not replaced";
    // The mask 07777 takes in the set-id and sticky bits as well, so none of them may appear on
    // the new file.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(DosReplacementTest, ALinkKeepsPointingWhereItDidAndItsTargetIsReplaced) {
    fs::create_directory(path("real"));
    writeFile("real/target.txt", "old");
    fs::create_symlink("real/target.txt", path("relative.lnk"));
    // The chain mixes an absolute link with a relative one. The second must be resolved against
    // the folder the link lies in, not the process's working folder.
    fs::create_symlink(path("relative.lnk"), path("chained.lnk"));

    ASSERT_EQ(replace(path("chained.lnk"), "through two links"), NO_ERROR);
    EXPECT_TRUE(fs::is_symlink(path("chained.lnk")));
    EXPECT_TRUE(fs::is_symlink(path("relative.lnk")));
    EXPECT_EQ(fs::read_symlink(path("relative.lnk")), "real/target.txt");
    EXPECT_EQ(contents(path("real/target.txt")), "through two links");
    // The target's folder is searched too, since a temporary could have been left there and not
    // beside the links.
    EXPECT_EQ(namesIn(path("real")), std::set<std::string>{"target.txt"});

    // A link to a file not made yet makes it where the link leads.
    fs::create_symlink("real/later.txt", path("ahead.lnk"));
    ASSERT_EQ(replace(path("ahead.lnk"), "made"), NO_ERROR);
    EXPECT_TRUE(fs::is_symlink(path("ahead.lnk")));
    EXPECT_EQ(contents(path("real/later.txt")), "made");

    // The link leads to itself, so following it must end with an error and not go on for ever.
    // Which error is left open.
    fs::create_symlink("loop.lnk", path("loop.lnk"));
    HFILE file = 0;
    EXPECT_NE(DosOpenReplacement(path("loop.lnk").c_str(), &file), NO_ERROR);
}

TEST_F(DosReplacementTest, ANameOfTheLongestLengthIsReplacedToo) {
    // 255 bytes is the limit for one name on Linux file systems, so a temporary named by adding
    // something to this name could not be created.
    const std::string name(255, 'n');
    writeFile(name, "old");
    ASSERT_EQ(replace(path(name), "new"), NO_ERROR);
    EXPECT_EQ(contents(path(name)), "new");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{name});
}

TEST_F(DosReplacementTest, WhatTheUserMayNotWriteIsNeverReplaced) {
    // Two opposite cases: `shared` lets everybody create and rename files but holds a file nobody
    // else may write, while `closed` takes no new files from others but holds a file that
    // everybody may write.
    fs::create_directory(path("shared"));
    ASSERT_EQ(chmod(path("shared").c_str(), 0777), 0);
    writeFile("shared/other.txt", "not yours", 0444);
    fs::create_directory(path("closed"));
    writeFile("closed/open.txt", "writable", 0666);
    ASSERT_EQ(chmod(path("closed").c_str(), 0755), 0);

    // Done in a child because the test process could not go back to its own user afterwards.
    const std::string outcome = inForkedChild([&]() -> std::string {
        if (std::string why = becomeAnotherUser(); !why.empty()) return why;
        HFILE file = 0;
        // The shared folder would allow a new file, but the file itself is not the user's to write.
        if (APIRET rc = DosOpenReplacement(path("shared/other.txt").c_str(), &file);
            rc != ERROR_ACCESS_DENIED) {
            return "a file not writable answered " + std::to_string(rc);
        }
        // A folder that takes no new file: the file itself is written in place.
        cache.useAsAnotherUser();
        if (APIRET rc = replace(path("closed/open.txt"), "in place"); rc != NO_ERROR) {
            return "a closed folder answered " + std::to_string(rc);
        }
        return "";
    });
    if (outcome.rfind("skip: ", 0) == 0) GTEST_SKIP() << outcome.substr(6);
    EXPECT_EQ(outcome, "");
    // Checked by the parent with its own rights, after the child has ended.
    EXPECT_EQ(contents(path("shared/other.txt")), "not yours");
    EXPECT_EQ(namesIn(path("shared")), std::set<std::string>{"other.txt"});
    EXPECT_EQ(contents(path("closed/open.txt")), "in place");
    EXPECT_EQ(namesIn(path("closed")), std::set<std::string>{"open.txt"});
}

TEST_F(DosReplacementTest, TheStampTellsSizeAndLastWriteToTheNanosecond) {
    writeFile("seen.txt", "12345");
    // UTIME_OMIT leaves the access time alone; the second entry sets the last write to
    // 1,000,000,000 seconds and 123,456,789 nanoseconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 123'456'789}};
    ASSERT_EQ(utimensat(AT_FDCWD, path("seen.txt").c_str(), times, 0), 0);
    fs::create_symlink("seen.txt", path("seen.lnk"));

    FILESTAMP byPath{};
    ASSERT_EQ(DosQueryPathInfo(path("seen.lnk").c_str(), FIL_STAMP, &byPath, sizeof byPath),
              NO_ERROR);
    // The query through the link answers for its target, 5 bytes long. The link itself would
    // report 8, the length of "seen.txt".
    EXPECT_EQ(byPath.cbFile, 5);
    // Seconds times 1,000,000,000 plus the nanoseconds; rounding to microseconds would lose the
    // final 789.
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
    // A buffer one byte too short is refused as a whole, not filled in part.
    EXPECT_EQ(DosQueryFileInfo(file, FIL_STAMP, &byHandle, sizeof byHandle - 1),
              ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosQueryFileInfo(file, 1, &byHandle, sizeof byHandle), ERROR_INVALID_LEVEL);
    DosClose(file);
    EXPECT_EQ(DosQueryFileInfo(file, FIL_STAMP, &byHandle, sizeof byHandle), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosQueryPathInfo(path("absent.txt").c_str(), FIL_STAMP, &byPath, sizeof byPath),
              ERROR_FILE_NOT_FOUND);
}

}  // namespace

namespace {

// The program's own temporary files anywhere under `folder`.
std::set<std::string> temporariesIn(const std::string& folder) {
    // Walks the subfolders too, as a temporary may lie beside the target of any case, and gives
    // full paths.
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".qv", 0) == 0) names.insert(entry.path().string());
    }
    return names;
}

struct stat statusOf(const std::string& path) {
    struct stat status {};
    // When this fails, the status stays all zero, so a missing file shows inode 0 and mode 0 and
    // fails the comparisons made with it.
    stat(path.c_str(), &status);
    return status;
}

// The access list as one line, its entries joined by commas, so that two lists can be compared as
// strings. A list that cannot be read gives "none".
std::string accessListOf(const std::string& path) {
    acl_t list = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (list == nullptr) return "none";
    char* text = acl_to_any_text(list, nullptr, ',', 0);
    std::string answer = text != nullptr ? text : "none";
    acl_free(text);
    acl_free(list);
    return answer;
}

// False when the text is no valid list or the file system does not take it, which callers turn
// into a skip. ACL_TYPE_DEFAULT is for folders and sets what new files in them inherit.
bool setAccessList(const std::string& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS) {
    acl_t list = acl_from_text(text);
    const bool set = list != nullptr && acl_set_file(path.c_str(), type, list) == 0;
    acl_free(list);
    return set;
}

std::string skipUnlessRoot(const char* why) {
    return geteuid() == 0 ? "" : std::string("skip: needs root to ") + why;
}

// Nested folders under `folder` and a short file name that make a path of exactly `length`
// characters: the folder's own path is then nearly as long as the limit.
std::string pathOfLength(const std::string& folder, size_t length) {
    constexpr size_t kShortName = 5;
    std::string path = folder;
    // `left` is what the folders must still fill, each with a slash and a name. With a folder of
    // 20 characters and a length of 4095 it starts at 4069: sixteen rounds add 251 each, one adds
    // the last 53, and the path stands at 4089. The folder must be at least 6 characters shorter
    // than `length`, or the unsigned subtraction wraps round.
    for (size_t left = length - kShortName - 1 - path.size(); left >= 2;
         left = length - kShortName - 1 - path.size()) {
        const size_t part = std::min<size_t>(250, left - 1);
        // A rest of 1 could not be filled, since a slash needs a name after it. With 252 left, a
        // part of 250 would leave 1, so 249 is taken and the 2 that remain become a slash and one
        // letter.
        path += "/" + std::string(left - part - 1 == 1 ? part - 1 : part, 'd');
        mkdir(path.c_str(), 0755);
    }
    // Takes up whatever is missing, 5 letters when the folders came out even.
    return path + "/" + std::string(length - path.size() - 1, 'f');
}

// One file of the table: what it is made as, who saves it, what the save answers and what must
// hold of it afterwards.
struct FileCase {
    const char* what;
    std::function<std::string()> prepare;  // "" or "skip: why"
    // Relative to the test's folder, also for the longest paths, which are cut down to this form.
    std::string name;
    bool asAnotherUser;
    APIRET answer;
    std::function<std::string()> check;  // "" or what is wrong
};

}  // namespace

TEST_F(DosReplacementTest, EveryKindOfFileKeepsWhatItCarries) {
    // `linked` and `accessList` carry what a `prepare` saw over to the `check` of the same row;
    // the lambdas hold them by reference.
    struct stat linked {};
    std::string accessList;
    // Linux takes paths of up to 4095 characters. Beside this file, a full path has room for a
    // name of only 5; beside the one of 4089, for a name of 11.
    const std::string longest = pathOfLength(folder, 4095);
    const std::string almostLongest = pathOfLength(folder, 4089);
    auto isNew = [this](const std::string& name) {
        return contents(path(name)) == "new text" ? "" : "the content is " + contents(path(name));
    };
    const FileCase cases[] = {
        {"a file with a second name",
         [&] {
             writeFile("linked.txt", "old");
             // Renaming a new file over one name would leave the second name with the old content,
             // so the save has to write into the existing inode.
             fs::create_hard_link(path("linked.txt"), path("second name.txt"));
             linked = statusOf(path("linked.txt"));
             return "";
         },
         "linked.txt", false, NO_ERROR,
         [&]() -> std::string {
             if (statusOf(path("linked.txt")).st_ino != linked.st_ino) return "a new inode";
             if (contents(path("second name.txt")) != "new text") return "the second name is old";
             return isNew("linked.txt");
         }},
        {"access list entries",
         [&]() -> std::string {
             writeFile("acl.txt", "old", 0640);
             if (!setAccessList(path("acl.txt"), "u::rw-,u:65534:rw-,g::r--,m::rw-,o::---")) {
                 return "skip: no access lists here";
             }
             // The list is read back and not compared with the text above, as the system may write
             // the same entries differently.
             accessList = accessListOf(path("acl.txt"));
             return "";
         },
         "acl.txt", false, NO_ERROR,
         [&]() -> std::string {
             if (accessListOf(path("acl.txt")) != accessList) {
                 return "the list became " + accessListOf(path("acl.txt"));
             }
             return isNew("acl.txt");
         }},
        {"a plain file in a folder that gives new files entries",
         [&]() -> std::string {
             fs::create_directory(path("inherits"));
             // The default entries go to every file created in this folder, a temporary of the
             // save included, and must not reach the saved file through it.
             if (!setAccessList(path("inherits"), "u::rwx,u:65534:rwx,g::r-x,m::rwx,o::r-x",
                                ACL_TYPE_DEFAULT)) {
                 return "skip: no access lists here";
             }
             writeFile("inherits/plain.txt", "old", 0644);
             // The file just made inherited the entries as well; this sets it back to the three
             // plain ones before the save.
             setAccessList(path("inherits/plain.txt"), "u::rw-,g::r--,o::r--");
             return "";
         },
         "inherits/plain.txt", false, NO_ERROR,
         [&]() -> std::string {
             // The call answers 1 for a list beyond the mode bits and -1 on failure, so anything
             // but 0 counts as wrong.
             if (acl_extended_file(path("inherits/plain.txt").c_str()) != 0) {
                 return "the file gained " + accessListOf(path("inherits/plain.txt"));
             }
             if ((statusOf(path("inherits/plain.txt")).st_mode & 0777) != 0644) return "mode";
             return isNew("inherits/plain.txt");
         }},
        {"extended attributes",
         [&]() -> std::string {
             writeFile("tagged.txt", "old");
             if (setxattr(path("tagged.txt").c_str(), "user.origin", "kept", 4, 0) != 0) {
                 return "skip: no extended attributes here";
             }
             return "";
         },
         "tagged.txt", false, NO_ERROR,
         [&]() -> std::string {
             char value[16] = {};
             // The length must be exactly 4. The buffer starts zeroed, which ends the string, as
             // the stored value has no terminator.
             if (getxattr(path("tagged.txt").c_str(), "user.origin", value, sizeof value) != 4 ||
                 std::string(value) != "kept") {
                 return "the attribute is lost";
             }
             return isNew("tagged.txt");
         }},
        {"another user's file the group may write",
         [&] {
             writeFile("group.txt", "old", 0664);
             // A user without root's rights cannot give a new file to 1234, so a replacement would
             // change the owner. Writing in place is what keeps it.
             if (geteuid() == 0) chown(path("group.txt").c_str(), 1234, pm::testing::kOtherGroup);
             return skipUnlessRoot("give a file to another user");
         },
         "group.txt", true, NO_ERROR,
         [&]() -> std::string {
             const struct stat after = statusOf(path("group.txt"));
             if (after.st_uid != 1234 || after.st_gid != pm::testing::kOtherGroup) {
                 return "the owner changed to " + std::to_string(after.st_uid);
             }
             if ((after.st_mode & 0777) != 0664) return "the mode changed";
             return isNew("group.txt");
         }},
        {"another user's writable file in a sticky folder",
         [&] {
             fs::create_directory(path("sticky"));
             // In a sticky folder only the owner of the file or of the folder, or root, may rename
             // over or remove a file. The save can still write into this one, as its mode is 0666.
             chmod(path("sticky").c_str(), 01777);
             writeFile("sticky/theirs.txt", "old", 0666);
             if (geteuid() == 0) chown(path("sticky/theirs.txt").c_str(), 1234, 1234);
             return skipUnlessRoot("give a file to another user");
         },
         "sticky/theirs.txt", true, NO_ERROR,
         [&]() -> std::string {
             if (statusOf(path("sticky/theirs.txt")).st_uid != 1234) return "the owner changed";
             return isNew("sticky/theirs.txt");
         }},
        {"a device node",
         [&]() -> std::string {
             // Major 1, minor 3 is the null device on Linux. It keeps nothing written to it, so
             // the check looks at the node and not at its content.
             if (mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                 return "skip: cannot make a device node here (" + std::string(strerror(errno)) +
                        ")";
             }
             return "";
         },
         "null", false, NO_ERROR,
         [&]() -> std::string {
             const struct stat after = statusOf(path("null"));
             if (!S_ISCHR(after.st_mode) || after.st_rdev != makedev(1, 3)) {
                 return "the device was replaced";
             }
             return "";
         }},
        {"a FIFO",
         [&]() -> std::string {
             // Nobody reads from this FIFO, so a plain open for writing would block. The save must
             // refuse it instead, and the FIFO must still be there.
             mkfifo(path("pipe").c_str(), 0666);
             return "";
         },
         "pipe", false, ERROR_ACCESS_DENIED,
         [&]() -> std::string {
             return S_ISFIFO(statusOf(path("pipe")).st_mode) ? "" : "the FIFO was replaced";
         }},
        {"a path of the longest length",
         [&]() -> std::string {
             std::ofstream(longest) << "old";
             return "";
         },
         longest.substr(folder.size() + 1), false, NO_ERROR,
         [&]() -> std::string {
             return contents(longest) == "new text" ? "" : "the content is " + contents(longest);
         }},
        {"a path of almost the longest length",
         [&]() -> std::string {
             std::ofstream(almostLongest) << "old";
             return "";
         },
         almostLongest.substr(folder.size() + 1), false, NO_ERROR,
         [&]() -> std::string {
             return contents(almostLongest) == "new text"
                        ? ""
                        : "the content is " + contents(almostLongest);
         }},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string why = c.prepare(); !why.empty()) {
            // Printed and passed over, because GTEST_SKIP would leave the test and drop the rows
            // that can still run.
            std::cout << "[ skipped  ] " << c.what << ": " << why.substr(6) << "\n";
            continue;
        }
        // A child for each row, so that neither the alarm nor the change of user touches the test
        // process.
        const std::string saved = inForkedChild([&]() -> std::string {
            alarm(10);  // a save that waits for ever fails instead
            if (c.asAnotherUser) {
                if (std::string why = becomeAnotherUser(); !why.empty()) return why;
                cache.useAsAnotherUser();
            }
            const APIRET rc = replace(path(c.name), "new text");
            return rc == c.answer ? "" : "the save answered " + std::to_string(rc);
        });
        EXPECT_EQ(saved, "");
        EXPECT_EQ(c.check(), "");
        // Holds for saves by replacement, in place and refused alike: no copy may outlast a save
        // that ended normally.
        EXPECT_TRUE(cache.copies().empty()) << "a copy of the old content stayed";
    }
    EXPECT_EQ(temporariesIn(folder), std::set<std::string>{});
}

// What a killed save of an earlier program left goes with the next save in that folder; what
// another user left, or a program still running, stays.
TEST_F(DosReplacementTest, TheNextSaveRemovesTheTemporariesOfProgramsThatAreGone) {
    // Forked and reaped at once to get the number of a process that certainly existed and has
    // ended.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    char stale[48];
    char running[48];
    // The writer's process number stands in the name in hex: 4660 would give ".qv1234-7.save". The
    // parent of this process is still running, so the second name belongs to a live program.
    std::snprintf(stale, sizeof stale, ".qv%x-7.save", unsigned(gone));
    std::snprintf(running, sizeof running, ".qv%x-7.save", unsigned(getppid()));
    writeFile(stale, "left by a killed save");
    writeFile(running, "still being written");
    // Has the same first characters, but "not" is no hex number, so it must not be taken for a
    // temporary of ours.
    writeFile(".qvnot-ours.save", "another program's");
    writeFile("text.txt", "old");

    ASSERT_EQ(replace(path("text.txt"), "new"), NO_ERROR);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{running, ".qvnot-ours.save", "text.txt"}));
}

// The kernel refuses to follow a link of another user in a sticky folder that everybody may write
// (fs.protected_symlinks): the save must let it judge, and not follow the link itself.
TEST_F(DosReplacementTest, ALinkOfAnotherUserInAStickyFolderIsNotFollowed) {
    if (contents("/proc/sys/fs/protected_symlinks") != "1\n") {
        GTEST_SKIP() << "the kernel's protection of links in sticky folders is off here";
    }
    if (geteuid() != 0) GTEST_SKIP() << "needs root to own a link as another user";
    // The kernel refuses a link in such a folder when its owner is neither the one following it
    // nor the folder's owner. Here root owns the folder and does the saving, while the link
    // belongs to another user.
    fs::create_directory(path("sticky"));
    ASSERT_EQ(chmod(path("sticky").c_str(), 01777), 0);
    writeFile("roots.txt", "root's own");
    fs::create_symlink(path("roots.txt"), path("sticky/planted.lnk"));
    // lchown changes the link itself; chown would follow it and give away roots.txt.
    ASSERT_EQ(lchown(path("sticky/planted.lnk").c_str(), pm::testing::kOtherUser,
                     pm::testing::kOtherGroup),
              0);
    EXPECT_EQ(replace(path("sticky/planted.lnk"), "overwritten"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(contents(path("roots.txt")), "root's own");
}

// A full disk, stood in for by a file size limit in a child process, half way through a save in
// place: the old content comes back from its copy, and the copy goes.
TEST_F(DosReplacementTest, AFailedWriteInPlaceGivesTheOldContentBack) {
    // The sizes fit together: the 40000 old bytes stay under the limit of 50000, both as a copy
    // and when put back, while the 70000 new ones must fail on the way.
    const std::string old(40000, 'o');
    writeFile("linked.txt", old);
    // The second name makes the save write in place, which is the only way the old content can be
    // damaged.
    fs::create_hard_link(path("linked.txt"), path("second.txt"));
    const std::string outcome = inForkedChild([&]() -> std::string {
        pm::testing::limitFileSize(50000);
        HFILE file = 0;
        if (DosOpenReplacement(path("linked.txt").c_str(), &file) != NO_ERROR) return "not opened";
        const std::string text(70000, 'n');
        ULONG written = 0;
        if (DosWrite(file, text.data(), ULONG(text.size()), &written) == NO_ERROR) {
            return "the write passed the limit";
        }
        // Preset so that an empty answer must come from the call. It means that the old content is
        // back and there is no copy to tell the user about.
        char keptIn[300] = "unchanged";
        // Has to come before the close, while the handle still stands for the unfinished save.
        const APIRET rc = DosAbandonReplacement(file, keptIn, sizeof keptIn);
        DosClose(file);
        if (rc != NO_ERROR) return "not given back: " + std::to_string(rc);
        return keptIn[0] == '\0' ? "" : std::string("a copy is named: ") + keptIn;
    });
    EXPECT_EQ(outcome, "");
    // Read through the other name, which also shows that both names still share one file.
    EXPECT_TRUE(contents(path("second.txt")) == old);
    EXPECT_TRUE(cache.copies().empty());
}

// The copy that holds the old content stays whole, with a name to tell the user, for as long as
// the old content is not back in its file.
TEST_F(DosReplacementTest, TheCopyOfTheOldContentStaysUntilItIsBack) {
    writeFile("text.txt", "the old content");
    // Open for writing only, so the old content cannot be read through this descriptor as it
    // stands.
    const int original = open(path("text.txt").c_str(), O_WRONLY);
    ASSERT_GE(original, 0);
    int error = 0;
    std::unique_ptr<pm::dos::FileBackup> backup =
        pm::dos::FileBackup::make(original, "text.txt", error);
    ASSERT_NE(backup, nullptr) << strerror(error);
    EXPECT_EQ(cache.copies(), std::set<std::string>{backup->path()});
    // The name starts with that of the file, so a user can recognise the copy, and something
    // follows the last dot.
    EXPECT_EQ(backup->path().rfind(pm::dos::FileBackup::folder() + "/text.txt.", 0), 0u);
    // The original is 0644, but the copy is for its owner alone.
    EXPECT_EQ(statusOf(backup->path()).st_mode & 0777, 0600u);
    // Imitates a save that broke off: the file is emptied and holds only a few new bytes.
    ASSERT_EQ(ftruncate(original, 0), 0);
    ASSERT_EQ(write(original, "torn", 4), 4);

    // A descriptor that cannot be written makes the restore fail, and the copy must survive that
    // failure whole.
    const int readOnly = open(path("text.txt").c_str(), O_RDONLY);
    EXPECT_NE(backup->restore(readOnly), 0);
    close(readOnly);
    EXPECT_EQ(contents(backup->path()), "the old content");

    // The descriptor's position is 4 after the torn write, so the restore has to go back to the
    // start of the file for the content to match.
    EXPECT_EQ(backup->restore(original), 0);
    close(original);
    EXPECT_EQ(contents(path("text.txt")), "the old content");
    EXPECT_TRUE(cache.copies().empty());
}

namespace {

// 16 MiB of one letter with a line end every 4096 bytes. Two such texts differ everywhere else, so
// a mixture of them equals neither.
std::string textOf(char tag) {
    std::string text(16u << 20, tag);
    for (size_t at = 0; at < text.size(); at += 4096) text[at] = '\n';
    return text;
}

// Saves `text` over `path` in a child process, in the editor's 16 KB chunks.
pid_t startSave(const std::string& path, const std::string& text) {
    const pid_t child = fork();
    if (child != 0) return child;
    HFILE file = 0;
    // The child never returns into the test; it leaves through _exit, so the parent's exit
    // handlers do not run twice. The codes 2, 3 and 4 tell whether opening, writing or finishing
    // failed.
    if (DosOpenReplacement(path.c_str(), &file) != NO_ERROR) _exit(2);
    for (size_t at = 0; at < text.size(); at += 16384) {
        ULONG written = 0;
        if (DosWrite(file, text.data() + at, 16384, &written) != NO_ERROR) _exit(3);
    }
    _exit(DosCommitReplacement(file) == NO_ERROR && DosClose(file) == NO_ERROR ? 0 : 4);
}

}  // namespace

// A save killed at any moment leaves the old content or the new one, whole: replaced, the file
// itself; written in place, the file or the copy of its old content. No temporary outlives the
// next save.
TEST_F(DosReplacementTest, ASaveKilledAtAnyMomentLosesNothing) {
    const std::string texts[2] = {textOf('a'), textOf('b')};
    fs::create_directory(path("linked"));
    writeFile("replaced.txt", texts[0]);
    writeFile("linked/inplace.txt", texts[0]);
    // The second name forces this file to be written in place, while replaced.txt goes through a
    // new file.
    fs::create_hard_link(path("linked/inplace.txt"), path("linked/second.txt"));
    // The seed changes from run to run, so the kills fall at other moments each time.
    std::srand(unsigned(getpid()));

    for (const char* name : {"replaced.txt", "linked/inplace.txt"}) {
        SCOPED_TRACE(name);
        // The index in `texts` of the content that the file is known to hold whole.
        int holds = 0;
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        // The first save runs to its end and is timed, which gives the span that the kills are
        // spread over.
        waitpid(startSave(path(name), texts[1]), &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        holds = 1;
        const auto whole = std::chrono::steady_clock::now() - start;
        for (int kill = 0; kill < 6; ++kill) {
            const int next = 1 - holds;
            const pid_t saving = startSave(path(name), texts[next]);
            // Waits between 0 and 99/90 of a whole save: with 90 ms measured, 0 to 99 ms. The last
            // tenth or so lets some saves finish before the kill.
            std::this_thread::sleep_for(whole * (std::rand() % 100) / 90);
            ::kill(saving, SIGKILL);
            // Must be reaped before the next save, or the number in its temporary's name would
            // still belong to an existing process.
            waitpid(saving, &status, 0);
            const std::string now = contents(path(name));
            // The kill came after the new content was in place. Otherwise the old content must be
            // there, or the file is torn and the branch below looks for the copy.
            if (now == texts[next]) {
                holds = next;
            } else if (now != texts[holds]) {
                const std::set<std::string> copies = cache.copies();
                ASSERT_EQ(copies.size(), 1u) << "torn, and no copy of the old content";
                ASSERT_TRUE(contents(*copies.begin()) == texts[holds]) << "the copy is torn";
                // Puts the old content back as a user would from the copy, so the next round
                // starts from a known text. Writing into the same file keeps its second name.
                writeFile(name, texts[holds]);
            }
            // A killed save in place can leave its copy even when the file is whole. Left here, it
            // would spoil the count of exactly one in a later round.
            for (const std::string& copy : cache.copies()) fs::remove(copy);
            // Each save clears what the one before it left, so at most the temporary of the save
            // just killed may remain.
            EXPECT_LE(temporariesIn(folder).size(), 1u);
        }
        // One undisturbed save has to clear up after the last kill, too.
        ASSERT_EQ(replace(path(name), texts[0]), NO_ERROR);
        EXPECT_EQ(temporariesIn(folder), std::set<std::string>{});
        EXPECT_TRUE(cache.copies().empty());
    }
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"linked", "replaced.txt"}));
}
