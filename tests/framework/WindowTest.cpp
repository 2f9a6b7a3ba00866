// Creation attributes, class registration, creation and binding, set-up and placement,
// painting and the tracking of position and size of framework windows.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/Making.h"
#include "framework/WindowUtilities.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/testing/DialogDriver.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

// A window whose class name each test chooses, so that every test starts unregistered.
class NamedClassWindow : public TestWindow {
  public:
    NamedClassWindow(WindowObject* parent, PCSZ title, PCSZ className, Journal* journal)
        : TestWindow(parent, title, journal), className_(className) {}
    PCSZ className() const override { return className_; }

  private:
    // Only the pointer is kept, so the text must outlive the window. The tests pass literals and
    // the platform's class names.
    PCSZ className_;
};

class WindowTest : public FrameworkTest {
  protected:
    // Writes the placement into the creation attributes, so it has to run before the window is
    // made. It returns the pointer with its own type, which lets a test wrap it around a new
    // expression.
    template <typename Kind = TestWindow>
    Kind* place(Kind* window, LONG x, LONG y, LONG cx, LONG cy) {
        window->creation().x = x;
        window->creation().y = y;
        window->creation().cx = cx;
        window->creation().cy = cy;
        return window;
    }

    // Asks the platform and not the object, so a test can compare the real placement with the one
    // in the attributes.
    SWP positionOf(HWND hwnd) {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        return swp;
    }
};

TEST_F(WindowTest, DefaultAttributes) {
    TestWindow window(nullptr, "", nullptr);
    const WindowAttributes& a = window.attributes();
    EXPECT_EQ(a.classStyle, 5u);
    EXPECT_EQ(a.style, 0x94000000u);
    EXPECT_EQ(window.windowId(), -1);
    EXPECT_TRUE(a.text.empty()) << "an empty title is kept as none";
    // A placement value of -1 is the one a window starts with when the test gives none.
    EXPECT_EQ(a.x, -1);
    EXPECT_EQ(a.cy, -1);
    EXPECT_EQ(window.defaultProc(), &WinDefWindowProc);
    EXPECT_EQ(window.instanceProc(), &windowProcedure);
    EXPECT_STREQ(window.className(), "ZT PMApp Window");
}

TEST_F(WindowTest, FirstWindowOfAClassRegistersItAndTheNextOnlyFindsIt) {
    constexpr PCSZ name = "Test Registered Once";
    CLASSINFO info{};
    // The test proves nothing if an earlier one has registered this name, so that is ruled out
    // first.
    ASSERT_FALSE(WinQueryClassInfo(hab, name, &info));
    // Once its window is made, the object lives as long as the window and is freed with it, so the
    // tests do not delete it. Only after a failed making does it stay with the caller.
    auto* first =
        place(new NamedClassWindow(app->main(), "first", name, &app->journal), 0, 0, 20, 20);
    ASSERT_EQ(app->makeWindow(first), first);
    ASSERT_TRUE(WinQueryClassInfo(hab, name, &info));
    EXPECT_EQ(info.pfnWindowProc, &windowProcedure);
    EXPECT_EQ(info.flClassStyle, 5u);
    EXPECT_EQ(info.cbWindowData, 4u);

    auto* second =
        place(new NamedClassWindow(app->main(), "second", name, &app->journal), 0, 0, 20, 20);
    // The style differs from the first window's on purpose: a second registration would show up as
    // a class style other than 5.
    second->creation().classStyle = CS_SIZEREDRAW | CS_SYNCPAINT;
    ASSERT_EQ(app->makeWindow(second), second);
    ASSERT_TRUE(WinQueryClassInfo(hab, name, &info));
    EXPECT_EQ(info.flClassStyle, 5u) << "the second window did not register the class again";
    // The class already runs the framework's procedure, so there is nothing to replace in the new
    // window.
    EXPECT_FALSE(second->isFlagSet(needsSubclass));
    EXPECT_EQ(first->setups, 1);
    EXPECT_EQ(second->setups, 1);
}

