// Any file loads into the editor as it is: what the editor exports afterwards is the file byte for
// byte, whatever mix of line breaks, lone CRs and other bytes it holds and wherever its 16 KB
// chunks split them.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "app/Application.h"
#include "editor/TextFileReader.h"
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

// The editor on a headless screen and the file it loads, made once for the whole run.
struct Session {
    Session() {
        app.start();
        editor = static_cast<MultiLineEdit*>(app.makeWindow(
            new (std::nothrow) MultiLineEdit(app.mainWindow(), 5, "", 10, 10, 400, 300, -1)));
        require(editor != nullptr);
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz.XXXXXX").string();
        require(mkstemp(pattern.data()) >= 0);
        file = pattern;
    }
    ~Session() { unlink(file.c_str()); }

    std::string exported() const {
        std::string text;
        std::string chunk(4096, '\0');
        editor->setImportExport(chunk.data(), ULONG(chunk.size()));
        editor->setFormat(MLFIE_CFTEXT);
        IPT position = 0;
        for (;;) {
            ULONG count = ULONG(chunk.size());
            const LONG length = editor->exportText(&position, &count);
            if (length <= 0) return text;
            text.append(chunk.data(), size_t(length));
        }
    }

    FuzzApplication app;
    MultiLineEdit* editor = nullptr;
    std::string file;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session session;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(session.file, std::ios::binary | std::ios::trunc) << bytes;
    TextFileReader reader(*session.editor);
    require(reader.load(session.file.c_str()) == FileError::none);
    require(session.exported() == bytes);
    return 0;
}
