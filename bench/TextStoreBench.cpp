// Measures the text store on large files: what run-text-bench.sh compares with grep, dd, cp
// and vim. Each command prints "name=value" lines that the script reads.
//
//   text_store_bench generate lines|short|nobreak BYTES FILE
//   text_store_bench import FILE
//   text_store_bench export FILE OUT
//   text_store_bench search FILE PATTERN
//   text_store_bench changeall FILE PATTERN REPLACEMENT
//   text_store_bench typing FILE
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "pm/text/TextStore.h"

namespace {

using Clock = std::chrono::steady_clock;
using pm::text::TextStore;

// Serves both as the size of each read in load and as the export buffer, so import and export are
// timed with equal chunks.
constexpr size_t kChunk = 16384;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy so that sorting leaves the caller's samples in order. The list must not be empty;
// with an even count the upper of the two middle values is returned, so 200 samples give the 101st
// smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The second field of statm counts resident pages, so it is scaled by the page size: with
// 4096-byte pages, 1000 pages give 4000 KB. An unreadable file gives 0.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Linux reports ru_maxrss in kilobytes. It is the high-water mark of the whole process and never
// falls, even after memory is freed.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The message goes to stderr so that stdout carries nothing but the name=value lines.
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "text_store_bench: %s\n", why.c_str());
    std::exit(2);
}

// ---- Generated texts ----------------------------------------------------------------------------

struct Random {
    // The fixed seed makes every run generate the same text. It must not be zero, because the
    // shifts and XORs below would then yield zero for ever.
    uint64_t state = 0x2545F4914F6CDD1Dull;
    uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Both ends are included: between(0, 3) takes the remainder by 4 and gives 0 to 3. high must
    // not be below low.
    int between(int low, int high) { return low + static_cast<int>(next() % (high - low + 1)); }
    // Space to tilde holds no CR or LF, so line breaks come only from generate, and a "nobreak"
    // text has none.
    char printable() { return static_cast<char>(between(0x20, 0x7E)); }
};

// Writes exactly the requested number of bytes in blocks of about 1 MB. A kind other than
// "nobreak" or "short" gets lines of 60 to 100 characters.
void generate(const std::string& kind, size_t bytes, const std::string& path) {
    Random random;
    std::string out;
    out.reserve(bytes + 128);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fail("cannot create " + path);
    size_t written = 0;
    while (written < bytes) {
        out.clear();
        // The size is checked only between lines, so a block can pass 1 MB by up to 101 bytes: a
        // 100-character line and its CR LF added at one byte short.
        while (out.size() < (size_t{1} << 20)) {
            if (kind == "nobreak") {
                out += random.printable();
                continue;
            }
            int length = kind == "short" ? random.between(0, 3) : random.between(60, 100);
            for (int i = 0; i < length; ++i) out += random.printable();
            out += "\r\n";
        }
        // Cuts the last block to fit, even inside a line or between CR and LF. For 1500000 bytes
        // of "nobreak", the first block gives 1048576 and the second 451424.
        size_t take = std::min(out.size(), bytes - written);
        if (std::fwrite(out.data(), 1, take, file) != take) fail("cannot write " + path);
        written += take;
    }
    std::fclose(file);
}

// ---- Loading ------------------------------------------------------------------------------------

// Reads the file in 16 KB blocks, each imported at the insertion point the last one returned,
// the way the file window loads a file.
double load(TextStore& store, const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) fail("cannot open " + path);
    std::vector<char> buffer(kChunk);
    auto start = Clock::now();
    int64_t position = 0;
    for (;;) {
        ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0) fail("cannot read " + path);
        if (got == 0) break;
        position =
            store.importChunk(position, std::string_view(buffer.data(), static_cast<size_t>(got)));
        if (position < 0) fail("import failed");
    }
    // Taken before the close, so the figure covers reading the file as well as importing it.
    double elapsed = millisecondsSince(start);
    close(fd);
    return elapsed;
}

void importCommand(const std::string& path) {
    // Must be read before the store exists, so that peak_kb less baseline_kb shows what the import
    // added.
    long before = residentKilobytes();
    TextStore store;
    double elapsed = load(store, path);
    std::printf("import_ms=%.1f\nbytes=%lld\nlines=%lld\n", elapsed,
                static_cast<long long>(store.byteLength()),
                static_cast<long long>(store.lineCount()));
    std::printf("baseline_kb=%ld\npeak_kb=%ld\n", before, peakKilobytes());
}

