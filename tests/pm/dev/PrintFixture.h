// What the printing tests share: a private folder, the output of the PDF tools, and a printer's
// device context with its presentation space in 0.1 mm, opened as a program opens it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pm/pmdev.h"
#include "pm/pmgpi.h"
#include "tests/support/TempFolder.h"

namespace pm::testing {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a command wrote to its standard output.
inline std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// The text of each page of a PDF as `pdftotext -layout` lays it out.
inline std::vector<std::string> pdfPageTexts(const std::filesystem::path& pdf) {
    const std::string text = commandOutput("pdftotext -layout '" + pdf.string() + "' -");
    std::vector<std::string> pages;
    std::string::size_type start = 0, feed;
    while ((feed = text.find('\f', start)) != std::string::npos) {
        pages.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

// A word's box on its page in points from the page's top left corner, as `pdftotext -bbox`
// gives it.
struct WordBox {
    int page = 0;  // from 1
    std::string word;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline std::vector<WordBox> pdfWords(const std::filesystem::path& pdf) {
    const std::string html = commandOutput("pdftotext -bbox '" + pdf.string() + "' -");
    std::vector<WordBox> words;
    int page = 0;
    std::istringstream lines(html);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<page ") != std::string::npos) ++page;
        WordBox box;
        box.page = page;
        char word[256] = {};
        if (std::sscanf(line.c_str(),
                        " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]",
                        &box.xMin, &box.yMin, &box.xMax, &box.yMax, word) == 5) {
            box.word = word;
            words.push_back(box);
        }
    }
    return words;
}

struct PrinterSpace {
    HDC hdc = 0;
    HPS hps = 0;
};

// Opens a printer as a program does: a queued context for the driver and logical address, and a
// presentation space in 0.1 mm associated with it.
inline PrinterSpace openPrinter(const char* driver, const char* address,
                                DRIVDATA* properties = nullptr) {
    DEVOPENSTRUC open{};
    open.pszLogAddress = const_cast<PSZ>(address);
    open.pszDriverName = const_cast<PSZ>(driver);
    open.pdriv = properties;
    PrinterSpace printer;
    printer.hdc = DevOpenDC(0, OD_QUEUED, "*", 4, reinterpret_cast<PDEVOPENDATA>(&open), 0);
    if (!printer.hdc) return printer;
    SIZEL page{0, 0};
    printer.hps = GpiCreatePS(0, printer.hdc, &page, PU_LOMETRIC | GPIA_ASSOC);
    return printer;
}

inline void closePrinter(const PrinterSpace& printer) {
    GpiAssociate(printer.hps, 0);
    DevCloseDC(printer.hdc);
    GpiDestroyPS(printer.hps);
}

inline LONG escape(HDC hdc, LONG code, const std::string& data = {}) {
    return DevEscape(hdc, code, LONG(data.size()),
                     reinterpret_cast<PBYTE>(const_cast<char*>(data.data())), nullptr, nullptr);
}

inline bool drawText(HPS hps, LONG x, LONG y, const std::string& text) {
    const POINTL at{x, y};
    return GpiCharStringAt(hps, &at, LONG(text.size()), text.c_str()) == GPI_OK;
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace pm::testing
