// Any file loads into the editor as it is and is saved back byte for byte, whatever mix of line
// breaks, lone CRs and other bytes it holds and wherever the 16 KB chunks of reading and writing
// split them.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "app/Application.h"
#include "editor/TextFileReader.h"
#include "editor/TextFileWriter.h"
#include "framework/MultiLineEdit.h"
#include "framework/Window.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

class FuzzApplication : public Application {
  public:
    FuzzApplication() : Application("Quorvane") {}
    void initMainWindow() override { mainWindow_ = new (std::nothrow) Window(nullptr, "main"); }
};

// The editor on a headless screen and a folder for the files it loads and saves, made once for
// the whole run.
struct Session {
    Session() {
        app.start();
        editor = static_cast<MultiLineEdit*>(app.makeWindow(
            new (std::nothrow) MultiLineEdit(app.mainWindow(), 5, "", 10, 10, 400, 300, -1)));
        require(editor != nullptr);
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz.XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr);
        folder = pattern;
    }
    ~Session() { std::filesystem::remove_all(folder); }

    std::string contents(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    FuzzApplication app;
    MultiLineEdit* editor = nullptr;
    std::filesystem::path folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session session;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string loaded = session.folder / "loaded.txt";
    const std::string saved = session.folder / "saved.txt";
    std::ofstream(loaded, std::ios::binary | std::ios::trunc) << bytes;
    require(TextFileReader(*session.editor).load(loaded.c_str()) == FileError::none);
    require(TextFileWriter(*session.editor).write(saved.c_str()) == FileError::none);
    require(session.contents("saved.txt") == bytes);
    return 0;
}
