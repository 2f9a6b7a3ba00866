// File windows as MDI children of the editor's main frame: the untitled child asked about shows
// red while the unsaved-changes question is open, so that among several the right one is known.
#include <gtest/gtest.h>

#include <memory>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "editor/FileWindow.h"
#include "main/resources/EditorResources.h"
#include "mdi/MdiClient.h"
#include "mdi/MdiFrame.h"
#include "pm/pm.h"
#include "pm/testing/DialogDriver.h"
#include "pm/testing/ScriptedUser.h"
#include "tests/support/ApplicationFixture.h"

namespace quorvane::testing {
namespace {

class MainFrame : public MdiFrame {
  public:
    MainFrame() : MdiFrame(nullptr, "Quorvane") { setPlacement(10, 10, 800, 600); }
};

using MdiApplication = ApplicationWith<MainFrame>;

class FileWindowMdiTest : public ApplicationTest<MdiApplication> {
  protected:
    static void SetUpTestSuite() { registerEditorResources(Application::programModule); }

    // An untitled child with a changed text.
    FileWindow* changedChild() {
        auto* child = static_cast<FileWindow*>(
            app->main()->insertChild(makeObject<FileWindow>(app->main(), nullptr, nullptr)));
        user->runUntilIdle();
        if (child == nullptr) return nullptr;
        WinSendMsg(child->editor()->handle(), MLM_INSERT, MPFROMP("changed"), nullptr);
        return child;
    }

    std::unique_ptr<pm::testing::DialogDriver> driver =
        std::make_unique<pm::testing::DialogDriver>();
};

// The frame's close asks the child; while the box is up only the child asked about is red, and
// Cancel leaves it open with its colour back.
TEST_F(FileWindowMdiTest, TheUntitledChildAskedAboutIsRedWhileTheQuestionIsOpen) {
    FileWindow* asked = changedChild();
    FileWindow* other = changedChild();
    ASSERT_NE(asked, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(asked->isFlagSet(mdiChild));
    const LONG background = asked->editor()->queryBackColor();
    LONG askedColour = 0, otherColour = 0;
    user->whenIdle([&] {
        askedColour = asked->editor()->queryBackColor();
        otherColour = other->editor()->queryBackColor();
        driver->press(driver->activeDialog(), USHORT(MBID_CANCEL));
    });
    WinSendMsg(asked->handle(), WM_CLOSE, nullptr, nullptr);
    user->runUntilIdle();

    EXPECT_EQ(askedColour, CLR_RED);
    EXPECT_EQ(otherColour, background);
    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    EXPECT_EQ(driver->messageBoxes().back().owner, asked->handle());
    EXPECT_EQ(driver->messageBoxes().back().style, MB_YESNOCANCEL | MB_ICONQUESTION | MB_MOVEABLE);
    ASSERT_TRUE(WinIsWindow(ThreadAnchor::anchorBlock(), asked->handle()));
    EXPECT_EQ(asked->editor()->queryBackColor(), background);
    EXPECT_TRUE(asked->editor()->queryChanged());
}

}  // namespace
}  // namespace quorvane::testing
