// Start-up, the message loop, quitting and shutdown of the application object.
#include <gtest/gtest.h>

#include <cstdio>

#include "framework/Commands.h"
#include "framework/Dialog.h"
#include "main/resources/EditorResources.h"
#include "pm/testing/DialogDriver.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

using pm::testing::DialogDriver;

// The tests watch the application from outside: they compare its state, the windows that still
// exist, the message boxes shown and the journal, to which the test windows add a line when asked
// whether they may close and when freed. What the user does is queued beforehand as whenIdle
// steps, because run, execDialog and an error box hold the calling thread until such a step acts.
// In this fixture the application has already started with a main window. The suites further down
// construct their own application instead, so that they can change what start-up meets and call
// start themselves.
class ApplicationTest : public FrameworkTest {
  protected:
    // GoogleTest calls this once before the suite's first test. The tests further down that use
    // plain TEST have no such hook and register the resources themselves.
    static void SetUpTestSuite() { registerEditorResources(Application::programModule); }

    // Makes a child of the main window that writes to the same journal, so the order of parent and
    // child can be compared. The test does not delete it: it is freed when the main window goes.
    TestWindow* makeEditor(PCSZ title) {
        auto* child = new TestWindow(app->main(), title, &app->journal);
        child->creation().cx = child->creation().cy = 100;
        return static_cast<TestWindow*>(app->makeWindow(child));
    }

    // Posts to the queue itself and not to a window, so no window procedure sees the message and
    // the loop has to deal with it.
    void postQuitFromOutside() {
        WinPostQueueMsg(ThreadAnchor::messageQueue(), WM_QUIT, nullptr, nullptr);
    }
};

TEST_F(ApplicationTest, StartUpMakesShowsAndActivatesTheMainWindow) {
    EXPECT_EQ(theApplication, app.get());
    EXPECT_STREQ(app->appTitle(), "Quorvane");
    EXPECT_EQ(app->resourceModule(), 0u);
    EXPECT_NE(ThreadAnchor::anchorBlock(), 0u);
    EXPECT_NE(ThreadAnchor::messageQueue(), 0u);
    HWND main = app->main()->handle();
    ASSERT_NE(main, 0u);
    EXPECT_TRUE(WinIsWindowVisible(main));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), main);
    EXPECT_FALSE(app->quitting());
    EXPECT_EQ(app->exitCode(), 0);
    EXPECT_EQ(app->helpInstance(), 0u);
}

// A refusal must undo nothing and leave the application able to ask again. The journal therefore
// holds two full rounds of questions, main window before child, and then the child freed before
// its parent.
TEST_F(ApplicationTest, ClosingWhileAChildRefusesLeavesEverythingOpenAndClosingAgainEndsTheLoop) {
    TestWindow* editor = makeEditor("editor");
    editor->agreesToClose = false;
    HWND main = app->main()->handle();
    user->whenIdle([&] { WinPostMsg(main, WM_CLOSE, nullptr, nullptr); });
    // This step runs once the queue is idle again, after the first WM_CLOSE has been handled, so
    // it sees the state the refusal left.
    user->whenIdle([&] {
        EXPECT_TRUE(WinIsWindow(hab, main));
        EXPECT_FALSE(app->quitting());
        editor->agreesToClose = true;
        WinPostMsg(main, WM_CLOSE, nullptr, nullptr);
    });
    app->run();
    // A loop that had ended on the refusal would have left the second step waiting.
    EXPECT_FALSE(user->hasPendingSteps());
    EXPECT_TRUE(app->quitting());
    EXPECT_EQ(app->mainWindow(), nullptr);
    EXPECT_FALSE(WinIsWindow(hab, main));
    EXPECT_EQ(app->journal, (Journal{"main:canClose", "editor:canClose", "main:canClose",
                                     "editor:canClose", "editor:freed", "main:freed"}));
}

