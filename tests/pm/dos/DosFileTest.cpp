/*
 * Drives the Dos file calls against real files in a temporary folder and compares return codes,
 * counts and positions with what the disk then holds. Most tests open through one small helper
 * that gathers the call's three results, and read the outcome back with plain streams, so that the
 * calls are not checked by themselves. The file system tests run in a forked child with a private
 * mount and send their verdict back as a string. In that string, empty means success and a "skip:
 * " prefix means the machine does not allow the setup.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pm/pmdos.h"
#include "tests/pm/dos/FifoPeer.h"
#include "tests/pm/dos/ForkedChild.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using pm::testing::inForkedChild;

constexpr ULONG kOpenExisting = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
constexpr ULONG kCreateOrReplace = OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS;
// The sharing bits are part of both modes because an open without them is refused with
// ERROR_INVALID_PARAMETER, as a row of the failure table shows.
constexpr ULONG kReadWrite = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE;
constexpr ULONG kReadOnly = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE;

// What one DosOpen answered. `file` is worth using only when `rc` is NO_ERROR, and the test that
// receives it must then close it.
struct Opened {
    APIRET rc = NO_ERROR;
    HFILE file = 0;
    ULONG action = 0;
};

Opened open(const std::string& path, ULONG flags, ULONG mode) {
    Opened opened;
    opened.rc =
        DosOpen(path.c_str(), &opened.file, &opened.action, 0, FILE_NORMAL, flags, mode, nullptr);
    return opened;
}

// A file that cannot be opened reads as "", just like an empty one, so an expected "" does not
// prove that the file exists.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DosFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    void TearDown() override {}
    std::string path(const std::string& name) const { return folder + "/" + name; }
    void writeFile(const std::string& name, const std::string& text) const {
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the next call opens it.
        std::ofstream(path(name), std::ios::binary) << text;
    }

    // Must stay above `folder`, which is initialised from it; members are built in the order they
    // are declared.
    pm::testing::TempFolder temp{"dosfile"};
    const std::string folder = temp.path().string();
};

TEST_F(DosFileTest, WritesSeeksAndReadsBackByteForByte) {
    // 27 bytes, with line ends and a byte above 0x7F that a text mode or a code page conversion
    // would change.
    const std::string text = "first line\r\nsecond \x84 line\r\n";
    Opened created = open(path("round.txt"), kCreateOrReplace, kReadWrite);
    ASSERT_EQ(created.rc, NO_ERROR);
    EXPECT_EQ(created.action, FILE_CREATED);
    ULONG written = 0;
    ASSERT_EQ(DosWrite(created.file, text.data(), ULONG(text.size()), &written), NO_ERROR);
    EXPECT_EQ(written, text.size());
    ASSERT_EQ(DosClose(created.file), NO_ERROR);

    Opened opened = open(path("round.txt"), kOpenExisting, kReadWrite);
    ASSERT_EQ(opened.rc, NO_ERROR);
    EXPECT_EQ(opened.action, FILE_EXISTED);
    ULONG size = 0;
    // Starts at 99 so that the 0 expected after seeking to the beginning must have been written by
    // the call.
    ULONG position = 99;
    ASSERT_EQ(DosSetFilePtr(opened.file, 0, FILE_END, &size), NO_ERROR);
    EXPECT_EQ(size, text.size());
    ASSERT_EQ(DosSetFilePtr(opened.file, 0, FILE_BEGIN, &position), NO_ERROR);
    EXPECT_EQ(position, 0u);

    // More asked than there is: the whole file, then nothing at its end.
    std::vector<char> buffer(100, '#');
    ULONG read = 0;
    ASSERT_EQ(DosRead(opened.file, buffer.data(), ULONG(buffer.size()), &read), NO_ERROR);
    EXPECT_EQ(std::string(buffer.data(), read), text);
    // Reading at the end is no error: the call succeeds and only the count of 0 tells.
    ASSERT_EQ(DosRead(opened.file, buffer.data(), ULONG(buffer.size()), &read), NO_ERROR);
    EXPECT_EQ(read, 0u);

    // Six back from 27 is 21, where "line\r\n" starts. Reading 4 bytes moves to 25, and two back
    // from there is 23, which is the size less 4.
    ASSERT_EQ(DosSetFilePtr(opened.file, -6, FILE_END, &position), NO_ERROR);
    ASSERT_EQ(DosRead(opened.file, buffer.data(), 4, &read), NO_ERROR);
    EXPECT_EQ(std::string(buffer.data(), read), "line");
    ASSERT_EQ(DosSetFilePtr(opened.file, -2, FILE_CURRENT, &position), NO_ERROR);
    EXPECT_EQ(position, text.size() - 4);
    // Both refused seeks: a target before the first byte, and an origin of 7, which is none of the
    // three known ones.
    EXPECT_EQ(DosSetFilePtr(opened.file, -1, FILE_BEGIN, &position), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(DosSetFilePtr(opened.file, 0, 7, &position), ERROR_INVALID_FUNCTION);
    EXPECT_EQ(DosClose(opened.file), NO_ERROR);
}

TEST_F(DosFileTest, ReplacingEmptiesTheFileAndSaysSo) {
    // The old text has 30 bytes and the new one 3, so a file that was opened but not emptied would
    // still show the old tail.
    writeFile("old.txt", "a longer text than the new one");
    Opened replaced = open(path("old.txt"), kCreateOrReplace, kReadWrite);
    ASSERT_EQ(replaced.rc, NO_ERROR);
    EXPECT_EQ(replaced.action, FILE_TRUNCATED);
    ULONG written = 0;
    ASSERT_EQ(DosWrite(replaced.file, "new", 3, &written), NO_ERROR);
    ASSERT_EQ(DosClose(replaced.file), NO_ERROR);
    EXPECT_EQ(contents(path("old.txt")), "new");
}

TEST_F(DosFileTest, OpenFailuresAnswerThePlatformsCodes) {
    writeFile("exists.txt", "x");
    fs::create_directory(path("folder"));
    // One refused open: `name` is relative to the test's folder, and `what` labels the row when it
    // fails.
    struct Case {
        const char* what;
        std::string name;
        ULONG flags;
        ULONG mode;
        APIRET expected;
    };
    // The rows share one existing file and one folder and none may change them, so their order
    // does not matter. Several rows differ from a working open in a single argument, which pins
    // the code to that argument.
    const std::vector<Case> cases = {
        {"missing file", "absent.txt", kOpenExisting, kReadWrite, ERROR_FILE_NOT_FOUND},
        {"missing folder", "absent/file.txt", kOpenExisting, kReadWrite, ERROR_PATH_NOT_FOUND},
        {"create in a missing folder", "absent/file.txt", kCreateOrReplace, kReadWrite,
         ERROR_PATH_NOT_FOUND},
        {"a file used as a folder", "exists.txt/file.txt", kCreateOrReplace, kReadWrite,
         ERROR_PATH_NOT_FOUND},
        {"a folder", "folder", kOpenExisting, kReadWrite, ERROR_ACCESS_DENIED},
        {"a folder opened read-only", "folder", kOpenExisting, kReadOnly, ERROR_ACCESS_DENIED},
        {"fail if it exists", "exists.txt", OPEN_ACTION_CREATE_IF_NEW, kReadWrite,
         ERROR_OPEN_FAILED},
        {"neither open nor create", "exists.txt", 0, kReadWrite, ERROR_INVALID_PARAMETER},
        {"unknown action", "exists.txt", 0x0003, kReadWrite, ERROR_INVALID_PARAMETER},
        {"no sharing mode", "exists.txt", kOpenExisting, OPEN_ACCESS_READWRITE,
         ERROR_INVALID_PARAMETER},
        {"unknown access", "exists.txt", kOpenExisting, 0x0003 | OPEN_SHARE_DENYNONE,
         ERROR_INVALID_ACCESS},
        {"replace read-only", "exists.txt", kCreateOrReplace, kReadOnly, ERROR_INVALID_ACCESS},
        {"empty name", "", kOpenExisting, kReadWrite, ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        // The empty name is passed as it is; path("") would give the folder's own name with a
        // slash and test something else.
        const std::string name = c.name.empty() ? "" : path(c.name);
        const Opened opened = open(name, c.flags, c.mode);
        EXPECT_EQ(opened.rc, c.expected) << c.what;
        // A row that opens against expectation has already failed; closing keeps its handle from
        // leaking into the rows after it.
        if (opened.rc == NO_ERROR) DosClose(opened.file);
    }
    // Refusing is not enough: the rows that asked to replace must not have emptied the file, and
    // those that asked to create must not have made the missing folder.
    EXPECT_EQ(contents(path("exists.txt")), "x");
    EXPECT_FALSE(fs::exists(path("absent")));
}

TEST_F(DosFileTest, AHandleOpenForOneDirectionRefusesTheOther) {
    writeFile("file.txt", "text");
    Opened reading = open(path("file.txt"), kOpenExisting, kReadOnly);
    ASSERT_EQ(reading.rc, NO_ERROR);
    // Preset to 7 so that the 0 checked below shows that a refused write resets the count.
    ULONG count = 7;
    EXPECT_EQ(DosWrite(reading.file, "xx", 2, &count), ERROR_ACCESS_DENIED);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(DosClose(reading.file), NO_ERROR);

    Opened writing =
        open(path("file.txt"), kOpenExisting, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE);
    ASSERT_EQ(writing.rc, NO_ERROR);
    char buffer[8];
    EXPECT_EQ(DosRead(writing.file, buffer, sizeof buffer, &count), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosClose(writing.file), NO_ERROR);
    EXPECT_EQ(contents(path("file.txt")), "text");
}

TEST_F(DosFileTest, AReadOnlyFileCannotBeOpenedForWriting) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root, whom permission bits do not stop; the read-only file "
                        "system case in DosFileSystemTest covers refused writes";
    }
    writeFile("locked.txt", "keep");
    ASSERT_EQ(chmod(path("locked.txt").c_str(), 0444), 0);
    EXPECT_EQ(open(path("locked.txt"), kOpenExisting, kReadWrite).rc, ERROR_ACCESS_DENIED);
    // The refusal has to come before the file is emptied, which the content check after it proves.
    EXPECT_EQ(open(path("locked.txt"), kCreateOrReplace, kReadWrite).rc, ERROR_ACCESS_DENIED);
    EXPECT_EQ(contents(path("locked.txt")), "keep");
}

TEST_F(DosFileTest, AClosedHandleIsDeadAndNeverReachesALaterFile) {
    Opened first = open(path("first.txt"), kCreateOrReplace, kReadWrite);
    ASSERT_EQ(first.rc, NO_ERROR);
    ASSERT_EQ(DosClose(first.file), NO_ERROR);
    // The system hands out the lowest free descriptor, so this file may well get the one just
    // closed. A handle that were only that number would then make the stale one reach the second
    // file.
    Opened second = open(path("second.txt"), kCreateOrReplace, kReadWrite);
    ASSERT_EQ(second.rc, NO_ERROR);
    EXPECT_NE(second.file, first.file);

    ULONG count = 0;
    char buffer[4];
    EXPECT_EQ(DosWrite(first.file, "stale", 5, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosRead(first.file, buffer, sizeof buffer, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosSetFilePtr(first.file, 0, FILE_END, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosClose(first.file), ERROR_INVALID_HANDLE);
    // 0 is the value `Opened` starts with, and it must not pass for an open file.
    EXPECT_EQ(DosWrite(0, "x", 1, &count), ERROR_INVALID_HANDLE);

    ASSERT_EQ(DosClose(second.file), NO_ERROR);
    // The five bytes written through the stale handle must have landed in neither file.
    EXPECT_EQ(contents(path("second.txt")), "");
    EXPECT_EQ(contents(path("first.txt")), "");
}

// A name is the file system's bytes, whatever the code page could write of it.
TEST_F(DosFileTest, NamesPassByteForByte) {
    // The first name is valid UTF-8 and the second is not, since a lone \xE9 at that place starts
    // a sequence that never continues. Converting either would change its bytes or fail.
    for (const std::string name : {"M\xC3\xBCll.txt", "caf\xE9.txt"}) {
        Opened created = open(path(name), kCreateOrReplace, kReadWrite);
        ASSERT_EQ(created.rc, NO_ERROR) << name;
        ASSERT_EQ(DosClose(created.file), NO_ERROR);
        FILESTAMP stamp{};
        EXPECT_EQ(DosQueryPathInfo(path(name).c_str(), FIL_STAMP, &stamp, sizeof stamp), NO_ERROR);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // A folder is listed in no fixed order. Sorted by bytes, the capital M (0x4D) comes before the
    // small c (0x63).
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"M\xC3\xBCll.txt", "caf\xE9.txt"}));
}

// Opening never waits for a FIFO's peer; what a handle is for tells a file from the rest.
TEST_F(DosFileTest, OpeningAPipeDoesNotWaitAndEachHandleSaysWhatItIs) {
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0644), 0);
    pm::testing::FifoPeer peer(path("pipe"));
    std::ofstream(path("file.txt")) << "x";
    struct Case {
        std::string name;
        ULONG type;
    };
    for (const Case& c : {Case{path("file.txt"), HANDTYPE_FILE}, Case{path("pipe"), HANDTYPE_PIPE},
                          Case{"/dev/null", HANDTYPE_DEVICE}}) {
        Opened opened = open(c.name, kOpenExisting, kReadOnly);
        ASSERT_EQ(opened.rc, NO_ERROR) << c.name;
        // Both start at 99, so the attributes of 0 expected below have to come from the call.
        ULONG type = 99;
        ULONG attributes = 99;
        EXPECT_EQ(DosQueryHType(opened.file, &type, &attributes), NO_ERROR);
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(attributes, 0u);
        EXPECT_EQ(DosClose(opened.file), NO_ERROR);
    }
    ULONG type = 0;
    ULONG attributes = 0;
    EXPECT_EQ(DosQueryHType(0, &type, &attributes), ERROR_INVALID_HANDLE);
}

// Runs a check in a child process that has a tmpfs of its own mounted over `folder`, so that the
// file system can be filled or made read-only without touching the machine's. The child answers
// through a pipe: "" for success, "skip: ..." when it may not mount, else what went wrong.
std::string inPrivateTmpfs(const std::string& folder, const std::string& options,
                           const std::function<std::string()>& check) {
    return inForkedChild([&]() -> std::string {
        // Read before unshare: inside a new user namespace without a map yet, these calls answer
        // the overflow ids and not the real ones that the map needs.
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        // Root may take a mount namespace directly. Anyone else needs a user namespace with it,
        // because only there does the process have the right to mount.
        const bool ownNamespace =
            uid == 0 ? unshare(CLONE_NEWNS) == 0 : unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
        if (!ownNamespace) {
            return "skip: no private mount namespace (" + std::string(strerror(errno)) + ")";
        }
        if (uid != 0) {
            // The kernel lets an unprivileged process write gid_map only after setgroups is
            // denied, so this goes first. The maps then make the caller's own ids appear as 0
            // inside.
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        // Where the root mount is shared, a new mount would spread back to the machine's
        // namespace; marking the whole tree private stops that.
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        // The tmpfs hides what the folder held before, so `check` must make its own files, and
        // they vanish with the child's namespace.
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return "skip: mounting a tmpfs is not permitted here (" + std::string(strerror(errno)) +
                   ")";
        }
        return check();
    });
}

// Adds nothing to the fixture; it only groups the tests that need a mount of their own.
class DosFileSystemTest : public DosFileTest {};

TEST_F(DosFileSystemTest, AFullFileSystemAnswersDiskFullAndHowMuchWasWritten) {
    const std::string file = path("big.bin");
    const std::string outcome = inPrivateTmpfs(folder, "size=64k", [&]() -> std::string {
        Opened created = open(file, kCreateOrReplace, kReadWrite);
        if (created.rc != NO_ERROR) return "create answered " + std::to_string(created.rc);
        // 1 MiB against a file system of 64 KiB: the write must begin and then run out of room
        // part way.
        const std::vector<char> data(1 << 20, 'x');
        ULONG written = 0;
        const APIRET rc = DosWrite(created.file, data.data(), ULONG(data.size()), &written);
        DosClose(created.file);
        if (rc != ERROR_DISK_FULL) return "write answered " + std::to_string(rc);
        // The count has to lie strictly between 0 and 1048576: some bytes fitted, but not all of
        // them.
        if (written == 0 || written >= data.size()) {
            return "written count " + std::to_string(written);
        }
        struct stat status {};
        stat(file.c_str(), &status);
        // The reported count is compared with the real size, since a caller can rely on it only if
        // it matches the bytes on disk.
        if (ULONG(status.st_size) != written) return "the file holds other than was reported";
        return "";
    });
    // Skipping is done here because the child's own test state is lost when it exits. The prefix
    // "skip: " has 6 characters, hence substr(6).
    if (outcome.rfind("skip: ", 0) == 0) GTEST_SKIP() << outcome.substr(6);
    EXPECT_EQ(outcome, "");
}

TEST_F(DosFileSystemTest, AReadOnlyFileSystemRefusesWriting) {
    const std::string file = path("kept.txt");
    const std::string outcome = inPrivateTmpfs(folder, "size=64k", [&]() -> std::string {
        // The file has to be made after the tmpfs is mounted, which would otherwise hide it, and
        // before the remount, which would refuse it.
        std::ofstream(file) << "kept";
        if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return "skip: remounting read-only is not permitted here";
        }
        // Even root gets this refusal, unlike one from permission bits, and it has a code of its
        // own, ERROR_WRITE_PROTECT and not ERROR_ACCESS_DENIED.
        if (open(file, kOpenExisting, kReadWrite).rc != ERROR_WRITE_PROTECT) return "open";
        if (open(file, kCreateOrReplace, kReadWrite).rc != ERROR_WRITE_PROTECT) return "replace";
        Opened reading = open(file, kOpenExisting, kReadOnly);
        if (reading.rc != NO_ERROR) return "reading answered " + std::to_string(reading.rc);
        DosClose(reading.file);
        return contents(file) == "kept" ? "" : "the file changed";
    });
    if (outcome.rfind("skip: ", 0) == 0) GTEST_SKIP() << outcome.substr(6);
    EXPECT_EQ(outcome, "");
}

}  // namespace
