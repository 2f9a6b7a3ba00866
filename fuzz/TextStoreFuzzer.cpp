// Any bytes, imported in chunks of any size, come back out of the text store byte for byte, also
// through small export buffers; any sequence of edits keeps the store sound, its line look-ups in
// agreement and a refused edit harmless; and undoing every edit gives the imported text back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pm/text/TextStore.h"

namespace {

using pm::text::TextStore;

void require(bool holds) {
    if (!holds) std::abort();
}

std::string wholeText(const TextStore& store) {
    return store.text(0, store.length());
}

void importInChunks(TextStore& store, const std::string& file, FuzzedDataProvider& input) {
    int64_t position = 0;
    for (size_t done = 0; done < file.size();) {
        const size_t size =
            std::min(file.size() - done, input.ConsumeIntegralInRange<size_t>(1, 64));
        position = store.importChunk(position, std::string_view(file).substr(done, size));
        require(position >= 0);
        done += size;
    }
    store.clearUndo();
}

void requireExportThrough(const TextStore& store, size_t capacity) {
    std::string buffer(capacity, '\0');
    std::string exported;
    int64_t position = 0;
    while (size_t copied = store.exportBytes(position, -1, buffer.data(), capacity)) {
        exported.append(buffer.data(), copied);
    }
    require(exported == wholeText(store));
}

void requireLinesAgree(const TextStore& store) {
    require(store.selfCheck());
    require(int64_t(wholeText(store).size()) == store.byteLength());
    for (int64_t line = 0; line < store.lineCount() && line < 256; ++line) {
        const int64_t start = store.lineStart(line);
        require(start >= 0 && start <= store.lineEnd(line));
        require(store.lineOfPosition(start) == line);
        require(store.lineEnd(line) - start == store.lineLength(line));
    }
    require(store.lineStart(store.lineCount()) == -1);
}

// One edit at places that may lie one past the end, where the store must refuse and keep the text.
void edit(TextStore& store, FuzzedDataProvider& input) {
    const int64_t from = input.ConsumeIntegralInRange<int64_t>(0, store.length() + 1);
    const int64_t to = input.ConsumeIntegralInRange<int64_t>(0, store.length() + 1);
    const std::string before = wholeText(store);
    bool done = false;
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            done = store.insert(from, input.ConsumeRandomLengthString(32));
            break;
        case 1:
            done = store.remove(from, to);
            break;
        default:
            done = store.replace(from, to, input.ConsumeRandomLengthString(32));
            break;
    }
    if (!done) require(wholeText(store) == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string file = input.ConsumeRandomLengthString(4096);
    TextStore store;
    importInChunks(store, file, input);
    require(wholeText(store) == file);
    requireExportThrough(store, input.ConsumeIntegralInRange<size_t>(2, 16));
    requireLinesAgree(store);

    for (int edits = input.ConsumeIntegralInRange(0, 16); edits > 0; --edits) {
        edit(store, input);
        requireLinesAgree(store);
    }
    while (store.canUndo()) require(store.undo().has_value());
    require(wholeText(store) == file);
    return 0;
}
