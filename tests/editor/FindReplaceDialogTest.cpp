// The find and replace dialogs: what they offer when they open, what OK stores in the edit
// window's search record and options, and a template that cannot be loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "main/resources/ResourceIds.h"
#include "pm/core/ResourceRegistry.h"
#include "tests/editor/EditWindowFixture.h"
#include "tests/support/ArtifactPath.h"

namespace quorvane::testing {
namespace {

TEST(FindReplaceTemplates, AreTheProgramsFindAndReplaceDialogs) {
    EXPECT_EQ(FindReplaceDialog::findTemplate, resource::findDialog);
    EXPECT_EQ(FindReplaceDialog::replaceTemplate, resource::replaceDialog);
}

using FindReplaceDialogTest = EditWindowTest;

// Texts, case and Change all come back; the origin is "From begining" whatever was chosen.
TEST_F(FindReplaceDialogTest, OpensWithTheRememberedChoicesAndTheOriginAtTheBeginning) {
    setText("cat dog cat");
    placeCursor(5);
    replace({"cat", true, true, "bird", true});
    ASSERT_EQ(text(), "cat dog bird");

    ShownDialog shownReplace;
    ShownDialog shownFind;
    std::string originText;
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        shownReplace = read(dialog);
        originText = driver->controlText(dialog, fromBeginningButton);
        user->saveScreenshot(pm::testing::artifactPath("replace-dialog.png"));
        driver->press(dialog, USHORT(DID_CANCEL));
    });
    command(command::replace);
    cancelDialog(&shownFind);
    command(command::find);

    EXPECT_EQ(shownReplace.caption, "Replace");
    EXPECT_EQ(shownReplace.find, "cat");
    EXPECT_EQ(shownReplace.replace, "bird");
    EXPECT_TRUE(shownReplace.findFieldFocused);
    EXPECT_EQ(shownReplace.findSelection, std::make_pair(USHORT(0), USHORT(3)))
        << "the find text is selected, so that typing replaces it";
    EXPECT_EQ(shownReplace.caseSensitive, 1);
    EXPECT_EQ(shownReplace.changeAll, 1);
    EXPECT_EQ(shownReplace.fromBeginning, 1);
    EXPECT_EQ(shownReplace.fromCursor, 0);
    EXPECT_EQ(originText, "From begining");

    EXPECT_EQ(shownFind.caption, "Find");
    EXPECT_EQ(shownFind.find, "cat");
    EXPECT_TRUE(shownFind.findFieldFocused);
    EXPECT_EQ(shownFind.caseSensitive, 1);
    EXPECT_EQ(shownFind.fromBeginning, 1);
    EXPECT_EQ(shownFind.fromCursor, 0);
}

TEST_F(FindReplaceDialogTest, AFirstDialogOffersNothingButTheBeginning) {
    ShownDialog shown;
    cancelDialog(&shown);
    command(command::replace);
    EXPECT_EQ(shown.find, "");
    EXPECT_EQ(shown.replace, "");
    EXPECT_EQ(shown.caseSensitive, 0);
    EXPECT_EQ(shown.changeAll, 0);
    EXPECT_EQ(shown.fromBeginning, 1);
}

// What OK stores, with options that had every bit set before. The dialog changes only the case
// and change-all bits; the Find dialog clears change-all and the replace text's length.
struct StoreCase {
    const char* name;
    bool replaceMode;
    SearchRequest request;
    ULONG options;
    IPT start;
    SHORT replaceLength;
};

class OkStoreTest : public EditWindowTest, public ::testing::WithParamInterface<StoreCase> {
  protected:
    // Each buffer has a guard byte behind the 101 bytes the dialog may write.
    char findText[FindReplaceDialog::textLimit + 2] = "old";
    char replaceText[FindReplaceDialog::textLimit + 2] = "older";
};

constexpr ULONG everyOption = MLFSEARCH_CASESENSITIVE | MLFSEARCH_SELECTMATCH | MLFSEARCH_CHANGEALL;