void exportCommand(const std::string& path, const std::string& outPath) {
    TextStore store;
    load(store, path);
    std::vector<char> buffer(kChunk);
    int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) fail("cannot create " + outPath);
    auto start = Clock::now();
    int64_t position = 0;
    // Nothing in the loop moves position: it relies on exportBytes to advance it and to return 0
    // at the end of the text.
    while (size_t copied = store.exportBytes(position, -1, buffer.data(), buffer.size())) {
        // A short write counts as a failure too, since the rest of the chunk would be missing from
        // the output.
        if (write(fd, buffer.data(), copied) != static_cast<ssize_t>(copied)) fail("cannot write");
    }
    // Closing can report a late write error. It also falls inside the timed stretch, as the clock
    // is read only in the line below.
    if (close(fd) != 0) fail("cannot close");
    std::printf("export_ms=%.1f\n", millisecondsSince(start));
}

// ---- Search and change-all ----------------------------------------------------------------------

void searchCommand(const std::string& path, const std::string& pattern) {
    TextStore store;
    load(store, path);
    for (bool caseSensitive : {true, false}) {
        std::vector<double> times;
        bool found = false;
        // Each run repeats the same search from position 0, and the median of five, the third
        // smallest, keeps one slow run from setting the figure.
        for (int run = 0; run < 5; ++run) {
            auto start = Clock::now();
            found = store.search(pattern, 0, -1, caseSensitive).has_value();
            times.push_back(millisecondsSince(start));
        }
        std::printf("%s_ms=%.1f\n%s_found=%d\n", caseSensitive ? "search" : "search_nocase",
                    median(times), caseSensitive ? "search" : "search_nocase", found ? 1 : 0);
    }
}

void changeAllCommand(const std::string& path, const std::string& pattern,
                      const std::string& replacement) {
    TextStore store;
    load(store, path);
    // Drops whatever undo history the load left, so that the undo below can only be of the
    // change-all.
    store.clearUndo();
    // Only the first 4096 positions at most are kept for comparison, so restored=1 speaks for the
    // start of the text, not for changes further on.
    std::string original = store.text(0, std::min<int64_t>(store.length(), 4096));
    long before = residentKilobytes();
    auto start = Clock::now();
    pm::text::ChangeAllResult result = store.changeAll(pattern, replacement, 0, -1, true);
    double changeMs = millisecondsSince(start);
    // Read before the undo, so the growth includes what the store keeps to be able to take the
    // change back.
    long after = residentKilobytes();
    start = Clock::now();
    bool undone = store.undo().has_value();
    double undoMs = millisecondsSince(start);
    bool restored = store.text(0, std::min<int64_t>(store.length(), 4096)) == original;
    std::printf("changeall_ms=%.1f\nundo_ms=%.1f\nreplaced=%lld\ngrowth_kb=%ld\nrestored=%d\n",
                changeMs, undoMs, static_cast<long long>(result.count), after - before,
                undone && restored ? 1 : 0);
}

// ---- Typing -------------------------------------------------------------------------------------

// One typed character in the middle of the text, then the three look-ups a repaint needs. Each
// batch is undone afterwards (untimed) so the text keeps its size.
void typingCommand(const std::string& path) {
    TextStore store;
    load(store, path);
    store.clearUndo();
    // Computed once: each batch's undo brings the text back to this length, so every batch types
    // at the same place.
    const int64_t middle = store.length() / 2;
    constexpr int kPerBatch = 100;
    std::vector<double> perOperation;
    int64_t checksum = 0;
    for (int batch = 0; batch < 20000; ++batch) {
        auto start = Clock::now();
        for (int i = 0; i < kPerBatch; ++i) {
            int64_t position = middle + i;
            // The first character opens an undo step and the other 99 join it, so the single undo
            // after the batch removes all 100.
            store.insert(position, "x",
                         i == 0 ? pm::text::UndoMode::NewStep : pm::text::UndoMode::JoinPrevious);
            int64_t line = store.lineOfPosition(position + 1);
            // Summing the look-ups and printing the total keeps the compiler from dropping them as
            // unused.
            checksum += store.lineCount() + line + store.lineStart(line);
        }
        // Milliseconds for the batch become nanoseconds per character: 0.05 ms is 50000 ns, or 500
        // ns for each of the 100.
        perOperation.push_back(millisecondsSince(start) * 1e6 / kPerBatch);
        store.undo();
    }
    std::printf("typing_ns=%.1f\nchecksum=%lld\n", median(perOperation),
                static_cast<long long>(checksum));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "generate") {
        generate(args[1], std::stoull(args[2]), args[3]);
    } else if (args.size() == 2 && args[0] == "import") {
        importCommand(args[1]);
    } else if (args.size() == 3 && args[0] == "export") {
        exportCommand(args[1], args[2]);
    } else if (args.size() == 3 && args[0] == "search") {
        searchCommand(args[1], args[2]);
    } else if (args.size() == 4 && args[0] == "changeall") {
        changeAllCommand(args[1], args[2], args[3]);
    } else if (args.size() == 2 && args[0] == "typing") {
        typingCommand(args[1]);
    } else {
        fail("unknown command; see the comment at the top of TextStoreBench.cpp");
    }
    return 0;
}
