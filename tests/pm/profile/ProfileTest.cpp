/*
 * Checks the profile calls against a file named by QUORVANE_PROFILE and, without that variable,
 * against the printers of the system. Each file test writes its text first and then queries, and a
 * later query sees what was written since. The helpers query and list turn the raw buffers into
 * strings and keep the count that the call answered, as the terminators are part of what is
 * tested. The last tests build printer entries from given destinations and point CUPS_SERVER at
 * places that give no answer.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pm/pmprf.h"
#include "pm/profile/ProfileFile.h"
#include "pm/profile/SystemProfile.h"
#include "tests/pm/dos/FifoPeer.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kSpooler = "PM_SPOOLER";
constexpr const char* kPrinters = "PM_SPOOLER_PRINTER";

// Keeps the count beside the text, because the count includes the terminator: "Laser;" has six
// characters and answers 7.
struct Query {
    ULONG answer;
    std::string text;  // the buffer up to its first zero byte
};

// Reads through a buffer with guard bytes behind the size given, which must stay untouched.
Query query(PCSZ app, PCSZ key, PCSZ defaultText, ULONG size) {
    std::vector<char> buffer(size + 8, '~');
    const ULONG answer =
        PrfQueryProfileString(HINI_PROFILE, app, key, defaultText, buffer.data(), size);
    for (std::size_t i = size; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], '~') << "written past the buffer of " << size;
    }
    // Searches the given size and not the guard bytes. If the call left out the terminator, the
    // text would run on to the full size and fail the comparison.
    const auto end = std::find(buffer.begin(), buffer.begin() + size, '\0');
    return {answer, std::string(buffer.begin(), end)};
}

// Takes as many bytes as the call answered, zero bytes included, so the separators and the end of
// the list can be compared.
std::string list(PCSZ app, ULONG size) {
    std::vector<char> buffer(size, '~');
    const ULONG answer =
        PrfQueryProfileString(HINI_PROFILE, app, nullptr, nullptr, buffer.data(), size);
    return std::string(buffer.data(), answer);
}

class ProfileFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        setenv("QUORVANE_PROFILE", path.c_str(), 1);
    }
    void TearDown() override { unsetenv("QUORVANE_PROFILE"); }
    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // next query reads it.
    void write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }

    pm::testing::TempFolder folder{"profile"};
    // Built from folder, which must stay declared before it.
    const std::string path = folder.file("profile.ini");
};

constexpr const char* kPrinterProfile =
    "# Printers stated exactly.\n"
    "[PM_SPOOLER]\n"
    "PRINTER=Laser;\n"
    "[PM_SPOOLER_PRINTER]\n"
    "Laser=LPT1;PSCRIPT.Laser;LPT1Q;;\n"
    "Null=LPT1;IBMNULL;LPT1Q;;\n"
    "Broken=LPT2\n"
    "Spaced = a=b ;\r\n"
    "Empty=\n";

TEST_F(ProfileFileTest, KeysAnswerTheirTextWithinTheBufferGiven) {
    write(kPrinterProfile);
    struct Case {
        const char* what;
        PCSZ app;
        PCSZ key;
        PCSZ defaultText;
        ULONG size;
        ULONG answer;
        std::string text;
    };
    // The answer tells an empty text from a missing one: Empty gives 1 for its terminator, Absent
    // without a default gives 0. When the buffer is too small the terminator still fits in: size 8
    // holds the seven characters "LPT1;PS" and a zero byte, and answers 8. The blank before the
    // equals sign belongs to the key, hence "Spaced ".
    const std::vector<Case> cases = {
        {"default printer", kSpooler, "PRINTER", nullptr, 32, 7, "Laser;"},
        {"a printer", kPrinters, "Laser", nullptr, 256, 27, "LPT1;PSCRIPT.Laser;LPT1Q;;"},
        {"a printer without device", kPrinters, "Null", nullptr, 256, 21, "LPT1;IBMNULL;LPT1Q;;"},
        {"a malformed description", kPrinters, "Broken", nullptr, 256, 5, "LPT2"},
        {"spaces kept, CR dropped", kPrinters, "Spaced ", nullptr, 256, 7, " a=b ;"},
        {"an empty text", kPrinters, "Empty", nullptr, 256, 1, ""},
        {"missing key, default", kPrinters, "Absent", "none", 256, 5, "none"},
        {"missing application, default", "ABSENT", "Laser", "none", 256, 5, "none"},
        {"missing key, no default", kPrinters, "Absent", nullptr, 256, 0, ""},
        {"names are exact", kPrinters, "laser", nullptr, 256, 0, ""},
        {"cut to the buffer", kPrinters, "Laser", nullptr, 8, 8, "LPT1;PS"},
        {"room for the terminator alone", kPrinters, "Laser", nullptr, 1, 1, ""},
        {"a cut default", kPrinters, "Absent", "a long default", 4, 4, "a l"},
        {"the exact size", kSpooler, "PRINTER", nullptr, 7, 7, "Laser;"},
    };
    for (const Case& c : cases) {
        const Query got = query(c.app, c.key, c.defaultText, c.size);
        EXPECT_EQ(got.answer, c.answer) << c.what;
        EXPECT_EQ(got.text, c.text) << c.what;
    }
    // With size 0 there is no room even for a terminator, so the byte must stay as it was.
    char untouched = '~';
    EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, kSpooler, "PRINTER", nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '~');
}

TEST_F(ProfileFileTest, SizesCountEveryTerminator) {
    write(kPrinterProfile);
    ULONG size = 0;
    ASSERT_TRUE(PrfQueryProfileSize(HINI_PROFILE, kSpooler, "PRINTER", &size));
    EXPECT_EQ(size, 7u);
    ASSERT_TRUE(PrfQueryProfileSize(HINI_PROFILE, kPrinters, nullptr, &size));
    // Each digit 0 stands for one zero byte, and the string serves for its length alone. The five
    // names with their terminators take 32 bytes and the one that ends the list makes 33.
    EXPECT_EQ(size, std::string("Laser0Null0Broken0Spaced 0Empty00").size());
    ASSERT_TRUE(PrfQueryProfileSize(HINI_PROFILE, nullptr, nullptr, &size));
    EXPECT_EQ(size, std::string("PM_SPOOLER0PM_SPOOLER_PRINTER00").size());

    // An odd start value shows that a failed call leaves the caller's variable alone.
    size = 99;
    EXPECT_FALSE(PrfQueryProfileSize(HINI_PROFILE, kPrinters, "Absent", &size));
    EXPECT_FALSE(PrfQueryProfileSize(HINI_PROFILE, "ABSENT", nullptr, &size));
    EXPECT_EQ(size, 99u);
    EXPECT_FALSE(PrfQueryProfileSize(12345, kPrinters, nullptr, &size));
}

TEST_F(ProfileFileTest, TheNameListEndsWithAnEmptyNameEvenWhenCut) {
    write(kPrinterProfile);
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes inside the literal; a string made from a plain pointer
    // would stop at the first one.
    EXPECT_EQ(list(kPrinters, 256), "Laser\0Null\0Broken\0Spaced \0Empty\0\0"s);
    EXPECT_EQ(list(nullptr, 256), "PM_SPOOLER\0PM_SPOOLER_PRINTER\0\0"s);
    // Cut inside "Null": the cut name and the list both end.
    EXPECT_EQ(list(kPrinters, 9), "Laser\0N\0\0"s);
    // An unknown application answers 0, so there is not even the zero byte that ends a list.
    EXPECT_EQ(list("ABSENT", 256), "");
}

TEST_F(ProfileFileTest, MistakesAreReportedWithTheirLineAndSkipped) {
    write(
        "Orphan=before any application\n"
        "[PM_SPOOLER_PRINTER]\n"
        "no equals sign\n"
        "=no key\n"
        "[unclosed\n"
        "Laser=first\n"
        "Laser=second\n");
    // Capturing starts before the first query, since that is when the file is read and its
    // mistakes are reported.
    testing::internal::CaptureStderr();
    EXPECT_EQ(list(kPrinters, 256), std::string("Laser\0\0", 7));
    const std::string report = testing::internal::GetCapturedStderr();
    for (const char* line : {"line 1:", "line 3:", "line 4:", "line 5:"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line << " in " << report;
    }
    EXPECT_EQ(query(kPrinters, "Laser", nullptr, 256).text, "second");
}

TEST_F(ProfileFileTest, AFileThatCannotBeReadGivesAnEmptyProfileAndSaysWhy) {
    testing::internal::CaptureStderr();
    // No file has been written yet, so the default has to come from an empty profile and not from
    // an error.
    EXPECT_EQ(query(kSpooler, "PRINTER", "dflt", 32).text, "dflt");
    EXPECT_NE(testing::internal::GetCapturedStderr().find(path), std::string::npos);
    // A file written later is read then.
    write("[PM_SPOOLER]\nPRINTER=Later;\n");
    EXPECT_EQ(query(kSpooler, "PRINTER", "dflt", 32).text, "Later;");
}

// A FIFO would wait for a writer for good and a device may never end: the profile is read only
// from a regular file, and only up to a bound, whatever its size says.
TEST_F(ProfileFileTest, OnlyARegularFileOfBoundedSizeIsRead) {
    const std::string fifo = path + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    pm::testing::FifoPeer peer(fifo);
    std::string huge = "[PM_SPOOLER]\nPRINTER=Huge;\n";
    // One byte over the bound, with a valid entry at the front. A reader that stopped at the bound
    // and kept what it had would answer "Huge;" instead of the default.
    huge.resize(pm::profile::ProfileFile::maxBytes + 1, '\n');
    write(huge);
    struct Case {
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {fifo, "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {path, "it is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        setenv("QUORVANE_PROFILE", c.file.c_str(), 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(query(kSpooler, "PRINTER", "dflt", 32).text, "dflt");
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find(c.file + " cannot be read (" + c.reason + ")"), std::string::npos)
            << report;
    }
    fs::remove(fifo);
}

// Each destination gives a name, a description in UTF-8 and whether it is the default.
TEST(SystemProfilePrinters, SchedulerDestinationsComeWithTheBuiltInPdfPrinter) {
    using pm::profile::PrintDestination;
    const std::vector<PrintDestination> destinations = {
        {"Office", "HP LaserJet; PCL 6", false},
        {"Front_Desk",
         "Lexmark \xC3\x9C"
         "ber",
         true},                      // UTF-8 Ü, 0x9A in code page 850
        {"PDF", "CUPS-PDF", false},  // the built-in printer keeps the name
    };
    const pm::profile::ProfileData data = pm::profile::SystemProfile::printerEntries(destinations);
    EXPECT_EQ(data.keyList(kPrinters), std::string("Office\0Front_Desk\0PDF\0\0", 23));
    // Semicolons separate the fields of an entry, so the one in the description is turned into a
    // comma.
    EXPECT_EQ(*data.find(kPrinters, "Office"), "Office;CUPS.HP LaserJet, PCL 6;Office;;");
    EXPECT_EQ(*data.find(kPrinters, "Front_Desk"),
              "Front_Desk;CUPS.Lexmark \x9A"
              "ber;Front_Desk;;");
    // The scheduler's own PDF destination gives way to the built-in entry, and the name appears
    // once in the list.
    EXPECT_EQ(*data.find(kPrinters, "PDF"), "PDF;PDF.PDF file;;");
    // PRINTER names the destination marked as default. With no destinations at all, the PDF
    // printer takes that place.
    EXPECT_EQ(*data.find(kSpooler, "PRINTER"), "Front_Desk;");

    const pm::profile::ProfileData alone = pm::profile::SystemProfile::printerEntries({});
    EXPECT_EQ(*alone.find(kSpooler, "PRINTER"), "PDF;");
}

// A server that takes connections and never answers.
class SilentServer {
  public:
    SilentServer() {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port was left at 0, so the system picks a free one, and getsockname finds out which.
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The system completes connections for a listening socket without any accept, so a client
        // gets through and then waits for an answer that does not come.
        listen(socket_, 4);
        socklen_t length = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { close(socket_); }
    int port() const { return port_; }

  private:
    int socket_ = -1;
    int port_ = 0;
};

// The port of a socket that was bound and closed again: nothing listens there.
int closedPort() {
    SilentServer server;
    return server.port();
}

TEST(SystemProfileWithoutScheduler, AnswersWithinASecondWithThePdfPrinterAlone) {
    // With this variable set the profile would come from a file and the scheduler would not be
    // asked.
    unsetenv("QUORVANE_PROFILE");
    // Opened before closedPort is called and held to the end of the test, so the port that
    // closedPort gives up cannot be this one.
    SilentServer silent;
    // Three ways to fail: a refused connection, a socket file that is not there, and a connection
    // that stays silent. The last is the one that needs a time limit.
    const std::vector<std::string> servers = {
        "127.0.0.1:" + std::to_string(closedPort()),
        "/nonexistent/cups.sock",
        "127.0.0.1:" + std::to_string(silent.port()),
    };
    for (const std::string& server : servers) {
        setenv("CUPS_SERVER", server.c_str(), 1);
        const auto started = std::chrono::steady_clock::now();
        ULONG size = 0;
        ASSERT_TRUE(PrfQueryProfileSize(HINI_PROFILE, kPrinters, nullptr, &size)) << server;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << server;
        // The size just answered is used for the buffer, so the two calls must agree: "PDF" and
        // two zero bytes make 5.
        EXPECT_EQ(list(kPrinters, size), std::string("PDF\0\0", 5)) << server;
        EXPECT_EQ(query(kSpooler, "PRINTER", nullptr, 32).text, "PDF;") << server;
        EXPECT_EQ(query(kPrinters, "PDF", nullptr, 256).text, "PDF;PDF.PDF file;;") << server;
    }
    // The environment outlives the test, so the last server name must not reach tests that run
    // later.
    unsetenv("CUPS_SERVER");
}

}  // namespace