// The first WM_QUIT makes the application ask its windows. When they agree, destroying the main
// window posts a second WM_QUIT, and that one ends the loop.
TEST_F(ApplicationTest, QuitFromOutsideWithAgreementEndsOnTheSecondQuit) {
    makeEditor("editor");
    pm::testing::MessageSpy spy;
    spy.ignore(WM_PAINT);
    user->whenIdle([&] { postQuitFromOutside(); });
    app->run();
    EXPECT_EQ(app->mainWindow(), nullptr);
    EXPECT_EQ(app->journal,
              (Journal{"main:canClose", "editor:canClose", "editor:freed", "main:freed"}));
    // Nothing is left in the queue: the loop ended on the WM_QUIT of the destroy protocol.
    QMSG left{};
    EXPECT_FALSE(WinPeekMsg(hab, &left, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// WM_QUIT makes WinGetMsg answer FALSE, which would end a plain message loop. After a refusal the
// loop has to go back to waiting, or the second step would not run.
TEST_F(ApplicationTest, QuitFromOutsideWhileAChildRefusesKeepsRunning) {
    TestWindow* editor = makeEditor("editor");
    editor->agreesToClose = false;
    user->whenIdle([&] { postQuitFromOutside(); });
    user->whenIdle([&] {
        EXPECT_NE(app->mainWindow(), nullptr);
        EXPECT_FALSE(app->quitting());
        editor->agreesToClose = true;
        postQuitFromOutside();
    });
    app->run();
    EXPECT_FALSE(user->hasPendingSteps())
        << "the loop waited for the next message after the refusal";
    EXPECT_EQ(app->mainWindow(), nullptr);
}

// The message has the form a menu choice gives it: the command in the first parameter, the source
// in the second, with FALSE for a choice made without the mouse.
TEST_F(ApplicationTest, QuitCommandClosesTheMainWindow) {
    user->whenIdle([&] {
        WinPostMsg(app->main()->handle(), WM_COMMAND, MPFROMSHORT(command::quit),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
    });
    app->run();
    EXPECT_EQ(app->mainWindow(), nullptr);
    EXPECT_TRUE(app->quitting());
}

// No loop runs here, so the WM_QUIT that the destruction posts stays in the queue and can be
// examined. Its window handle is 0 because it was posted to the queue.
TEST_F(ApplicationTest, DestroyingTheMainWindowQuitsAndPostsTheLoopsQuit) {
    WinDestroyWindow(app->main()->handle());
    EXPECT_TRUE(app->quitting());
    EXPECT_EQ(app->mainWindow(), nullptr);
    QMSG quit{};
    EXPECT_TRUE(WinPeekMsg(hab, &quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.hwnd, 0u);
}

// The main window is set to refuse, so a question would stop the quit. The journal shows that
// canClose was not called.
TEST_F(ApplicationTest, QuitWithoutConfirmationDoesNotAsk) {
    app->main()->agreesToClose = false;
    app->quit(false);
    EXPECT_TRUE(app->quitting());
    EXPECT_EQ(app->mainWindow(), nullptr);
    EXPECT_EQ(app->journal, Journal{"main:freed"});
}

// Unlike a missing object or a failed creation, this case shows no box and leaves the exit code at
// 0.
TEST_F(ApplicationTest, MakeWindowOnAnObjectThatHasAWindowAnswersNoneSilently) {
    DialogDriver driver;
    EXPECT_EQ(app->makeWindow(app->main()), nullptr);
    EXPECT_TRUE(driver.messageBoxes().empty());
    EXPECT_EQ(app->exitCode(), 0);
}

// The exit code holds the last error reported: the missing object sets 301, then the failed
// creation replaces it with 300.
TEST_F(ApplicationTest, MissingObjectOrFailedCreationIsReportedAndAnswersNone) {
    // The object lives on the stack, so makeWindow must not free an object whose creation failed.
    struct Unmakeable : TestWindow {
        using TestWindow::TestWindow;
        bool create() override { return false; }
    };
    DialogDriver driver;
    for (int answer = 0; answer < 2; ++answer) {
        // One step answers one box. Both are queued before the first call, since makeWindow does
        // not return while its box is open.
        user->whenIdle([&] { driver.press(driver.activeDialog(), MBID_YES); });
    }
    EXPECT_EQ(app->makeWindow(nullptr), nullptr);
    Unmakeable unmakeable(app->main(), "unmakeable", nullptr);
    EXPECT_EQ(app->makeWindow(&unmakeable), nullptr);
    ASSERT_EQ(driver.messageBoxes().size(), 2u);
    EXPECT_EQ(driver.messageBoxes()[0].text, "Window not initialized! Continue?");
    EXPECT_EQ(driver.messageBoxes()[1].text, "Window creation error! Continue?");
    EXPECT_EQ(app->exitCode(), 300);
}

// Three outcomes are told apart: the button's identifier after a run, 0 for no object, and
// DID_ERROR when the window cannot be created.
TEST_F(ApplicationTest, ExecDialogAnswersTheResultOfTheRunAndReportsWhatCannotRun) {
    DialogDriver driver;
    // Runs inside the dialog's own message loop; pressing Ok is what lets execDialog return.
    user->whenIdle([&] {
        EXPECT_EQ(driver.caption(driver.activeDialog()), "Find");
        driver.press("Ok");
    });
    EXPECT_EQ(app->execDialog(new Dialog(app->main(), 3845)), DID_OK);
    EXPECT_TRUE(driver.messageBoxes().empty());

    for (int answer = 0; answer < 2; ++answer) {
        user->whenIdle([&] { driver.press(driver.activeDialog(), MBID_YES); });
    }
    EXPECT_EQ(app->execDialog(nullptr), 0u);
    auto* withoutTemplate = new Dialog(app->main(), 4711);
    EXPECT_EQ(app->execDialog(withoutTemplate), DID_ERROR);
    // A dialog that could not be created stays with the caller, whereas the one that ran is not
    // deleted here.
    delete withoutTemplate;
    ASSERT_EQ(driver.messageBoxes().size(), 2u);
    EXPECT_EQ(driver.messageBoxes()[0].text, "Window not initialized! Continue?");
    EXPECT_EQ(driver.messageBoxes()[1].text, "Window creation error! Continue?");
    EXPECT_EQ(app->exitCode(), 300);
}

TEST_F(ApplicationTest, ShutdownAfterTheMainWindowIsGoneDestroysNoWindow) {
    WinDestroyWindow(app->main()->handle());
    // Drops the line that freeing the main window wrote, so that what follows is the work of
    // destroy alone.
    app->journal.clear();
    pm::testing::MessageSpy spy;
    app->destroy();
    EXPECT_TRUE(spy.messages().empty());
    EXPECT_TRUE(app->journal.empty());
    EXPECT_EQ(ThreadAnchor::anchorBlock(), 0u);
    EXPECT_EQ(app->appTitle(), nullptr);
}

// Shutdown does not ask: the journal has no canClose line, just the freeing.
TEST_F(ApplicationTest, ShutdownClosesAMainWindowThatIsStillThere) {
    HWND main = app->main()->handle();
    app->destroy();
    EXPECT_EQ(app->journal, Journal{"main:freed"});
    EXPECT_FALSE(WinIsWindow(hab, main));
}

TEST_F(ApplicationTest, HelpMessagesAreNotSentWithoutAHelpInstance) {
    pm::testing::MessageSpy spy;
    EXPECT_EQ(app->sendHelpMessage(WM_USER, nullptr, nullptr), nullptr);
    EXPECT_TRUE(spy.messages().empty());
}

// The help manager requires cb to hold the structure's size before an instance is created from the
// record.
TEST_F(ApplicationTest, HelpRecordCarriesItsOwnSizeAndTheTitle) {
    app->initHelp();
    EXPECT_EQ(app->helpInit().cb, sizeof(HELPINIT));
    EXPECT_STREQ(app->helpInit().pszHelpWindowTitle, "Quorvane");
}

// An application that wants help from the named library. When no help instance can be made from
// it, the start-up says so and goes on.
class HelpWantingApplication : public TestApplication {
  public:
    // Keeps the pointer without copying the text, so the name must outlive the application; the
    // tests pass literals.
    explicit HelpWantingApplication(const char* library) : library_(library) {}
    void initMainWindow() override {
        TestApplication::initMainWindow();
        wantHelp_ = true;
    }
    void initHelp() override {
        TestApplication::initHelp();
        // The pointer field carries a resource number here, table 0, and not an address. It is set
        // after the base class has filled in the record.
        helpInit_.phtHelpTable = HELPTABLE_RESOURCE(0);
        setHelpLibraryName(library_);
    }

  private:
    const char* library_;
};

TEST(ApplicationHelpTest, HelpFromALibraryBesideTheProgramServesTheMainWindow) {
    registerEditorResources(Application::programModule);
    HelpWantingApplication app("AppTestHelp.hlp");
    // The scripted user needs the thread's anchor block, so the application is constructed first,
    // and steps are queued before start.
    pm::testing::ScriptedUser user(ThreadAnchor::anchorBlock());
    DialogDriver driver;
    app.start();
    EXPECT_TRUE(driver.messageBoxes().empty());
    ASSERT_NE(app.helpInstance(), 0u);
    // A null answer is also what comes back without a help instance, so this line means something
    // only after the check that there is one.
    EXPECT_EQ(app.sendHelpMessage(HM_HELP_INDEX, nullptr, nullptr), nullptr);
    app.destroy();
    EXPECT_EQ(app.helpInstance(), 0u);
}

TEST(ApplicationHelpTest, HelpThatCannotBeMadeIsReportedAndTheProgramGoesOn) {
    registerEditorResources(Application::programModule);
    HelpWantingApplication app("NoSuchHelp.hlp");
    pm::testing::ScriptedUser user(ThreadAnchor::anchorBlock());
    DialogDriver driver;
    // Yes lets start-up continue; No would end the process.
    user.whenIdle([&] { driver.press(driver.activeDialog(), MBID_YES); });
    app.start();
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    EXPECT_EQ(driver.messageBoxes()[0].caption, "Help Error");
    EXPECT_EQ(driver.messageBoxes()[0].text, "Help not initialized! Continue?");
    EXPECT_EQ(app.helpInstance(), 0u);
    EXPECT_STREQ(app.helpInit().pszHelpLibraryName, "NoSuchHelp.hlp");
    EXPECT_NE(app.mainWindow(), nullptr);
    app.destroy();
    // The name is still there after the failed start and is given up by destroy.
    EXPECT_EQ(app.helpInit().pszHelpLibraryName, nullptr);
}

// The main window object could not be constructed.
class WithoutMainWindow : public TestApplication {
  public:
    void initMainWindow() override {}
};

// For code 201 reportError returns after Yes, as the error report tests show, so it is the
// start-up that ends the process here. The objects are made inside the block so that they exist in
// the child process alone.
TEST(ApplicationStartTest, MissingMainWindowIsReportedAndEndsTheProcessWithTheCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    registerEditorResources(Application::programModule);
    EXPECT_EXIT(
        {
            WithoutMainWindow app;
            pm::testing::ScriptedUser user(ThreadAnchor::anchorBlock());
            DialogDriver driver;
            user.whenIdle([&] {
                // A death test can check just the exit code and the error output, so the box's
                // text is written there to be matched.
                std::fprintf(stderr, "%s\n", driver.messageText(driver.activeDialog()).c_str());
                driver.press(driver.activeDialog(), MBID_YES);
            });
            app.start();
        },
        ::testing::ExitedWithCode(201), "^Mainwindow not initialized! Continue\\?\n$");
}

// The main window's window could not be made.
class UnmakeableMainWindow : public TestApplication {
  public:
    void initMainWindow() override {
        struct Unmakeable : TestWindow {
            using TestWindow::TestWindow;
            bool create() override { return false; }
        };
        mainWindow_ = new Unmakeable(nullptr, "main", &journal);
    }
};

// There is no window whose destruction could post a second WM_QUIT, so the first one has to end
// the loop, in contrast to a quit with an open main window.
TEST(ApplicationStartTest, AfterAFailedMainWindowOneQuitFromOutsideEndsTheLoop) {
    registerEditorResources(Application::programModule);
    UnmakeableMainWindow app;
    pm::testing::ScriptedUser user(ThreadAnchor::anchorBlock());
    DialogDriver driver;
    user.whenIdle([&] { driver.press(driver.activeDialog(), MBID_YES); });
    app.start();
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    EXPECT_EQ(driver.messageBoxes()[0].text, "Mainwindow creation error! Continue?");
    EXPECT_EQ(app.exitCode(), 200);
    user.whenIdle([] { WinPostQueueMsg(ThreadAnchor::messageQueue(), WM_QUIT, nullptr, nullptr); });
    app.run();
    EXPECT_TRUE(app.quitting());
    // destroy does not free an object that never had a window, so the pointer is fetched
    // beforehand and the object deleted here.
    WindowObject* unmade = app.mainWindow();
    app.destroy();
    delete unmade;
}

}  // namespace
}  // namespace quorvane::testing