TEST_F(WindowTest, WindowOfAPlatformClassIsBoundAfterCreationAndSubclassed) {
    auto* button =
        place(new NamedClassWindow(app->main(), "check", WC_BUTTON, &app->journal), 5, 5, 80, 20);
    // The button class has its own procedure and knows nothing of the object, so the binding can
    // only follow once the creation has returned a handle.
    button->creation().style = WS_VISIBLE | BS_CHECKBOX;
    ASSERT_EQ(app->makeWindow(button), button);
    HWND hwnd = button->handle();
    EXPECT_TRUE(button->isFlagSet(needsSubclass));
    EXPECT_EQ(objectOf(hwnd), button);
    // The framework's procedure has taken the place of the button's own, which the object keeps as
    // its default for the messages it does not handle.
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWP_PFNWP), reinterpret_cast<PVOID>(&windowProcedure));
    CLASSINFO info{};
    ASSERT_TRUE(WinQueryClassInfo(hab, WC_BUTTON, &info));
    EXPECT_EQ(button->defaultProc(), info.pfnWindowProc);
    // Set-up runs once here as well, although the binding comes later than for a window of the
    // framework's own class.
    EXPECT_EQ(button->setups, 1);
    // Messages the object does not handle reach the button's own procedure.
    WinSendMsg(hwnd, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(hwnd, BM_QUERYCHECK, nullptr, nullptr)), 1);
}

// A window procedure is a plain function with no object to write to, so the count is kept at
// namespace level and set to zero just before the destruction under test.
int destroysSeen = 0;
MRESULT destroyWatchingProcedure(HWND hwnd, ULONG msg, MPARAM param1, MPARAM param2) {
    if (msg == WM_DESTROY) ++destroysSeen;
    return WinDefWindowProc(hwnd, msg, param1, param2);
}

// A platform class keeps state for its windows and lets go of it on WM_DESTROY, so the class's
// own procedure must still see that message after the object has taken it.
TEST_F(WindowTest, ClassProcedureOfASubclassedWindowSeesItsDestruction) {
    constexpr PCSZ name = "Test Destroy Watch";
    // The 4 bytes of window data are needed for the binding; a class without window words cannot
    // hold an object.
    ASSERT_TRUE(WinRegisterClass(hab, name, destroyWatchingProcedure, 0, 4));
    auto* window =
        place(new NamedClassWindow(app->main(), "watched", name, &app->journal), 0, 0, 20, 20);
    ASSERT_EQ(app->makeWindow(window), window);
    destroysSeen = 0;
    // Creation leaves entries of its own in the journal, and the comparison below is with the
    // whole journal.
    app->journal.clear();
    WinDestroyWindow(window->handle());
    EXPECT_EQ(destroysSeen, 1);
    EXPECT_EQ(app->journal, Journal{"watched:freed"});
}

// The object of a dialog loaded from a template, bound by the dialog procedure on WM_INITDLG.
class DialogHolder : public TestWindow {
  public:
    // Both procedures are set for a dialog: messages arrive through dialogProcedure, the same one
    // that WinLoadDlg is given, and the unhandled ones go to WinDefDlgProc and not to
    // WinDefWindowProc.
    explicit DialogHolder(Journal* journal) : TestWindow(nullptr, "holder", journal) {
        defaultProc_ = WinDefDlgProc;
        instanceProc_ = dialogProcedure;
    }
};

