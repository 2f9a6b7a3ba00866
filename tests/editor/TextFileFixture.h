// A multi-line editor in the main window of a test application, and a private folder for the
// files it loads and saves.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/MultiLineEdit.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/pm/dos/CacheFolder.h"
#include "tests/support/TempFolder.h"

namespace quorvane::testing {

class TextFileTest : public FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        editor = static_cast<MultiLineEdit*>(
            app->makeWindow(new MultiLineEdit(app->main(), 5, "", 10, 10, 400, 300, -1)));
        ASSERT_NE(editor, nullptr);
        ASSERT_FALSE(folder.empty());
        // Another user must reach into it.
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    }
    void TearDown() override { FrameworkTest::TearDown(); }

    std::string path(const std::string& name) const { return folder + "/" + name; }
    void writeFile(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        chmod(path(name).c_str(), mode);
    }
    std::string contents(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The editor's text with each line break as it came in, as a file gets it.
    std::string text() const {
        std::string exported;
        std::string chunk(4096, '\0');
        editor->setImportExport(chunk.data(), ULONG(chunk.size()));
        editor->setFormat(MLFIE_CFTEXT);
        IPT position = 0;
        for (;;) {
            ULONG count = ULONG(chunk.size());
            const LONG length = editor->exportText(&position, &count);
            if (length <= 0) return exported;
            exported.append(chunk.data(), size_t(length));
        }
    }

    MultiLineEdit* editor = nullptr;
    pm::testing::TempFolder temp{"textfile"};
    const std::string folder = temp.path().string();
    pm::testing::CacheFolder cache;
};

}  // namespace quorvane::testing