TEST_P(OkStoreTest, StoresTheChoiceInTheRecordInPlace) {
    const StoreCase& c = GetParam();
    MLE_SEARCHDATA search{sizeof(MLE_SEARCHDATA), findText, replaceText, 3, 5, 7, -1, 2};
    ULONG options = everyOption;
    auto* dialog = new FindReplaceDialog(
        &window(),
        c.replaceMode ? FindReplaceDialog::replaceTemplate : FindReplaceDialog::findTemplate,
        c.replaceMode, &search, &options);
    answerDialog(c.request);

    EXPECT_EQ(app->execDialog(dialog), DID_OK);
    EXPECT_STREQ(findText, c.request.find.c_str());
    EXPECT_EQ(search.cchFind, SHORT(c.request.find.size()));
    EXPECT_EQ(search.cchReplace, c.replaceLength);
    if (c.replaceMode) {
        EXPECT_STREQ(replaceText, c.request.replace->c_str());
    }
    EXPECT_EQ(search.iptStart, c.start);
    EXPECT_EQ(options, c.options);
    EXPECT_EQ(search.iptStop, -1);
    EXPECT_EQ(search.cchFound, 2) << "left to the platform";
}

INSTANTIATE_TEST_SUITE_P(
    FindReplaceDialog, OkStoreTest,
    ::testing::Values(
        StoreCase{"FindFromBeginning", false, {"dog"}, MLFSEARCH_SELECTMATCH, 0, 0},
        StoreCase{"FindCaseSensitiveFromCursor",
                  false,
                  {"Dog", true, true},
                  MLFSEARCH_SELECTMATCH | MLFSEARCH_CASESENSITIVE,
                  -1,
                  0},
        StoreCase{"ReplaceOne", true, {"a", false, false, "bc"}, MLFSEARCH_SELECTMATCH, 0, 2},
        StoreCase{"ReplaceAllFromCursor",
                  true,
                  {"a", false, true, "", true},
                  MLFSEARCH_SELECTMATCH | MLFSEARCH_CHANGEALL,
                  -1,
                  0},
        StoreCase{
            "ReplaceAllCaseSensitive", true, {"a", true, false, "b", true}, everyOption, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// However long the text in a field, the record gets at most 100 characters and the
// terminator: its buffers hold no more.
TEST_F(OkStoreTest, TextsLongerThanTheFieldsHoldAreCutToTheBuffers) {
    std::memset(findText, 0, sizeof findText);
    std::memset(replaceText, 0, sizeof replaceText);
    findText[FindReplaceDialog::textLimit + 1] = '#';
    replaceText[FindReplaceDialog::textLimit + 1] = '#';
    MLE_SEARCHDATA search{sizeof(MLE_SEARCHDATA), findText, replaceText, 0, 0, 0, -1, 0};
    ULONG options = MLFSEARCH_SELECTMATCH;
    auto* dialog = new FindReplaceDialog(&window(), FindReplaceDialog::replaceTemplate, true,
                                         &search, &options);
    const std::string longText(150, 'f');
    user->whenIdle([&] {
        HWND shown = driver->activeDialog();
        WinSetWindowText(driver->control(shown, findField), longText.c_str());
        WinSetWindowText(driver->control(shown, replaceField), longText.c_str());
        driver->press(shown, USHORT(DID_OK));
    });

    EXPECT_EQ(app->execDialog(dialog), DID_OK);
    EXPECT_EQ(search.cchFind, FindReplaceDialog::textLimit);
    EXPECT_EQ(search.cchReplace, FindReplaceDialog::textLimit);
    EXPECT_EQ(std::string(findText), longText.substr(0, FindReplaceDialog::textLimit));
    EXPECT_EQ(findText[FindReplaceDialog::textLimit + 1], '#');
    EXPECT_EQ(replaceText[FindReplaceDialog::textLimit + 1], '#');
}

// The template is gone: the run is reported as a window that could not be made, the window
// neither searches nor reports a search, and the dialog with its controls is freed (the
// sanitizer build would see them leak).
TEST_F(FindReplaceDialogTest, ADialogThatCannotBeMadeIsReportedAndNothingIsSearched) {
    auto& resources = pm::core::ResourceRegistry::instance();
    ASSERT_TRUE(
        resources.remove<pm::DialogTemplate>(Application::programModule, resource::replaceDialog));
    setText("cat");
    user->whenIdle([&] { driver->press(driver->activeDialog(), USHORT(MBID_YES)); });
    command(command::replace);
    registerEditorResources(Application::programModule);

    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    EXPECT_EQ(driver->messageBoxes().front().text.rfind("Window creation error", 0), 0u);
    EXPECT_EQ(app->exitCode(), 300);
    EXPECT_STREQ(window().searchData().pchFind, "");
    EXPECT_FALSE(window().canSearchAgain());
    EXPECT_EQ(selection(), std::make_pair(IPT(0), IPT(0)));
}

}  // namespace
}  // namespace quorvane::testing