TEST_F(WindowTest, WindowBoundFromADialogTemplateKeepsItsPositionAndGetsItsClassProcedure) {
    // The template is stored under this module and the identifier 1, and WinLoadDlg must ask for
    // the same pair to find it.
    constexpr HMODULE module = 0x7E59;
    constexpr USHORT itemId = 5;
    pm::core::ResourceRegistry::instance().add(
        module, 1,
        pm::DialogTemplate{"Holder",
                           WS_VISIBLE,
                           FCF_TITLEBAR | FCF_DLGBORDER,
                           10,
                           10,
                           120,
                           60,
                           {{WC_BUTTON, "~Ok", BS_PUSHBUTTON | WS_VISIBLE, 7, 9, 40, 14, itemId}}});
    auto* holder = new DialogHolder(&app->journal);
    // The last argument is handed on with WM_INITDLG, and that is how the dialog procedure learns
    // which object to bind.
    HWND dialog =
        WinLoadDlg(HWND_DESKTOP, app->main()->handle(), dialogProcedure, module, 1, holder);
    ASSERT_NE(dialog, 0u);
    ASSERT_EQ(holder->handle(), dialog);
    HWND item = WinWindowFromID(dialog, itemId);
    ASSERT_NE(item, 0u);
    // Dialog templates give their sizes in dialog units, so 7, 9, 40, 14 cannot be compared with
    // window positions. The place is measured before the binding instead.
    SWP templated = positionOf(item);

    // Constructing with an identifier instead of a title describes a child that already exists, so
    // making it means finding the window and binding to it.
    auto* bound = new TestWindow(holder, itemId, &app->journal);
    EXPECT_TRUE(bound->isFlagSet(fromResource));
    // The class procedure can only be read from the window itself, so it stays null until the
    // binding has found the item.
    EXPECT_EQ(bound->defaultProc(), nullptr);
    ASSERT_EQ(app->makeWindow(bound), bound);
    EXPECT_EQ(bound->handle(), item);
    EXPECT_EQ(objectOf(item), bound);
    SWP kept = positionOf(item);
    const WindowAttributes& a = bound->attributes();
    EXPECT_EQ((std::vector<LONG>{kept.x, kept.y, kept.cx, kept.cy}),
              (std::vector<LONG>{templated.x, templated.y, templated.cx, templated.cy}));
    // The attributes started without a placement and have taken over the one the item already had.
    EXPECT_EQ((std::vector<LONG>{a.x, a.y, a.cx, a.cy}),
              (std::vector<LONG>{templated.x, templated.y, templated.cx, templated.cy}));
    CLASSINFO info{};
    WinQueryClassInfo(hab, WC_BUTTON, &info);
    EXPECT_EQ(bound->defaultProc(), info.pfnWindowProc);
    EXPECT_EQ(bound->setups, 1);

    app->journal.clear();
    WinDestroyWindow(dialog);
    // The bound object was given no title and appears as "?". Destroying the dialog frees both
    // objects, the item's before that of the dialog holding it.
    EXPECT_EQ(app->journal, (Journal{"?:freed", "holder:freed"}));
}

TEST_F(WindowTest, BindingAWindowThatAlreadyHasTheFrameworkProcedureDefaultsToThePlatform) {
    auto* holder = place(new TestWindow(app->main(), "holder", &app->journal), 0, 0, 200, 100);
    ASSERT_EQ(app->makeWindow(holder), holder);
    // A bare window of the framework's class, made without an object. The holder above has the
    // same class, so the class is registered by now.
    HWND item = WinCreateWindow(holder->handle(), "ZT PMApp Window", "", WS_VISIBLE, 0, 0, 10, 10,
                                holder->handle(), HWND_TOP, 6, nullptr, nullptr);
    ASSERT_NE(item, 0u);
    auto* bound = new TestWindow(holder, 6, &app->journal);
    ASSERT_EQ(app->makeWindow(bound), bound);
    // The procedure found in this window is the framework's own. Kept as the default, it would be
    // handed its own unhandled messages again without end, so the platform's procedure is used.
    EXPECT_EQ(bound->defaultProc(), &WinDefWindowProc);
}

TEST_F(WindowTest, MissingChildMakesCreationFailWithoutBinding) {
    auto* holder = place(new TestWindow(app->main(), "holder", &app->journal), 0, 0, 200, 100);
    ASSERT_EQ(app->makeWindow(holder), holder);
    // No window will ever own this object, so it can live on the stack. The test calls create
    // directly because makeWindow would also report the failure in a message box.
    TestWindow bound(holder, 77, &app->journal);
    EXPECT_FALSE(bound.create());
    EXPECT_EQ(bound.handle(), 0u);
}

