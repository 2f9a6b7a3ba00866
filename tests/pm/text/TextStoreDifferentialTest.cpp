// Random edits, imports, searches and undos applied to the store and to a plain model side by
// side; after every step the two must agree on everything the store answers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TextModel.h"
#include "pm/text/TextStore.h"

namespace pm::text {
namespace {

using testing::TextModel;

// Drives one TextStore and one TextModel through the same edits, with all random choices drawn
// from a generator seeded once, so a seed repeats its run. The model has no undo; a stack of
// copies taken before each step stands in for it. An ASSERT_ that fails leaves just the method it
// stands in, so the loop in the test asks after each step whether to go on.
class DifferentialRun {
  public:
    explicit DifferentialRun(uint64_t seed) : random_(seed) {}

    void step() {
        using Action = void (DifferentialRun::*)();
        // Each number is the bound below which the action is chosen, so the gaps are the weights
        // in percent: 0 to 21 inserts, 22 to 33 removes. The bounds must rise and end at 100. For
        // a long text the fixed choice 25 lands on removeRange.
        static constexpr std::pair<int, Action> kActions[] = {
            {22, &DifferentialRun::insertText},   {34, &DifferentialRun::removeRange},
            {40, &DifferentialRun::replaceRange}, {50, &DifferentialRun::importChunks},
            {60, &DifferentialRun::typeRun},      {70, &DifferentialRun::undo},
            {80, &DifferentialRun::search},       {86, &DifferentialRun::changeAll},
            {90, &DifferentialRun::group},        {92, &DifferentialRun::forget},
            {100, &DifferentialRun::checkExport}};
        // Long texts get cut down, so that the plain model stays quick.
        int choice = model_.length() > 30000 ? 25 : static_cast<int>(pick(0, 99));
        for (auto [below, action] : kActions) {
            if (choice < below) {
                (this->*action)();
                break;
            }
        }
        checkAgreement();
    }

    std::string trace() const { return trace_; }

  private:
    // Both ends are included, and low must not exceed high. Adding or dropping a draw anywhere
    // changes all that follows for the same seed.
    int64_t pick(int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(random_);
    }

    // Short strings over an alphabet rich in the bytes that matter: breaks, CRs, case pairs of
    // ASCII and code page 850, and NUL.
    std::string randomText(int64_t maxLength) {
        // The NUL needs a counted string, since a literal would come out empty. Atoms have up to
        // three bytes, so a text can run two past the length drawn.
        static const std::vector<std::string> kAtoms = {
            "a",    "b",    "A",    "B",    "x",  "\r",     "\n", "\r\n", std::string(1, '\0'),
            "\x82", "\x90", "\x84", "\x8e", "ab", "\r\r\n", " "};
        std::string text;
        int64_t length = pick(0, maxLength);
        while (static_cast<int64_t>(text.size()) < length)
            text += kAtoms[static_cast<size_t>(pick(0, static_cast<int64_t>(kAtoms.size()) - 1))];
        return text;
    }

    std::string randomPattern() {
        static const std::vector<std::string> kAtoms = {"a",  "b",    "A",    "x",    "\r",
                                                        "\n", "\r\n", "\x82", "\x90", "ab"};
        std::string pattern;
        int64_t atoms = pick(1, 3);
        for (int64_t i = 0; i < atoms; ++i)
            pattern +=
                kAtoms[static_cast<size_t>(pick(0, static_cast<int64_t>(kAtoms.size()) - 1))];
        return pattern;
    }

    int64_t randomPosition() { return pick(0, model_.length()); }

    // Mirrors the store's undo steps with snapshots of the model.
    void beforeEdit(bool joinPrevious, bool isImport, int64_t importAt = -1) {
        // Has to run before the model changes, because the copy pushed here is what undo brings
        // back.
        bool join;
        if (groupDepth_ > 0) {
            // In a group the first edit opens a step and the later ones join it, whatever they ask
            // for themselves.
            join = groupStarted_;
            groupStarted_ = true;
        } else if (isImport) {
            // A chunk joins if it starts where the last import ended: after one that ended at 9,
            // the next at 9 shares its step.
            join = lastImportEnd_ >= 0 && importAt == lastImportEnd_;
        } else {
            join = joinPrevious && !snapshots_.empty();
        }
        if (!join) snapshots_.push_back(model_);
        // Any edit breaks a run of imports; importChunks sets the new end after this call.
        lastImportEnd_ = -1;
    }

