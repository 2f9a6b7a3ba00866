#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pm/help/HelpSourceParser.h"
#include "pm/help/HelpSourceText.h"
#include "tests/support/TempFolder.h"

namespace pm::help {
namespace {

// The four panels every library needs, appended to a test's own panels.
const std::string kRequired =
    ":panel 1 index\n:title Index\n"
    ":panel 2 general\n:title General\n"
    ":panel 3 using-help\n:title Using help\n"
    ":panel 4 keys\n:title Keys\n";

// Writes a paragraph as one string, with a link as [text->panel], so that a single comparison
// covers wording, link bounds and targets. A target of 0 marks plain text; it cannot clash with a
// panel, as panel numbers start at 1.
std::string spansOf(const HelpParagraph& paragraph) {
    std::string all;
    for (const HelpSpan& span : paragraph.spans) {
        all += span.target ? "[" + span.text + "->" + std::to_string(span.target) + "]" : span.text;
    }
    return all;
}

// The appended lines end in CR LF while kRequired uses LF alone, so the parser has to accept both
// in one source.
TEST(HelpSource, PanelsParagraphsListsAndLinks) {
    auto result = HelpSourceParser::parse(kRequired +
                                          "# a comment\r\n"
                                          ":panel 40 more\r\n"
                                          ":title  More about it \r\n"
                                          "First line of a paragraph\r\n"
                                          "  and its second, with [[keys]] and [[the index|1]].\r\n"
                                          "\r\n"
                                          "- An item with a [[link|general]]\r\n"
                                          "  running on.\r\n"
                                          "- Another item\r\n"
                                          "\r\n"
                                          "\\- not an item, \\[[ not a link \\\\\r\n");
    ASSERT_TRUE(result.library) << result.error.line << ": " << result.error.message;
    const HelpPanel* panel = result.library->find("more");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->id, 40);
    EXPECT_EQ(panel->title, "More about it");
    ASSERT_EQ(panel->paragraphs.size(), 4u);
    // Source lines of one paragraph are joined by a single blank, whatever their indent. A bare
    // [[keys]] shows the title of its panel, Keys, while [[the index|1]] brings its own text and
    // names the target by number.
    EXPECT_EQ(spansOf(panel->paragraphs[0]),
              "First line of a paragraph and its second, with [Keys->4] and [the index->1].");
    EXPECT_TRUE(panel->paragraphs[1].listItem);
    EXPECT_EQ(spansOf(panel->paragraphs[1]), "An item with a [link->2] running on.");
    EXPECT_TRUE(panel->paragraphs[2].listItem);
    EXPECT_FALSE(panel->paragraphs[3].listItem);
    // A backslash takes the meaning from the mark after it. The doubled ones at the end of the C++
    // literal are two backslashes in the source and come out as one.
    EXPECT_EQ(spansOf(panel->paragraphs[3]), "- not an item, [[ not a link \\");
    EXPECT_EQ(result.library->idOf(HelpLibrary::kKeysName), 4);
}

// The source gives the index panel no text; its list is built by shownParagraphs. The lower-case
// alpha comes before General, so the order ignores case: by plain byte values it would come last.
// The index does not list itself.
TEST(HelpSource, TheIndexListsEveryOtherPanelByTitle) {
    auto result = HelpSourceParser::parse(kRequired + ":panel 9\n:title alpha\n");
    ASSERT_TRUE(result.library);
    const HelpLibrary& library = *result.library;
    auto shown = library.shownParagraphs(*library.find("index"));
    std::string titles;
    for (const HelpParagraph& paragraph : shown) titles += spansOf(paragraph) + ";";
    EXPECT_EQ(titles, "[alpha->9];[General->2];[Keys->4];[Using help->3];");
}

TEST(HelpSource, FaultsAreReportedWithTheirLine) {
    const struct {
        std::string source;
        int line;
        std::string says;
    } cases[] = {
        {"text first\n" + kRequired, 1, "before the first :panel"},
        {kRequired + ":panel 5\n:title A\n:panel 5 again\n:title B\n", 11,
         "already used on line 9"},
        {kRequired + ":panel 6 keys\n:title A\n", 9, "\"keys\" is already used on line 7"},
        {kRequired + ":panel 0\n", 9, "not within 1-65535"},
        {kRequired + ":panel 70000\n", 9, "not within 1-65535"},
        {kRequired + ":panel x1\n", 9, "not within 1-65535"},
        {kRequired + ":panel 5 9lives\n", 9, "must start with a letter"},
        {kRequired + ":panel 5 a b\n", 9, "at most a name"},
        {kRequired + ":panel 5\ntext\n", 9, "no :title"},
        {kRequired + ":panel 5\n:title A\n:title B\n", 11, "has a title already"},
        {kRequired + ":panel 5\n:title\n", 10, ":title without a text"},
        {kRequired + ":panel 5\n:title A\n:heading B\n", 11, "unknown directive :heading"},
        {kRequired + ":panel 5\n:title A\nSee [[keys\nhelp]].\n", 11, "not closed"},
        {kRequired + ":panel 5\n:title A\nSee [[text|]].\n", 11, "without a target"},
        {kRequired + ":panel 5\n:title A\n\nSee [[nowhere]].\nMore.\n", 12, "\"nowhere\""},
        {kRequired + ":panel 5\n:title A\nSee [[panel 7|7]].\n", 11, "\"7\""},
        {kRequired + ":panel 5\n:title A\nA bell \a rings\n", 11, "control character"},
        {":panel 1 index\n:title I\n:panel 2 general\n:title G\n:panel 3 keys\n:title K\n", 6,
         "no panel named \"using-help\""},
        {"", 0, "no panel named \"index\""},
    };
    for (const auto& c : cases) {
        auto result = HelpSourceParser::parse(c.source);
        ASSERT_FALSE(result.library) << c.source;
        EXPECT_EQ(result.error.line, c.line) << c.source;
        // Matches a piece of the message, so the wording around it is free to change.
        EXPECT_NE(result.error.message.find(c.says), std::string::npos)
            << result.error.message << "\n"
            << c.source;
    }
}

// The byte order mark at the start is dropped, é (C3 A9) becomes 0x82 and the line-drawing
// character U+2500 becomes 0xC4. The euro sign has no place in code page 850, so it is reported by
// code point and line instead of being replaced.
TEST(HelpSource, Utf8BecomesCodePage850AndWhatItCannotHoldIsAFault) {
    auto converted = HelpSourceText::fromUtf8(
        "\xEF\xBB\xBF"
        "caf\xC3\xA9 \xE2\x94\x80\n");
    ASSERT_TRUE(converted.text);
    EXPECT_EQ(*converted.text, "caf\x82 \xC4\n");

    auto euro = HelpSourceText::fromUtf8("line one\nline two \xE2\x82\xAC\n");
    ASSERT_FALSE(euro.text);
    EXPECT_EQ(euro.error.line, 2);
    EXPECT_NE(euro.error.message.find("U+20AC"), std::string::npos);

    for (std::string broken : {"\n\n\xC3", "\n\n\xC0\xAF", "\n\n\xED\xA0\x80", "\n\n\xF8\x88"}) {
        auto result = HelpSourceText::fromUtf8(broken);
        ASSERT_FALSE(result.text);
        EXPECT_EQ(result.error.line, 3);
    }
}

// The compiler as the build runs it.
class HelpCompilerRun : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    // Runs the compiler; answers its exit status and what it wrote to stderr.
    std::pair<int, std::string> compile(const std::string& source, const std::string& library) {
        // std::system hands back a status and no output, so stderr goes through a file.
        std::string errors = (folder_ / "errors.txt").string();
        // The single quotes let the paths hold blanks; a path with a single quote in it would
        // break the command.
        std::string command = std::string(QUORVANE_HELP_COMPILER) + " '" + source + "' '" +
                              library + "' 2>'" + errors + "'";
        // This is a wait status and not the plain exit code: on Linux an exit with 1 arrives as
        // 256. Compare it with zero and nothing else.
        int status = std::system(command.c_str());
        std::ifstream in(errors);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return {status, text};
    }