// The platform's menus keep no window words, so no object can be bound to one: made or taken
// from the parent, the window is reported like one that could not be made and keeps serving its
// own class, and the caller still owns the object.
TEST_F(WindowTest, WindowThatCannotHoldTheBindingIsReportedAndKeepsItsClassProcedure) {
    CLASSINFO menuClass{};
    ASSERT_TRUE(WinQueryClassInfo(hab, WC_MENU, &menuClass));
    // The whole test rests on menus having no window data, so it stops here if that does not hold.
    ASSERT_EQ(menuClass.cbWindowData, 0u);
    auto* holder = place(new TestWindow(app->main(), "holder", &app->journal), 0, 0, 200, 100);
    ASSERT_EQ(app->makeWindow(holder), holder);
    constexpr USHORT existingId = 8, madeId = 9;
    HWND existing = WinCreateWindow(holder->handle(), WC_MENU, "", WS_VISIBLE, 0, 0, 50, 20,
                                    holder->handle(), HWND_TOP, existingId, nullptr, nullptr);
    ASSERT_NE(existing, 0u);
    pm::testing::DialogDriver driver;
    // A report is modal and makeWindow does not return until it is answered, so both answers are
    // queued beforehand, one for each failed making.
    for (int report = 0; report < 2; ++report) {
        user->whenIdle([&] { driver.press(driver.activeDialog(), MBID_YES); });
    }

    auto* made = place(new NamedClassWindow(holder, "made", WC_MENU, &app->journal), 0, 0, 50, 20);
    // The identifier lets the test search the holder for a window left behind after the failure.
    made->creation().id = madeId;
    EXPECT_EQ(app->makeWindow(made), nullptr);
    EXPECT_EQ(made->handle(), 0u);
    EXPECT_EQ(made->setups, 0);
    EXPECT_EQ(WinWindowFromID(holder->handle(), madeId), 0u) << "no window is left unserved";
    // The making failed, so the object was never handed over and the test must free it.
    delete made;

    auto* bound = new TestWindow(holder, existingId, &app->journal);
    EXPECT_EQ(app->makeWindow(bound), nullptr);
    EXPECT_EQ(bound->handle(), 0u);
    EXPECT_EQ(bound->setups, 0);
    // A window found in the parent was not made by the object, so it is neither destroyed nor
    // changed, unlike the menu made above, which is gone.
    EXPECT_EQ(WinQueryWindowPtr(existing, QWP_PFNWP),
              reinterpret_cast<PVOID>(menuClass.pfnWindowProc));
    delete bound;

    EXPECT_EQ(driver.messageBoxes().size(), 2u);
    // The exit code comes from the Yes answers to the reports. It stays 0 in the test below, where
    // nothing is reported.
    EXPECT_EQ(app->exitCode(), 300);
    EXPECT_TRUE(WinIsWindow(hab, existing));
}

// Closes its window as the last step of its set-up, which frees the object before the making
// of its window has returned.
class SelfClosingWindow : public TestWindow {
  public:
    using TestWindow::TestWindow;
    // Without a class of its own the window falls back to the framework's class, which is
    // registered with the framework's procedure and needs no subclassing.
    PCSZ className() const override { return ownClass != nullptr ? ownClass : Window::className(); }
    void setupWindow() override {
        TestWindow::setupWindow();
        // This call frees the object, so it must stay the last statement; a member touched after
        // it would be read from released memory.
        WinDestroyWindow(handle());
    }
    // Set between construction and making, since the class name is asked for when the window is
    // created.
    PCSZ ownClass = nullptr;
};