    void insertText() {
        int64_t at = randomPosition();
        std::string text =
            pick(0, 20) == 0
                ? std::string(static_cast<size_t>(pick(1000, 5000)), 'q') + randomText(8)
                : randomText(12);
        trace_ += "insert " + std::to_string(at) + "\n";
        bool join = pick(0, 3) == 0;
        // An empty insert makes no undo step, yet the store must still report success.
        if (!text.empty()) beforeEdit(join, false);
        ASSERT_TRUE(store_.insert(at, text, join ? UndoMode::JoinPrevious : UndoMode::NewStep));
        model_.insertUser(at, text);
    }

    void removeRange() {
        int64_t from = randomPosition();
        // Long texts get cut down, so that the plain model stays quick.
        int64_t longest = model_.length() > 30000 ? 20000 : pick(0, 4) == 0 ? 5000 : 20;
        int64_t to = std::min(model_.length(), from + pick(0, longest));
        trace_ += "remove " + std::to_string(from) + " " + std::to_string(to) + "\n";
        bool join = pick(0, 3) == 0;
        if (from < to) beforeEdit(join, false);
        ASSERT_TRUE(store_.remove(from, to, join ? UndoMode::JoinPrevious : UndoMode::NewStep));
        model_.remove(from, to);
    }

    void replaceRange() {
        int64_t from = randomPosition();
        int64_t to = std::min(model_.length(), from + pick(0, 30));
        std::string text = randomText(10);
        trace_ += "replace " + std::to_string(from) + " " + std::to_string(to) + "\n";
        if (from < to || !text.empty()) beforeEdit(false, false);
        ASSERT_TRUE(store_.replace(from, to, text));
        // The break form is judged after the removal: if the only LF goes and "\n" comes in, it
        // becomes a CRLF, and the store must do the same.
        model_.remove(from, to);
        model_.insertUser(from, text);
    }

    void importChunks() {
        int64_t at = randomPosition();
        int64_t chunks = pick(1, 4);
        trace_ += "import " + std::to_string(at) + " x" + std::to_string(chunks) + "\n";
        for (int64_t i = 0; i < chunks; ++i) {
            std::string bytes = pick(0, 6) == 0
                                    ? std::string(static_cast<size_t>(pick(1000, 20000)), 'z')
                                    : randomText(16);
            // A CR at the end of one chunk and an LF at the start of the next split a pair across
            // the calls, which the model joins again.
            if (pick(0, 2) == 0) bytes += "\r";
            if (pick(0, 2) == 0) bytes.insert(0, "\n");
            int64_t expected = at;
            if (!bytes.empty()) {
                beforeEdit(false, true, at);
                expected = model_.importChunk(at, bytes);
                lastImportEnd_ = expected;
            }
            int64_t next = store_.importChunk(at, bytes);
            ASSERT_EQ(next, expected);
            at = next;
        }
    }

    void typeRun() {
        int64_t at = randomPosition();
        int64_t keys = pick(1, 12);
        trace_ += "type " + std::to_string(at) + " x" + std::to_string(keys) + "\n";
        // Outside a group the first key opens a step and the rest join it, so one undo takes back
        // the whole run.
        for (int64_t i = 0; i < keys; ++i) {
            if (pick(0, 5) == 0 && at > 0) {
                beforeEdit(i > 0, false);
                ASSERT_TRUE(
                    store_.remove(at - 1, at, i > 0 ? UndoMode::JoinPrevious : UndoMode::NewStep));
                model_.remove(at - 1, at);
                --at;
                continue;
            }
            std::string key =
                pick(0, 8) == 0 ? "\n" : std::string(1, static_cast<char>('a' + pick(0, 25)));
            beforeEdit(i > 0, false);
            ASSERT_TRUE(store_.insert(at, key, i > 0 ? UndoMode::JoinPrevious : UndoMode::NewStep));
            int64_t before = model_.length();
            model_.insertUser(at, key);
            at += model_.length() - before;
        }
    }

