// What the print job tests share: the built-in PDF printer saving into a private folder, the
// editor in a fixed-pitch font, and texts of numbered lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pm/gpi/FontAttributes.h"
#include "tests/pm/dev/PrintFixture.h"
#include "tests/print/PrintApplicationFixture.h"

namespace quorvane::testing {

// "Line 0001" ... : lines that tell on paper which line of the text they are.
inline std::string numberedLine(int line) {
    char text[24];
    std::snprintf(text, sizeof text, "Line %04d", line);
    return text;
}

inline std::string numberedText(int lineCount) {
    std::string text;
    for (int line = 0; line < lineCount; ++line) {
        if (line > 0) text += "\n";
        text += numberedLine(line);
    }
    return text;
}

// The lines of a page as `pdftotext -layout` gives them, without blank ones and without the
// blanks that lay them out.
inline std::vector<std::string> pageLines(const std::string& page) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < page.size()) {
        std::string::size_type end = page.find('\n', start);
        if (end == std::string::npos) end = page.size();
        std::string line = page.substr(start, end - start);
        const auto first = line.find_first_not_of(' ');
        if (first != std::string::npos) {
            line.erase(0, first);
            line.erase(line.find_last_not_of(' ') + 1);
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

inline std::vector<std::vector<std::string>> pdfPageLines(const std::filesystem::path& pdf) {
    std::vector<std::vector<std::string>> pages;
    for (const std::string& page : pm::testing::pdfPageTexts(pdf)) pages.push_back(pageLines(page));
    return pages;
}

class PrintTest : public PrintApplicationTest {
  protected:
    // The editor's font in the tests: fixed pitch, so that positions on a line are easy to tell.
    static constexpr double fontPoints = 14;
    // Points on paper per unit of the printer's presentation space (0.1 mm).
    static constexpr double pointsPerUnit = 72.0 / 254.0;

    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        startApplication();
        ASSERT_NE(app->main(), nullptr);
        editor().setFont(pm::gpi::FontAttributes::forFace("Courier", fontPoints, 0));
        user->runUntilIdle();
    }

    void TearDown() override { stopApplication(); }

    EditWindow& window() const { return *app->main(); }
    MultiLineEdit& editor() const { return *window().editor(); }

    void setText(const std::string& text) {
        WinSetWindowText(editor().handle(), text.c_str());
        user->runUntilIdle();
    }
    void select(IPT start, IPT end) {
        editor().setSelection(start, end);
        user->runUntilIdle();
    }

    // The documents the PDF printer saved, by file name.
    std::vector<std::string> documents() const {
        std::vector<std::string> names = folder.fileNames();
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path document(const std::string& name) const { return folder.path() / name; }

    pm::testing::TempFolder folder;
    pm::testing::ScopedEnvironment outputFolder{"QUORVANE_PDF_DIR", folder.path().string()};
};

}  // namespace quorvane::testing
