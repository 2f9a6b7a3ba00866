/*
 * Checks the compiled form of a help library and the search that finds such a file on disk. The
 * first tests encode the test source, decode the bytes whole, cut or damaged, and look at the
 * panels or at the reason for the refusal. The search tests place small files in a temporary
 * folder and steer the lookup through the HELP environment variable, which belongs to the whole
 * process and so is put back after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pm/help/HelpLibraryFile.h"
#include "pm/help/HelpLibrarySearch.h"
#include "pm/help/HelpSourceText.h"
#include "tests/support/TempFolder.h"

namespace pm::help {
namespace {

// Gives the source in code page 850, the form that encode takes here. The source must convert
// without a fault, because the result is used unchecked.
std::string testLibraryText() {
    std::ifstream in(QUORVANE_HELP_TEST_SOURCE, std::ios::binary);
    std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return *HelpSourceText::fromUtf8(utf8).text;
}

TEST(HelpLibraryFile, ALibraryLoadsBackAsItWasWritten) {
    HelpLibraryLoad loaded = HelpLibraryFile::decode(HelpLibraryFile::encode(testLibraryText()));
    ASSERT_TRUE(loaded.library) << loaded.message;
    EXPECT_EQ(loaded.library->panels().size(), 5u);
    const HelpPanel* unnamed = loaded.library->find(USHORT(300));
    ASSERT_NE(unnamed, nullptr);
    // In code page 850, 0x94 is ö, 0xE1 is ß and 0x82 is é. The literal is split because the e
    // that follows would otherwise be read as another digit of \xE1.
    EXPECT_NE(unnamed->paragraphs[0].spans[0].text.find("Gr\x94\xE1"
                                                        "e, caf\x82"),
              std::string::npos);
}

// Every cut of the file, and every damaged byte of its header and text, is refused with a
// reason; none is taken for a library and none crashes.
TEST(HelpLibraryFile, TruncatedOrDamagedFilesAreRefused) {
    const std::string bytes = HelpLibraryFile::encode(testLibraryText());
    // Starts with the empty file and stops one byte short of the whole, so each length is a real
    // cut.
    for (size_t length = 0; length < bytes.size(); ++length) {
        HelpLibraryLoad loaded = HelpLibraryFile::decode(bytes.substr(0, length));
        ASSERT_FALSE(loaded.library) << "cut at " << length;
        EXPECT_EQ(loaded.returnCode, HMERR_LIBRARY_MALFORMED);
        EXPECT_FALSE(loaded.message.empty());
    }
    EXPECT_NE(HelpLibraryFile::decode(bytes.substr(0, bytes.size() - 9)).message.find("truncated"),
              std::string::npos);
    // Takes every seventh byte from byte 0. Flipping one bit with 0x20 guarantees that the byte
    // differs from the original.
    for (size_t at = 0; at < bytes.size(); at += 7) {
        std::string damaged = bytes;
        damaged[at] = char(damaged[at] ^ 0x20);
        ASSERT_FALSE(HelpLibraryFile::decode(damaged).library) << "byte " << at;
    }
    EXPECT_FALSE(HelpLibraryFile::decode(bytes + "x").library);
}

TEST(HelpLibraryFile, AnotherVersionOrABrokenTextIsRefusedWithWhy) {
    std::string text = testLibraryText();
    std::string newer = HelpLibraryFile::encode(text);
    // The version digit stands one character after the magic, hence the size plus 1.
    newer.replace(HelpLibraryFile::kMagic.size() + 1, 1, "2");
    EXPECT_NE(HelpLibraryFile::decode(newer).message.find("version 2"), std::string::npos);

    // A file whose checksum fits but whose text no compiler would have passed.
    HelpLibraryLoad broken = HelpLibraryFile::decode(HelpLibraryFile::encode(text + "[[x]]\n"));
    ASSERT_FALSE(broken.library);
    // The bad link is appended after the test source, so the expected number follows from the
    // length of that source and changes when lines are added to it.
    EXPECT_NE(broken.message.find("line 29"), std::string::npos) << broken.message;
}

class HelpLibrarySearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.empty());
        std::filesystem::create_directories(folder_ / "one");
        std::filesystem::create_directories(folder_ / "two");
        const char* help = std::getenv("HELP");
        // An unset HELP is kept apart from an empty one, so that TearDown can restore either
        // state.
        savedHelp_ = help ? std::optional<std::string>(help) : std::nullopt;
    }
    void TearDown() override {
        if (savedHelp_) {
            setenv("HELP", savedHelp_->c_str(), 1);
        } else {
            unsetenv("HELP");
        }
    }
    // The folder must exist already. The one-letter content is no library, yet find still answers
    // the path: the search does not judge what a file holds.
    std::string place(const std::string& where) {
        std::string path = (folder_ / where).string();
        std::ofstream(path) << "x";
        return path;
    }

    pm::testing::TempFolder temp_{"help-search-test"};
    // Initialised from temp_, so it must stay declared after it.
    const std::filesystem::path folder_ = temp_.path();
    std::optional<std::string> savedHelp_;
};

TEST_F(HelpLibrarySearchTest, PathsAsGivenThenBesideTheProgramThenAlongHelp) {
    std::string inTwo = place("two/lib.hlp");
    std::string inOne = place("one/lib.hlp");
    std::string one = (folder_ / "one").string(), two = (folder_ / "two").string();

    // The list opens with an empty entry and a folder that does not exist, and both must be passed
    // over. Folder two stands before one, so its lib.hlp wins though both folders have the file.
    setenv("HELP", (":/nonexistent:" + two + ":" + one).c_str(), 1);
    EXPECT_EQ(HelpLibrarySearch::find("lib.hlp"), inTwo);
    EXPECT_EQ(HelpLibrarySearch::find(inOne), inOne);
    EXPECT_EQ(HelpLibrarySearch::find(one + "/missing.hlp"), std::nullopt);
    // A folder of that name is no library.
    EXPECT_EQ(HelpLibrarySearch::find("two"), std::nullopt);
    unsetenv("HELP");
    EXPECT_EQ(HelpLibrarySearch::find("lib.hlp"), std::nullopt);

    // The test program's own library is built beside it.
    auto beside = HelpLibrarySearch::find("TestHelp.hlp");
    ASSERT_TRUE(beside);
    // /proc/self/exe links to the running program, so the expected folder does not depend on the
    // current directory.
    EXPECT_EQ(std::filesystem::path(*beside).parent_path(),
              std::filesystem::read_symlink("/proc/self/exe").parent_path());
    EXPECT_EQ(HelpLibrarySearch::folders().front(),
              std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

}  // namespace
}  // namespace pm::help
