/*
 * Checks how key strokes and the text typed by them are joined into input events. A composer gets
 * a press first and its text afterwards, holds the press until the text, another key or a flush
 * settles its character, and passes finished events to a sink. Most checks are rows of one table,
 * each a list of steps with the events they must yield, run by a single parameterised test. A
 * separate test looks at the waiting itself and at the time an event carries.
 */
#include "pm/display/KeyComposer.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "pm/pmwin.h"

namespace pm::display {
namespace {

// Keeps copies of the events, since deliver gets only a reference.
class RecordingSink : public InputSink {
  public:
    void deliver(const InputEvent& event) override { events.push_back(event); }
    std::vector<InputEvent> events;
};

struct Text {
    std::string utf8;
};
// Carries no data; it stands for the call that hands on a press still waiting for text.
struct Flush {};
using Step = std::variant<KeyStroke, Text, Flush>;

// What a key event must carry; the rest of the event is not looked at.
struct Expected {
    bool down;
    std::uint16_t virtualKey;
    std::uint8_t scanCode;
    std::uint8_t character;
    unsigned modifiers;
    bool repeat = false;
};

struct Case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<Step> steps;
    std::vector<Expected> expected;
};

// Fields not named keep their defaults, so this is a press with no virtual key. Such a key depends
// on the text that follows it.
KeyStroke press(char32_t keyCharacter, std::uint8_t scanCode, unsigned modifiers = 0) {
    return {.scanCode = scanCode, .keyCharacter = keyCharacter, .modifiers = modifiers};
}

// The scan code comes first here but second in pressVirtual. Both are plain integers, so swapped
// arguments would still compile.
KeyStroke release(std::uint8_t scanCode, std::uint16_t virtualKey = 0) {
    return {.down = false, .virtualKey = virtualKey, .scanCode = scanCode};
}

KeyStroke pressVirtual(std::uint16_t virtualKey, std::uint8_t scanCode,
                       std::uint8_t controlCharacter = 0, unsigned modifiers = 0) {
    return {.virtualKey = virtualKey,
            .scanCode = scanCode,
            .controlCharacter = controlCharacter,
            .modifiers = modifiers};
}

// Right Alt may be an ordinary Alt or AltGr, and the press alone can't tell which. The text after
// it decides.
KeyStroke pressRightAlt(char32_t keyCharacter, std::uint8_t scanCode) {
    return {.scanCode = scanCode,
            .keyCharacter = keyCharacter,
            .modifiers = ModAlt,
            .rightAltOnly = true};
}

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Characters are expected in code page 850, so U+00E4 becomes 0x84. With right Alt, q followed by
// "@" typed a different character and gives '@' without Alt, while f followed by "f" stays an Alt
// combination. Its text is swallowed, even after a flush, but a later "x" comes through alone. A
// press whose text never arrives is delivered with character 0, before the next key or its own
// release. The euro sign has no place in the code page and is skipped.
const std::vector<Case> cases = {
    {"PrintableKeyIsOneEventWithCharacterAndScanCode",
     {press('a', 0x1E), Text{"a"}, release(0x1E)},
     {{true, 0, 0x1E, 'a', 0}, {false, 0, 0x1E, 0, 0}}},
    {"ShiftedLetterTakesTheTypedCharacter",
     {press('a', 0x1E, ModShift), Text{"A"}},
     {{true, 0, 0x1E, 'A', ModShift}}},
    {"TypedCharacterIsConvertedToCodePage850",
     {press(U'\u00E4', 0x28), Text{"\xC3\xA4"}},
     {{true, 0, 0x28, 0x84, 0}}},
    {"SpaceKeepsItsVirtualKey",
     {KeyStroke{.virtualKey = VK_SPACE, .scanCode = 0x39, .keyCharacter = ' '}, Text{" "}},
     {{true, VK_SPACE, 0x39, ' ', 0}}},
    {"ControlCombinationTakesTheKeyCharacter",
     {press('c', 0x2E, ModCtrl), release(0x2E)},
     {{true, 0, 0x2E, 'c', ModCtrl}, {false, 0, 0x2E, 0, 0}}},
    {"AltCombinationIgnoresTheTextTheKeyboardSendsAfterIt",
     {press('f', 0x21, ModAlt), Text{"f"}, release(0x21)},
     {{true, 0, 0x21, 'f', ModAlt}, {false, 0, 0x21, 0, 0}}},
    {"AltGraphTypesItsCharacterWithoutAlt",
     {pressRightAlt('q', 0x10), Text{"@"}},
     {{true, 0, 0x10, '@', 0}}},
    {"RightAltWithoutAltGraphIsAnAltCombination",
     {pressRightAlt('f', 0x21), Text{"f"}, Text{"x"}},
     {{true, 0, 0x21, 'f', ModAlt}, {true, 0, 0, 'x', 0}}},
    {"RightAltThatTypesNothingIsAnAltCombination",
     {pressRightAlt('f', 0x21), Flush{}, Text{"f"}},
     {{true, 0, 0x21, 'f', ModAlt}}},
    {"NonTextKeysCarryTheirVirtualKeyAndControlCharacter",
     {pressVirtual(VK_LEFT, 0x63), pressVirtual(VK_NEWLINE, 0x1C, 0x0D),
      pressVirtual(VK_TAB, 0x0F, 0x09, ModCtrl), release(0x1C, VK_NEWLINE)},
     {{true, VK_LEFT, 0x63, 0, 0},
      {true, VK_NEWLINE, 0x1C, 0x0D, 0},
      {true, VK_TAB, 0x0F, 0x09, ModCtrl},
      {false, VK_NEWLINE, 0x1C, 0, 0}}},
    {"TextWithoutAKeyComesAsCharactersAloneAndSkipsWhatTheCodePageLacks",
     {Text{"\xC3\xA9\xE2\x82\xACx"}},
     {{true, 0, 0, 0x82, 0}, {true, 0, 0, 'x', 0}}},
    {"SeveralCharactersFromOneKeyOnlyTheFirstMergesWithIt",
     {press('e', 0x12), Text{"\xC2\xB4"
                             "e"}},
     {{true, 0, 0x12, 0xEF, 0}, {true, 0, 0, 'e', 0}}},
    {"KeyWithoutTextIsHandedOnBeforeTheNextKey",
     {press(U'\u00B4', 0x0D), press('e', 0x12), Text{"\xC3\xA9"}},
     {{true, 0, 0x0D, 0, 0}, {true, 0, 0x12, 0x82, 0}}},
    {"RepeatIsKept",
     {KeyStroke{.repeat = true, .scanCode = 0x1E, .keyCharacter = 'a'}, Text{"a"}},
     {{true, 0, 0x1E, 'a', 0, true}}},
    {"ReleaseHandsOnAPendingPress",
     {press('a', 0x1E), release(0x1E)},
     {{true, 0, 0x1E, 0, 0}, {false, 0, 0x1E, 0, 0}}},
};

class KeyComposition : public ::testing::TestWithParam<Case> {};

TEST_P(KeyComposition, ProducesTheExpectedEvents) {
    KeyComposer composer;
    RecordingSink sink;
    for (const Step& step : GetParam().steps) {
        // get_if gives null for any other kind of step, so just one of these three lines acts on
        // each.
        if (auto* stroke = std::get_if<KeyStroke>(&step)) composer.key(*stroke, sink);
        if (auto* text = std::get_if<Text>(&step)) composer.text(text->utf8, 0, sink);
        if (std::holds_alternative<Flush>(step)) composer.flush(sink);
    }
    // Delivers a press still pending after the last step, so that it is counted too.
    composer.flush(sink);

    const std::vector<Expected>& expected = GetParam().expected;
    // Must stop the test on a mismatch, as the loop below indexes both lists with the same i.
    ASSERT_EQ(sink.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        const InputEvent& event = sink.events[i];
        EXPECT_EQ(event.kind, InputKind::Key);
        EXPECT_EQ(event.keyDown, expected[i].down);
        EXPECT_EQ(event.virtualKey, expected[i].virtualKey);
        EXPECT_EQ(event.scanCode, expected[i].scanCode);
        EXPECT_EQ(event.character, expected[i].character);
        EXPECT_EQ(event.modifiers, expected[i].modifiers);
        EXPECT_EQ(event.repeat, expected[i].repeat);
    }
}

INSTANTIATE_TEST_SUITE_P(KeyComposer, KeyComposition, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyComposer, PressWaitsForItsTextAndKeepsItsTime) {
    KeyComposer composer;
    RecordingSink sink;
    KeyStroke stroke = press('a', 0x1E);
    // The press is stamped 1234 and its text 1240. The joined event must keep the moment the key
    // went down.
    stroke.timeMs = 1234;
    composer.key(stroke, sink);
    EXPECT_TRUE(composer.hasPending());
    EXPECT_TRUE(sink.events.empty());
    composer.text("a", 1240, sink);
    EXPECT_FALSE(composer.hasPending());
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].timeMs, 1234u);
}

}  // namespace
}  // namespace pm::display