    std::string write(const std::string& name, const std::string& text) {
        std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    pm::testing::TempFolder temp_{"helpc"};
    // Takes its value from temp_, which therefore has to be declared first.
    const std::filesystem::path folder_ = temp_.path();
};

TEST_F(HelpCompilerRun, RejectsABadSourceWithItsLineAndWritesNothing) {
    std::string source = write("bad.txt", kRequired + ":panel 5\n:title A\nSee [[nowhere]].\n");
    std::string library = (folder_ / "bad.hlp").string();
    auto [status, errors] = compile(source, library);
    EXPECT_NE(status, 0);
    // The bad link is the third line after the eight of kRequired, hence 11. The message starts
    // with the source path exactly as it was given on the command line.
    EXPECT_NE(errors.find(source + ":11: error: link to \"nowhere\""), std::string::npos) << errors;
    // A file left behind after a failure could be taken for a finished library.
    EXPECT_FALSE(std::filesystem::exists(library));
}

TEST_F(HelpCompilerRun, WritesALibraryForAGoodSource) {
    std::string library = (folder_ / "good.hlp").string();
    auto [status, errors] = compile(QUORVANE_HELP_TEST_SOURCE, library);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_TRUE(std::filesystem::is_regular_file(library));
}

}  // namespace
}  // namespace pm::help