// Made with its own class (set up inside the creation), with a platform class (set up once
// subclassed) or bound from the parent: in each case the object is gone when making returns,
// which is no failure to report and leaves nothing for the caller to free.
TEST_F(WindowTest, WindowClosedDuringItsOwnSetUpTellsTheCallerItsObjectIsGone) {
    auto* holder = place(new TestWindow(app->main(), "holder", &app->journal), 0, 0, 200, 100);
    ASSERT_EQ(app->makeWindow(holder), holder);
    constexpr USHORT itemId = 12;
    // The button that the third window binds to, with no object of its own yet.
    ASSERT_NE(WinCreateWindow(holder->handle(), WC_BUTTON, "", WS_VISIBLE, 0, 0, 40, 20,
                              holder->handle(), HWND_TOP, itemId, nullptr, nullptr),
              0u);
    pm::testing::DialogDriver driver;
    auto* own = place(new SelfClosingWindow(holder, "own", &app->journal), 0, 0, 20, 20);
    auto* platform = place(new SelfClosingWindow(holder, "platform", &app->journal), 0, 0, 20, 20);
    platform->ownClass = WC_BUTTON;
    auto* bound = new SelfClosingWindow(holder, itemId, &app->journal);
    for (SelfClosingWindow* window : {own, platform, bound}) {
        // Answers a mistaken report, so that it shows as a failure and not as a hang.
        user->whenIdle([&] { driver.press(driver.activeDialog(), MBID_YES); });
        // Cleared in each round, so the count below is for this window alone and must be exactly
        // one.
        app->journal.clear();
        EXPECT_EQ(app->makeWindow(window), nullptr);
        // A null result also stands for a failed making, where the caller still owns the object.
        // This query tells the two apart, and deleting without asking would free the object twice.
        EXPECT_TRUE(app->madeObjectFreed());
        EXPECT_EQ(std::count_if(app->journal.begin(), app->journal.end(),
                                [](const std::string& entry) { return entry.ends_with(":freed"); }),
                  1);
        // The caller frees only an object that is still its own.
        if (!app->madeObjectFreed()) delete window;
    }
    EXPECT_TRUE(driver.messageBoxes().empty());
    EXPECT_EQ(app->exitCode(), 0);
    // Each closed window has also left its parent's list of children, so the holder keeps no
    // pointer to a freed object.
    EXPECT_EQ(holder->childCount(), 0);

    EXPECT_NE(makeChild(holder, "kept"), nullptr);
    // The answer belongs to the latest making only: a window that survives its making clears it.
    EXPECT_FALSE(app->madeObjectFreed());
}

// The owner's one rule for an object it made: kept with the window that came of it, freed when
// none came, and never touched again when making its window freed it already.
TEST_F(WindowTest, WindowOrFreeKeepsAWindowedObjectAndFreesAWindowlessOneOnce) {
    auto* holder = place(new TestWindow(app->main(), "holder", &app->journal), 0, 0, 200, 100);
    ASSERT_EQ(app->makeWindow(holder), holder);
    auto freedEntries = [&] {
        return std::count_if(app->journal.begin(), app->journal.end(),
                             [](const std::string& entry) { return entry.ends_with(":freed"); });
    };

    auto* kept = place(new TestWindow(holder, "kept", &app->journal), 0, 0, 20, 20);
    EXPECT_EQ(windowOrFree(kept, [&] { return app->makeWindow(kept); }), kept);
    EXPECT_NE(kept->handle(), 0u);
    EXPECT_EQ(freedEntries(), 0);

    constexpr LONG missingChildId = 77;
    auto* unbound = new TestWindow(holder, missingChildId, &app->journal);
    EXPECT_FALSE(windowOrFree(unbound, [&] { return unbound->create(); }));
    EXPECT_EQ(freedEntries(), 1);

    app->journal.clear();
    auto* closing = place(new SelfClosingWindow(holder, "closing", &app->journal), 0, 0, 20, 20);
    EXPECT_EQ(windowOrFree(closing, [&] { return app->makeWindow(closing); }), nullptr);
    EXPECT_EQ(freedEntries(), 1);
    EXPECT_EQ(holder->childCount(), 1) << "only the kept one is left";

    EXPECT_FALSE(windowOrFree(static_cast<TestWindow*>(nullptr), [] { return false; }));
}

TEST_F(WindowTest, MinimizedWindowRestoresToTheGivenPosition) {
    auto* window = place(new TestWindow(app->main(), "minimized", &app->journal), 30, 40, 200, 100);
    // The flag is added to the default style, which the window still needs.
    window->creation().style |= WS_MINIMIZED;
    ASSERT_EQ(app->makeWindow(window), window);
    HWND hwnd = window->handle();
    EXPECT_TRUE(isMinimized(hwnd));
    SWP minimized = positionOf(hwnd);
    EXPECT_EQ(window->attributes().x, minimized.x) << "the attributes hold the real position";
    // The placement asked for is not lost: it goes into the window's restore words, while the
    // attributes follow the minimized window. Restoring reads 30, 40, 200, 100 back from there.
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_XRESTORE), 30);
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_CYRESTORE), 100);
    // The zeros are ignored, since no move or size flag is given.
    WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
    SWP restored = positionOf(hwnd);
    EXPECT_FALSE(isMinimized(hwnd));
    EXPECT_EQ((std::vector<LONG>{restored.x, restored.y, restored.cx, restored.cy}),
              (std::vector<LONG>{30, 40, 200, 100}));
}