    void undo() {
        trace_ += "undo\n";
        ASSERT_EQ(store_.canUndo(), !snapshots_.empty());
        restored_ = store_.undo();
        bool undone = restored_.has_value();
        ASSERT_EQ(undone, !snapshots_.empty());
        if (undone) {
            model_ = snapshots_.back();
            snapshots_.pop_back();
        }
        lastImportEnd_ = -1;
        // The group stays open, but its step is gone, so the next edit must start a new one.
        if (groupDepth_ > 0) groupStarted_ = false;
    }

    void search() {
        std::string pattern = randomPattern();
        int64_t from = randomPosition();
        int64_t stop = pick(0, 3) == 0 ? -1 : pick(from, model_.length());
        bool caseSensitive = pick(0, 1) == 0;
        auto expected = model_.search(pattern, from, stop, caseSensitive);
        auto found = store_.search(pattern, from, stop, caseSensitive);
        ASSERT_EQ(found.has_value(), expected.has_value()) << "search from " << from;
        if (expected) {
            ASSERT_EQ(found->position, expected->position);
            ASSERT_EQ(found->length, expected->length);
        }
    }

    void changeAll() {
        // Runs of one letter in the long inserts and imports give the store enough matches to
        // rebuild the range instead of replacing match by match.
        std::string pattern = pick(0, 3) == 0
                                  ? std::string(static_cast<size_t>(pick(1, 2)), "qz"[pick(0, 1)])
                                  : randomPattern();
        std::string replacement = randomText(4);
        int64_t from = randomPosition();
        int64_t stop = pick(0, 2) == 0 ? -1 : pick(from, model_.length());
        bool caseSensitive = pick(0, 1) == 0;
        trace_ += "changeAll " + std::to_string(from) + " " + std::to_string(stop) + "\n";
        TextModel before = model_;
        ChangeAllResult expected =
            model_.changeAll(pattern, replacement, from, stop, caseSensitive);
        // Read before beforeEdit sets groupStarted_. If the change joins a group's earlier edits,
        // undo restores more than this change, and the range check would not apply.
        bool ownStep = groupDepth_ == 0 || !groupStarted_;
        if (expected.count > 0) {
            TextModel changed = model_;
            // The model was changed first to learn the count, but the snapshot must hold the text
            // from before, so the old text is put back while it is taken.
            model_ = before;
            beforeEdit(false, false);
            model_ = changed;
        }
        ChangeAllResult result = store_.changeAll(pattern, replacement, from, stop, caseSensitive);
        ASSERT_EQ(result.count, expected.count);
        if (expected.count == 0) return;
        ASSERT_EQ(result.lastPosition, expected.lastPosition);
        ASSERT_EQ(result.replacementLength, expected.replacementLength);
        if (ownStep && pick(0, 2) == 0) {
            undo();
            checkRestoredRange(before, pattern, from, stop, caseSensitive, expected);
        }
    }

    // Undoing a change-all of its own step puts back a range that covers every match and lies
    // within the range the change was asked for.
    void checkRestoredRange(const TextModel& before, const std::string& pattern, int64_t from,
                            int64_t stop, bool caseSensitive, const ChangeAllResult& changed) {
        auto first = before.search(pattern, from, stop, caseSensitive);
        ASSERT_TRUE(first && restored_);
        // All matches have the same length in elements. Each earlier replacement moved the last
        // match by growth: changing X to "--" in "aXbXc" gives lastPosition 4, count 2 and growth
        // 1, so the old end is 4 - 1 + 1 = 4, right behind the second X.
        int64_t growth = changed.replacementLength - first->length;
        int64_t lastEnd = changed.lastPosition - (changed.count - 1) * growth + first->length;
        ASSERT_LE(from, restored_->from);
        ASSERT_LE(restored_->from, first->position);
        ASSERT_LE(lastEnd, restored_->to);
        ASSERT_LE(restored_->to, stop < 0 ? before.length() : stop);
    }

    void group() {
        if (groupDepth_ > 0 && pick(0, 1) == 0) {
            store_.endUndoGroup();
            --groupDepth_;
        } else if (groupDepth_ < 2) {
            store_.beginUndoGroup();
            // An inner group belongs to the step of the outer one, so only the outermost start
            // resets the flag.
            if (groupDepth_++ == 0) groupStarted_ = false;
        }
    }

