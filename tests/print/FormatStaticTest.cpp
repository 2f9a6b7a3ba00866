/*
 * Checks the text that each static control of a dialog shows once its format has been filled in.
 * One table drives everything: row i becomes the template item with id 200 + i, and the same id
 * ties a FormatStatic to that item and later finds the control to read. The template has to be
 * registered before the test builds the dialog, and the FormatStatic objects are attached before
 * the window is made.
 */
#include "print/FormatStatic.h"

#include <gtest/gtest.h>

#include "framework/Dialog.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/pmres.h"
#include "tests/print/PrintTestFixture.h"

namespace quorvane::testing {
namespace {

constexpr ULONG formatDialogId = 4100;

struct FormatCase {
    std::string format;
    const char* value;
    std::string shown;
};

// The template texts are read as the format; a format longer than 80 characters is cut before
// it is filled in, and the text filled in is cut at 83 characters.
const std::string eighty(80, 'f');
// Must stay above formatCases, which keeps a bare pointer into it; objects at this level are
// initialized in the order they are written.
const std::string longValue(100, 'v');
// In the fifth row "%s" stands at characters 81 and 82, so it is cut off and the value has no
// place to go. In the last row "connected to " takes 13 characters, which leaves room for 70 of
// the 100.
const std::vector<FormatCase> formatCases = {
    {"on the %s Printer", "Laser", "on the Laser Printer"},
    {"connected to %s", "LPT1", "connected to LPT1"},
    {"%s", nullptr, ""},
    {"100%% of %s", "it", "100% of it"},
    {eighty + "%s", "lost", eighty},
    {"connected to %s", longValue.c_str(), ("connected to " + longValue).substr(0, 83)},
};

class FormatStaticTest : public PrintTest {
  protected:
    static void SetUpTestSuite() {
        PrintTest::SetUpTestSuite();
        pm::DialogTemplate dialog{"Formats", WS_VISIBLE, FCF_TITLEBAR | FCF_DLGBORDER, 10, 10, 300,
                                  100,       {}};
        for (std::size_t i = 0; i < formatCases.size(); ++i) {
            dialog.items.push_back({WC_STATIC, formatCases[i].format, WS_VISIBLE | SS_TEXT, 5,
                                    LONG(5 + 10 * i), 290, 8, USHORT(200 + i)});
        }
        pm::core::ResourceRegistry::instance().add(Application::programModule, formatDialogId,
                                                   std::move(dialog));
    }
};

TEST_F(FormatStaticTest, EachTextIsItsTemplateFormatFilledInWithItsValue) {
    auto* dialog = new Dialog(app->main(), formatDialogId);
    for (std::size_t i = 0; i < formatCases.size(); ++i) {
        new FormatStatic(dialog, ULONG(200 + i), formatCases[i].value);
    }
    ASSERT_NE(app->makeWindow(dialog), nullptr);
    user->runUntilIdle();
    for (std::size_t i = 0; i < formatCases.size(); ++i) {
        SCOPED_TRACE(formatCases[i].format);
        EXPECT_EQ(driver->controlText(dialog->handle(), USHORT(200 + i)), formatCases[i].shown);
    }
    WinDestroyWindow(dialog->handle());
}

}  // namespace
}  // namespace quorvane::testing