TEST_F(WindowTest, MaximizedWindowFillsItsParent) {
    auto* window = place(new TestWindow(app->main(), "maximized", &app->journal), 30, 40, 200, 100);
    window->creation().style |= WS_MAXIMIZED;
    ASSERT_EQ(app->makeWindow(window), window);
    EXPECT_TRUE(isMaximized(window->handle()));
    // The 200 asked for gives way to the width of the parent.
    EXPECT_EQ(window->attributes().cx, app->main()->attributes().cx);
}

TEST_F(WindowTest, PartlyGivenPlacementPassesAllFourValues) {
    // Only x is given. The other three stay at -1 and are passed on as they are, so the window
    // really lands at y = -1.
    auto* window = place(new TestWindow(app->main(), "partly", &app->journal), 5, -1, -1, -1);
    ASSERT_EQ(app->makeWindow(window), window);
    SWP swp = positionOf(window->handle());
    EXPECT_EQ(swp.x, 5);
    EXPECT_EQ(swp.y, -1);
    EXPECT_EQ(window->attributes().x, 5);
    EXPECT_EQ(window->attributes().y, -1);
}

TEST_F(WindowTest, FrameClientIsNeitherCreatedNorPlacedByItself) {
    // The flag marks a window that its frame will make. The placement differs from the one used
    // below, so a wrong use of it would show.
    auto* client =
        place(new TestWindow(app->main(), "client", &app->journal, frameClient), 5, 5, 10, 10);
    // Answering the object and not null says that nothing failed, even though there is no window
    // yet.
    EXPECT_EQ(app->makeWindow(client), client);
    EXPECT_EQ(client->handle(), 0u);
    EXPECT_EQ(client->setups, 0);

    // Its frame makes the window, bound from WM_CREATE, and sets it up later.
    setCreatingObject(client);
    HWND hwnd = WinCreateWindow(app->main()->handle(), "ZT PMApp Window", "", WS_VISIBLE, 1, 2, 30,
                                40, app->main()->handle(), HWND_TOP, FID_CLIENT, nullptr, nullptr);
    ASSERT_EQ(client->handle(), hwnd);
    EXPECT_EQ(client->setups, 0);
    // The test takes the frame's part here. Set-up reads the real placement into the attributes
    // and does not move the window to 5, 5, 10, 10.
    client->setupWindow();
    SWP swp = positionOf(hwnd);
    EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{1, 2, 30, 40}));
    EXPECT_EQ(client->attributes().cx, 30);
}

TEST_F(WindowTest, CaptionIsCopiedAndAnEmptyOneStoredAsNone) {
    auto* window = place(new TestWindow(app->main(), "old", &app->journal), 0, 0, 50, 20);
    ASSERT_EQ(app->makeWindow(window), window);
    char text[32];
    std::string caption = "new caption";
    window->setCaption(caption.c_str());
    // Changing the caller's string shows that both the object and the window hold copies.
    caption = "changed afterwards";
    EXPECT_STREQ(window->attributes().text.get(), "new caption");
    WinQueryWindowText(window->handle(), sizeof text, text);
    EXPECT_STREQ(text, "new caption");
    // The argument points into the very text being replaced, so the old text may not be released
    // before the new copy is made.
    window->setCaption(window->attributes().text.get());
    EXPECT_STREQ(window->attributes().text.get(), "new caption") << "its own text given back";
    window->setCaption("");
    EXPECT_TRUE(window->attributes().text.empty());
    EXPECT_EQ(WinQueryWindowText(window->handle(), sizeof text, text), 0);
    EXPECT_STREQ(text, "");
}

TEST_F(WindowTest, AttributesFollowMovesAndSizeChanges) {
    auto* window = place(new TestWindow(app->main(), "tracked", &app->journal), 0, 0, 50, 20);
    ASSERT_EQ(app->makeWindow(window), window);
    WinSetWindowPos(window->handle(), 0, 0, 0, 120, 70, SWP_SIZE);
    EXPECT_EQ(window->attributes().cx, 120);
    EXPECT_EQ(window->attributes().cy, 70);
    WinSetWindowPos(window->handle(), 0, 33, 44, 0, 0, SWP_MOVE);
    EXPECT_EQ(window->attributes().x, 33);
    EXPECT_EQ(window->attributes().y, 44);
    // The size change alone, as the system reports it after the fact.
    WinSendMsg(window->handle(), WM_SIZE, MPFROM2SHORT(120, 70), MPFROM2SHORT(90, 40));
    EXPECT_EQ(window->attributes().cx, 90);
    EXPECT_EQ(window->attributes().cy, 40);
}