    void forget() {
        store_.clearUndo();
        snapshots_.clear();
        lastImportEnd_ = -1;
        // The step of an open group was dropped too, so its next edit needs a new snapshot.
        groupStarted_ = false;
    }

    void checkExport() {
        int64_t position = randomPosition();
        int64_t stop = pick(0, 2) == 0 ? -1 : pick(position, model_.length());
        int64_t end = stop < 0 ? model_.length() : stop;
        std::string exported;
        char buffer[8];
        while (position < end) {
            auto capacity = static_cast<size_t>(pick(1, 8));
            int64_t before = position;
            size_t copied = store_.exportBytes(position, stop, buffer, capacity);
            // Nothing copied is right only where a CRLF meets a buffer of one byte. The position
            // must stay, and the loop tries again until a larger capacity is drawn.
            if (copied == 0) {
                ASSERT_EQ(capacity, 1u);
                ASSERT_EQ(model_.bytes(position, position + 1), "\r\n");
                continue;
            }
            ASSERT_EQ(std::string(buffer, copied), model_.bytes(before, position));
            exported.append(buffer, copied);
        }
        ASSERT_EQ(position, end);
    }

    void checkAgreement() {
        ASSERT_TRUE(store_.selfCheck());
        ASSERT_EQ(store_.length(), model_.length());
        ASSERT_EQ(store_.lineCount(), model_.lineCount());
        ASSERT_EQ(store_.text(0, store_.length()), model_.bytes());
        ASSERT_EQ(store_.breakForm(), model_.breakForm());
        int64_t from = randomPosition();
        int64_t to = pick(from, model_.length());
        ASSERT_EQ(store_.text(from, to), model_.bytes(from, to));
        ASSERT_EQ(store_.byteLength(), static_cast<int64_t>(model_.bytes().size()));
        int64_t position = randomPosition();
        ASSERT_EQ(store_.lineOfPosition(position), model_.lineOfPosition(position));
        ASSERT_EQ(store_.charAt(position), model_.charAt(position));
        // Reaches one line past either end, where both sides must answer -1.
        int64_t line = pick(-1, model_.lineCount());
        ASSERT_EQ(store_.lineStart(line), model_.lineStart(line)) << "line " << line;
        ASSERT_EQ(store_.lineLength(line), model_.lineLength(line)) << "line " << line;
        // Each snapshot is a full copy of the text, so the stack is cut off here, in the store and
        // the model alike.
        if (snapshots_.size() > 60) forget();
    }

    std::mt19937_64 random_;
    TextStore store_;
    TextModel model_;
    // One text per undo step, the newest last, each as it was before the step.
    std::vector<TextModel> snapshots_;
    std::optional<TextRange> restored_;  // what the last undo answered
    // -1 while there is no import to go on from.
    int64_t lastImportEnd_ = -1;
    int groupDepth_ = 0;
    bool groupStarted_ = false;
    std::string trace_;
};

TEST(TextStoreDifferential, AgreesWithPlainModelOverRandomEdits) {
    using Clock = std::chrono::steady_clock;
    // QUORVANE_FUZZ_SECONDS lets a developer run it longer than the few seconds CI spends.
    const char* seconds = std::getenv("QUORVANE_FUZZ_SECONDS");
    const auto deadline = Clock::now() + std::chrono::seconds(seconds ? std::atoi(seconds) : 4);
    int steps = 0;
    for (uint64_t seed = 1; Clock::now() < deadline; ++seed) {
        DifferentialRun run(seed);
        // Each seed starts with an empty store and gets at most 400 steps; the clock is read
        // before every step, so the deadline is overrun by one step at most.
        for (int i = 0; i < 400 && Clock::now() < deadline; ++i, ++steps) {
            run.step();
            if (::testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << "seed " << seed << " step " << i << "\n" << run.trace();
                return;
            }
        }
    }
    // Catches a run that passes because it hardly did anything.
    EXPECT_GT(steps, 50);
}

}  // namespace
}  // namespace pm::text
