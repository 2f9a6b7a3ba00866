// Messages from the string table: the format filled with its values, the caption, each cut to
// the caller's capacity, the box shown with the caller's style, and empty texts where the table
// has none.
#include <gtest/gtest.h>

#include <string>

#include "framework/StringTableMessage.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/pmdlg.h"
#include "pm/testing/DialogDriver.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

constexpr ULONG formatId = 7101;
constexpr ULONG captionId = 7102;
constexpr ULONG missingId = 7103;

class StringTableMessageTest : public FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        addString(formatId, "Value %d of '%s' is 100%%");
        addString(captionId, "Odd Value");
    }
    void TearDown() override {
        for (ULONG id : {formatId, captionId})
            pm::core::ResourceRegistry::instance().remove<std::string>(Application::programModule,
                                                                       id);
        FrameworkTest::TearDown();
    }
    static void addString(ULONG id, std::string text) {
        pm::core::ResourceRegistry::instance().add(Application::programModule, id, std::move(text));
    }
};

constexpr StringTableMessage::Source roomy{.textId = formatId,
                                           .formatCapacity = 51,
                                           .textCapacity = 104,
                                           .captionId = captionId,
                                           .captionCapacity = 51};

TEST_F(StringTableMessageTest, FillsTheFormatAndShowsTheBoxWithTheCallersStyle) {
    pm::testing::DialogDriver driver;
    const HWND owner = app->main()->handle();
    user->whenIdle([&] { driver.press(driver.activeDialog(), MBID_NO); });
    const StringTableMessage message(roomy, {7, "x"});
    EXPECT_EQ(message.show(owner, MB_YESNO | MB_ICONQUESTION), MBID_NO);
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    const auto& shown = driver.messageBoxes().front();
    EXPECT_EQ(shown.text, "Value 7 of 'x' is 100%");
    EXPECT_EQ(shown.caption, "Odd Value");
    EXPECT_EQ(shown.style, ULONG(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(shown.owner, owner);
}

// The capacities count the terminator, as the platform's string loading does.
TEST_F(StringTableMessageTest, CutsEachTextToItsCapacity) {
    struct Case {
        LONG formatCapacity, textCapacity, captionCapacity;
        std::initializer_list<FormatArg> values;
        const char *text, *caption;
    };
    const Case cases[] = {
        {14, 104, 4, {7, "x"}, "Value 7 of '", "Odd"},
        {51, 8, 51, {7, "x"}, "Value 7", "Odd Value"},
        {51, 1, 1, {7, "x"}, "", ""},
        {0, 104, 0, {7, "x"}, "", ""},
        // Without values the entry is the text itself, "%%" and all.
        {0, 15, 51, {}, "Value %d of '%", "Odd Value"},
        {0, 104, 51, {}, "Value %d of '%s' is 100%%", "Odd Value"},
    };
    for (const Case& c : cases) {
        const StringTableMessage message({.textId = formatId,
                                          .formatCapacity = c.formatCapacity,
                                          .textCapacity = c.textCapacity,
                                          .captionId = captionId,
                                          .captionCapacity = c.captionCapacity},
                                         c.values);
        EXPECT_STREQ(message.text(), c.text) << c.formatCapacity << " " << c.textCapacity;
        EXPECT_STREQ(message.caption(), c.caption) << c.captionCapacity;
    }
}

TEST_F(StringTableMessageTest, EntriesTheTableLacksGiveEmptyTexts) {
    const StringTableMessage message({.textId = missingId,
                                      .formatCapacity = 51,
                                      .textCapacity = 104,
                                      .captionId = missingId,
                                      .captionCapacity = 51},
                                     {7});
    EXPECT_STREQ(message.text(), "");
    EXPECT_STREQ(message.caption(), "");
    char buffer[8] = "kept";
    EXPECT_EQ(loadText(missingId, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(StringTableMessageTest, LoadTextAnswersTheLengthAndLeavesABufferOfNoCapacityAlone) {
    char buffer[16] = "kept";
    EXPECT_EQ(loadText(captionId, buffer, sizeof buffer), 9);
    EXPECT_STREQ(buffer, "Odd Value");
    char untouched[8] = "kept";
    EXPECT_EQ(loadText(captionId, untouched, 0), 0);
    EXPECT_STREQ(untouched, "kept");
}

// Without an application there is no string table to read.
TEST(StringTableWithoutApplication, LoadTextEmptiesTheBuffer) {
    ASSERT_EQ(theApplication, nullptr);
    char buffer[8] = "kept";
    EXPECT_EQ(loadText(formatId, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
}  // namespace quorvane::testing