TEST_F(WindowTest, PaintFillsTheUpdateAreaWithTheWindowColour) {
    auto* window = place(new TestWindow(app->main(), "painted", &app->journal), 20, 20, 60, 40);
    ASSERT_EQ(app->makeWindow(window), window);
    // Painting waits in the queue, so it has to run before a pixel can be read.
    user->runUntilIdle();
    HPS hps = WinGetPS(window->handle());
    // SYSCLR_WINDOW is an index and not a colour, so it is turned into the RGB value that the
    // pixel can be compared with.
    auto windowColour = std::uint32_t(GpiQueryRGBColor(hps, 0, SYSCLR_WINDOW));
    WinReleasePS(hps);
    // The point 30, 20 is the middle of the 60 by 40 window.
    EXPECT_EQ(user->pixel(window->handle(), 30, 20), windowColour);
}

TEST_F(WindowTest, NotifyParentSendsTheIdentifierAndCodeOrNothingWithoutParent) {
    auto* parent = place(new TestWindow(app->main(), "parent", &app->journal), 0, 0, 100, 100);
    ASSERT_EQ(app->makeWindow(parent), parent);
    auto* child = place(new TestWindow(parent, "child", &app->journal), 0, 0, 10, 10);
    // The parent recognises the sender by this identifier, which travels in the low half of the
    // first parameter.
    child->creation().id = 3;
    ASSERT_EQ(app->makeWindow(child), child);
    pm::testing::MessageSpy spy;
    spy.watch(parent->handle());
    app->journal.clear();
    child->notifyParent(7, MPFROMLONG(99));
    // The first parameter packs identifier 3 and code 7, and the second arrives as given. The
    // message is sent and not posted, so the parent has handled it when notifyParent returns.
    EXPECT_TRUE(spy.matches({{parent->handle(), WM_CONTROL,
                              pm::testing::Expected::Sent | pm::testing::Expected::Param1 |
                                  pm::testing::Expected::Param2,
                              MPFROM2SHORT(3, 7), MPFROMLONG(99)}}));
    // The parent's handling first offers the message to the child's own object, and only then does
    // the parent's default follow.
    EXPECT_EQ(app->journal, (Journal{"child:defaultNotification", "parent:defaultChildNotify"}));

    TestWindow orphan(nullptr, "orphan", nullptr);
    EXPECT_EQ(orphan.notifyParent(7, nullptr), nullptr);
}

TEST_F(WindowTest, ScrollMessagesGoToTheScrollBarsObjectOrToTheWindowById) {
    auto* window = place(new TestWindow(app->main(), "window", &app->journal), 0, 0, 100, 100);
    ASSERT_EQ(app->makeWindow(window), window);
    auto* bar = place(new TestWindow(window, "bar", &app->journal), 0, 0, 10, 10);
    // The scroll messages name their bar by identifier only, so an ordinary window with identifier
    // 4 can play the part.
    bar->creation().id = 4;
    ASSERT_EQ(app->makeWindow(bar), bar);
    app->journal.clear();
    WinSendMsg(window->handle(), WM_VSCROLL, MPFROMSHORT(4), MPFROM2SHORT(0, SB_LINEDOWN));
    EXPECT_EQ(app->journal, (Journal{"bar:defaultNotification", "window:defaultChildNotify"}));
    app->journal.clear();
    // No child has identifier 8, so there is no object to ask and the window handles the message
    // itself, through its command default.
    WinSendMsg(window->handle(), WM_HSCROLL, MPFROMSHORT(8), MPFROM2SHORT(0, SB_LINEDOWN));
    EXPECT_EQ(app->journal, Journal{"window:defaultCommand"});
}

}  // namespace
}  // namespace quorvane::testing
