// How messages, commands, notifications and owner-draw requests reach handlers, and how
// windows and objects are bound, closed and destroyed.
#include <gtest/gtest.h>

#include "framework/Commands.h"
#include "pm/core/ResourceRegistry.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

using pm::testing::Expected;
using pm::testing::MessageSpy;

constexpr USHORT button7 = 7;
// No handler table in this file lists this number, so a command carrying it runs through the whole
// route and ends at a default procedure.
constexpr USHORT unhandledCommand = 0x1234;

// A window whose class lists handlers for a few indexes.
class HandlingWindow : public TestWindow {
  public:
    using TestWindow::TestWindow;
    // One table serves all objects of the class. The virtual dispatchTable() below hands it out,
    // so code that holds only a base reference still reaches the handlers listed here.
    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

    void saveApplication() override { note("saveApplication"); }
    // The cast to TestWindow is unchecked, so a child that reports hovering to this window has to
    // be a TestWindow. The children made under a HandlingWindow in the hover test are.
    void childHover(bool entering, WindowObject* child) override {
        note(std::string(entering ? "entered by " : "left by ") +
             static_cast<TestWindow*>(child)->name());
    }

  private:
    // The array is a private static member so that its definition outside the class may still take
    // the addresses of the private handlers.
    static const DispatchTable::Entry dispatchEntries[];
    void onFind(Message&) { note("find"); }
    void onButton7(Message&) { note("button 7"); }
    void onClicked(Message&) { note("clicked"); }
    // The value 42 lets a test see that what a handler puts into message.result travels back to
    // the caller of WinSendMsg.
    void onClientNotice(Message& message) {
        note("client notice");
        message.result = MRFROMLONG(42);
    }
    void onDrawItem(Message&) { note("draw item"); }
    void onMeasureItem(Message&) { note("measure item"); }
};

// constinit makes the compiler refuse an entry that would need code at start-up, so the table is
// complete before any dynamic initialisation can use it.
constinit const DispatchTable::Entry HandlingWindow::dispatchEntries[] = {
    handler<&HandlingWindow::onFind>(commandIndex(command::find)),
    handler<&HandlingWindow::onButton7>(childIndex(button7)),
    handler<&HandlingWindow::onClicked>(notificationIndex(BN_CLICKED)),
    // Written out, so that an index cut to 16 bits anywhere on the way misses it.
    handler<&HandlingWindow::onClientNotice>(0x10008),
    handler<&HandlingWindow::onDrawItem>(WM_DRAWITEM),
    handler<&HandlingWindow::onMeasureItem>(WM_MEASUREITEM),
};
// The first argument links to the base class's table. Messages without an entry here are still
// served through it: WM_SAVEAPPLICATION has none, yet it reaches the saveApplication() override.
constinit DispatchTable HandlingWindow::classDispatchTable{&Window::classDispatchTable,
                                                           HandlingWindow::dispatchEntries};

// FID_CLIENT is 0x8008, so the index is the identifier plus 0x8000. On 16 bits the sum would wrap
// round to 0x0008 and no longer match the entry written out above.
static_assert(childIndex(FID_CLIENT) == 0x10008, "the index is formed on 32 bits, not masked");

// The class of the receiving window belongs to another procedure, which thus becomes the
// object's default procedure and counts the commands that end there.
int commandsAtDefault = 0;
// Counts first and then passes everything on, so a window of this class behaves like one served by
// WinDefWindowProc alone. The counter rises only when routing has let a WM_COMMAND through to the
// object's default procedure.
MRESULT countingProcedure(HWND hwnd, ULONG msg, MPARAM param1, MPARAM param2) {
    if (msg == WM_COMMAND) ++commandsAtDefault;
    return WinDefWindowProc(hwnd, msg, param1, param2);
}
constexpr PCSZ countingClass = "Test Counting";

class CountingWindow : public TestWindow {
  public:
    using TestWindow::TestWindow;
    // Naming a class with a foreign procedure means the framework has to put its own procedure in
    // front afterwards. The first command test asserts needsSubclass on such an object for this
    // reason.
    PCSZ className() const override { return countingClass; }
};

// The second parameter of WM_COMMAND: the source in the low word, and in the high word FALSE,
// meaning the command was not given with the pointer.
MPARAM menuSource() {
    return MPFROM2SHORT(CMDSRC_MENU, FALSE);
}

class MessageRoutingTest : public FrameworkTest {
  protected:
    // The counter is a global that outlives a test, so it goes back to 0 here; otherwise the
    // expected counts of 1 and 0 would depend on which tests ran before.
    void SetUp() override {
        FrameworkTest::SetUp();
        commandsAtDefault = 0;
        ASSERT_TRUE(WinRegisterClass(hab, countingClass, countingProcedure, 0, 4));
    }

    // Creates an object of the given kind and its window in one step. The window owns the object
    // from then on: destroying the window frees it, so tests do not delete what they get from
    // here.
    template <typename Kind>
    Kind* make(WindowObject* parent, PCSZ title, LONG x = 0, LONG y = 0, ULONG id = ULONG(-1)) {
        auto* window = new Kind(parent, title, &app->journal);
        // The creation data has to be filled in before makeWindow, which creates the window from
        // it.
        window->creation().x = x;
        window->creation().y = y;
        window->creation().cx = 60;
        window->creation().cy = 60;
        window->creation().id = id;
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return without a value and
        // cannot stand in a function that returns one. After a failure the pointer is still
        // returned.
        EXPECT_EQ(app->makeWindow(window), window);
        return window;
    }

    // Clears the journal first, so that notes from making windows or moving the focus do not mix
    // with those of the command. It leaves commandsAtDefault alone; that count runs from SetUp on.
    MRESULT command(HWND receiver, USHORT number, MPARAM source) {
        app->journal.clear();
        return WinSendMsg(receiver, WM_COMMAND, MPFROMSHORT(number), source);
    }

    Journal& journal() { return app->journal; }
};

// ---- Binding ---------------------------------------------------------------------------------

TEST_F(MessageRoutingTest, WindowIsBoundOnItsCreateAndSetsUpItsChildrenInside) {
    // Both objects exist and are linked before either has a window. The single makeWindow call on
    // the parent below must therefore create the child's window as well.
    auto* parent = new TestWindow(app->main(), "parent", &journal());
    auto* child = new TestWindow(parent, "child", &journal());
    parent->creation().cx = parent->creation().cy = 100;
    child->creation().cx = child->creation().cy = 20;
    MessageSpy spy;
    // These messages accompany the creation, sizing, showing and painting of a window. Ignoring
    // them leaves the two WM_CREATE messages, whose order is what the test is about.
    for (ULONG msg : {WM_PAINT, WM_SIZE, WM_MOVE, WM_ADJUSTWINDOWPOS, WM_SHOW, WM_ACTIVATE,
                      WM_SETFOCUS, WM_FOCUSCHANGE, WM_ERASEBACKGROUND}) {
        spy.ignore(msg);
    }
    ASSERT_EQ(app->makeWindow(parent), parent);
    // The parent's WM_CREATE comes first, since the child's window is created from inside it and
    // needs the parent's handle.
    EXPECT_TRUE(spy.matches({{parent->handle(), WM_CREATE}, {child->handle(), WM_CREATE}}));
    EXPECT_EQ(objectOf(parent->handle()), parent);
    EXPECT_EQ(objectOf(child->handle()), child);
    EXPECT_EQ(WinQueryWindow(child->handle(), QW_PARENT), parent->handle());
    // Binding takes the object out of this slot. If it stayed there, the next window created could
    // be bound to the same object.
    EXPECT_EQ(creatingObject(), nullptr);
}

TEST_F(MessageRoutingTest, OnlyCreateWithAnObjectBeingCreatedBindsAWindow) {
    // The framework's procedure is registered directly as the class procedure, so it sees the
    // WM_CREATE of a window that no object asked for.
    ASSERT_TRUE(WinRegisterClass(hab, "Test Bare", windowProcedure, 0, 4));
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, "Test Bare", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 0,
                                nullptr, nullptr);
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(objectOf(hwnd), nullptr) << "WM_CREATE without an object being created binds nothing";

    auto* object = new TestWindow(nullptr, "late", &journal());
    // The slot is filled by hand while the window already exists. WM_USER must leave both the
    // window unbound and the slot filled, and the WM_CREATE sent by hand afterwards must bind and
    // empty it.
    setCreatingObject(object);
    WinSendMsg(hwnd, WM_USER, nullptr, nullptr);
    EXPECT_EQ(objectOf(hwnd), nullptr) << "only WM_CREATE takes the object over";
    EXPECT_EQ(creatingObject(), object);

    WinSendMsg(hwnd, WM_CREATE, nullptr, nullptr);
    EXPECT_EQ(objectOf(hwnd), object);
    EXPECT_EQ(object->handle(), hwnd);
    EXPECT_EQ(creatingObject(), nullptr);

    journal().clear();
    // The window was made without makeWindow, yet once bound it owns the object: destroying it
    // frees the object, so the test has no delete.
    WinDestroyWindow(hwnd);
    EXPECT_EQ(journal(), Journal{"late:freed"});
}

// A dialog object, bound by the dialog procedure.
class DialogObject : public TestWindow {
  public:
    // Messages the object does not handle have to end in WinDefDlgProc instead of the ordinary
    // window default, or the dialog would lose its standard behaviour. The two members are set
    // before any window exists, so they hold from the first message on.
    explicit DialogObject(Journal* journal) : TestWindow(nullptr, "dialog", journal) {
        defaultProc_ = WinDefDlgProc;
        instanceProc_ = dialogProcedure;
    }
    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    // FALSE in answer to WM_INITDLG tells the system that the handler did not move the focus, so
    // the dialog sets it to its first control itself.
    void onInitDialog(Message& message) {
        note("WM_INITDLG");
        message.result = MRFROMLONG(FALSE);
    }
    void onUser(Message&) { note("WM_USER"); }
};

constinit const DispatchTable::Entry DialogObject::dispatchEntries[] = {
    handler<&DialogObject::onInitDialog>(WM_INITDLG),
    handler<&DialogObject::onUser>(WM_USER),
};
constinit DispatchTable DialogObject::classDispatchTable{&Window::classDispatchTable,
                                                         DialogObject::dispatchEntries};

// Module and dialog number together are the key of the template. They only have to be the same in
// the registry's add() and in WinLoadDlg.
constexpr HMODULE testModule = 0x7E57;
constexpr ULONG testDialog = 1;

class DialogBindingTest : public MessageRoutingTest {
  protected:
    void SetUp() override {
        MessageRoutingTest::SetUp();
        pm::DialogTemplate dialog{
            "Test",
            WS_VISIBLE,
            FCF_TITLEBAR | FCF_DLGBORDER,
            10,
            10,
            80,
            40,
            {{WC_BUTTON, "~Ok", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 14, DID_OK}}};
        // WinLoadDlg in the tests finds its template through this entry, so no resource file is
        // needed.
        pm::core::ResourceRegistry::instance().add(testModule, testDialog, dialog);
    }
};

TEST_F(DialogBindingTest, InitDialogBindsTheCreationParameterWithoutAnObjectBeingCreated) {
    auto* object = new DialogObject(&journal());
    // Empties the slot, so the object passed as the last argument of WinLoadDlg is the only one
    // the dialog procedure could bind. That argument arrives as the second parameter of
    // WM_INITDLG.
    setCreatingObject(nullptr);
    HWND dialog =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, dialogProcedure, testModule, testDialog, object);
    ASSERT_NE(dialog, 0u);
    EXPECT_EQ(objectOf(dialog), object);
    EXPECT_EQ(object->handle(), dialog);
    // The handler's note shows that the message which bound the object was also dispatched to it,
    // not used up by the binding.
    EXPECT_EQ(journal(), Journal{"dialog:WM_INITDLG"});
    WinDestroyWindow(dialog);
}

TEST_F(DialogBindingTest, AnyOtherFirstMessageBindsTheObjectBeingCreated) {
    // Loaded with the system's own dialog procedure, so WM_INITDLG has come and gone before the
    // framework's procedure is in place.
    HWND dialog =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, testModule, testDialog, nullptr);
    ASSERT_NE(dialog, 0u);
    // From here on dialogProcedure receives the messages, and WM_USER is the first one the test
    // sends it. With no WM_INITDLG to carry the object, it has to come from the slot set below.
    WinSubclassWindow(dialog, dialogProcedure);
    auto* object = new DialogObject(&journal());
    setCreatingObject(object);
    WinSendMsg(dialog, WM_USER, nullptr, nullptr);
    EXPECT_EQ(objectOf(dialog), object);
    EXPECT_EQ(creatingObject(), nullptr);
    // As with WM_INITDLG, the binding message itself still reaches the new object's handler.
    EXPECT_EQ(journal(), Journal{"dialog:WM_USER"});
    WinDestroyWindow(dialog);
}

// ---- Commands --------------------------------------------------------------------------------

TEST_F(MessageRoutingTest, UnhandledMenuCommandClimbsFromTheFocusAndEndsOnceAtTheReceiver) {
    auto* receiver = make<CountingWindow>(app->main(), "receiver");
    auto* middle = make<TestWindow>(receiver, "middle");
    auto* focus = make<TestWindow>(middle, "focus");
    ASSERT_TRUE(receiver->isFlagSet(needsSubclass));
    WinSetFocus(HWND_DESKTOP, focus->handle());
    command(receiver->handle(), unhandledCommand, menuSource());
    // The walk goes from the focus window up through the parents to the window the command was
    // sent to. Each object on the way is asked once.
    EXPECT_EQ(journal(), (Journal{"focus:defaultCommand", "middle:defaultCommand",
                                  "receiver:defaultCommand"}));
    // One call for three levels: the objects below the receiver pass the command upwards and do
    // not hand it to their own default procedures.
    EXPECT_EQ(commandsAtDefault, 1);
}

// Sends a menu command to a window as it closes, as a control may tell its owner something.
class CommandingWindow : public TestWindow {
  public:
    using TestWindow::TestWindow;
    // Sends before calling the base class, so the command goes out while this object and its
    // window are still whole.
    void closeWindow() override {
        WinSendMsg(commandTo, WM_COMMAND, MPFROMSHORT(unhandledCommand), menuSource());
        TestWindow::closeWindow();
    }
    HWND commandTo = 0;
};

// The receiver is inside its WM_DESTROY and no longer holds its handle. The command starts at
// the top-level main window (the focus), which hands it to the object bound to the receiver; it
// must end there instead of climbing back to the main window without end.
TEST_F(MessageRoutingTest, CommandToAWindowInsideItsDestructionEndsOnceAtTheReceiver) {
    auto* receiver = make<CountingWindow>(app->main(), "receiver");
    auto* child = make<CommandingWindow>(receiver, "child");
    // Destroying the receiver destroys its child first, and the child's closeWindow then sends the
    // command to the receiver's handle, which is already inside its own WM_DESTROY.
    child->commandTo = receiver->handle();
    WinSetFocus(HWND_DESKTOP, app->main()->handle());
    journal().clear();
    WinDestroyWindow(receiver->handle());
    // Both defaultCommand notes come before the two freed notes, so the nested command has run to
    // its end before either object goes. The child is freed before its parent.
    EXPECT_EQ(journal(), (Journal{"main:defaultCommand", "receiver:defaultCommand", "child:freed",
                                  "receiver:freed"}));
    EXPECT_EQ(commandsAtDefault, 1);
}

TEST_F(MessageRoutingTest, FirstHandlerOnTheWayTakesTheCommand) {
    auto* receiver = make<CountingWindow>(app->main(), "receiver");
    auto* middle = make<HandlingWindow>(receiver, "middle");
    auto* focus = make<TestWindow>(middle, "focus");
    WinSetFocus(HWND_DESKTOP, focus->handle());
    // An accelerator takes the same route as a menu: the focus is asked first and passes it on,
    // then middle's entry for command::find takes it.
    command(receiver->handle(), command::find, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    EXPECT_EQ(journal(), (Journal{"focus:defaultCommand", "middle:find"}));
    // A handled command stops there. The receiver above makes no note, and its default procedure
    // is not called.
    EXPECT_EQ(commandsAtDefault, 0);
}

TEST_F(MessageRoutingTest, CommandWithTheFocusInAWindowWithoutObjectStartsAtTheReceiver) {
    auto* receiver = make<CountingWindow>(app->main(), "receiver");
    // A window with the system's default procedure never gets an object, so the walk has nothing
    // to start from although the window holds the focus.
    ASSERT_TRUE(WinRegisterClass(hab, "Test Plain", WinDefWindowProc, 0, 4));
    HWND plain = WinCreateWindow(receiver->handle(), "Test Plain", "", WS_VISIBLE, 0, 0, 10, 10,
                                 receiver->handle(), HWND_TOP, 1, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, plain);
    // Without the focus really there, the test would say nothing about windows that have no
    // object.
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), plain);
    command(receiver->handle(), unhandledCommand, menuSource());
    EXPECT_EQ(journal(), Journal{"receiver:defaultCommand"});
    EXPECT_EQ(commandsAtDefault, 1);
}

TEST_F(MessageRoutingTest, CommandFromAnotherSourceGoesStraightToTheDefaultProcedure) {
    auto* receiver = make<CountingWindow>(app->main(), "receiver");
    // For a source other than menu, accelerator or push button no object is asked, as the empty
    // journal shows, even though the same command sent as a menu command would be noted by the
    // receiver.
    command(receiver->handle(), unhandledCommand, MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(commandsAtDefault, 1);
}

TEST_F(MessageRoutingTest, PushButtonCommandGoesToTheFocusedChildOrToTheReceiverById) {
    // Owner and button are of the same class and have both handlers. The note therefore tells
    // which window took the command and under which index: the child's identifier or the
    // BN_CLICKED notification.
    auto* owner = make<HandlingWindow>(app->main(), "owner");
    auto* button = make<HandlingWindow>(owner, "button", 0, 0, button7);
    MPARAM pushButton = MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE);

    // With the focus outside the button, the command is looked up at the receiver as coming from
    // child 7 and reaches onButton7.
    WinSetFocus(HWND_DESKTOP, app->main()->handle());
    command(owner->handle(), button7, pushButton);
    EXPECT_EQ(journal(), Journal{"owner:button 7"});

    // Now the focused child has the command's number as its identifier, so the button itself is
    // told that it was clicked and the owner hears nothing.
    WinSetFocus(HWND_DESKTOP, button->handle());
    command(owner->handle(), button7, pushButton);
    EXPECT_EQ(journal(), Journal{"button:clicked"});
}

TEST_F(MessageRoutingTest, QuitCommandAsksTheApplicationWhichAsksTheMainWindow) {
    // The refusal keeps the application running, so the test can check quitting() afterwards. The
    // canClose note shows that the main window was asked at all.
    app->main()->agreesToClose = false;
    command(app->main()->handle(), command::quit, menuSource());
    EXPECT_EQ(journal(), Journal{"main:canClose"});
    EXPECT_FALSE(app->quitting());
}

// ---- Notifications ---------------------------------------------------------------------------

TEST_F(MessageRoutingTest, FrameClientNotificationReachesTheFrameAsIndex0x10008) {
    auto* frame = make<HandlingWindow>(app->main(), "frame");
    make<TestWindow>(frame, "client", 0, 0, FID_CLIENT);
    journal().clear();
    // The low word of the first parameter names the child, the high word is the notification code.
    // The client is offered the code first; since it has no handler, the frame is asked under
    // childIndex(FID_CLIENT), 0x10008.
    MRESULT result = WinSendMsg(frame->handle(), WM_CONTROL, MPFROM2SHORT(FID_CLIENT, 5), nullptr);
    EXPECT_EQ(journal(), (Journal{"client:defaultNotification", "frame:client notice"}));
    // The frame handler's answer comes back through both steps of the route to the sender.
    EXPECT_EQ(LONGFROMMR(result), 42u);
}

TEST_F(MessageRoutingTest, ChildNotificationNobodyHandlesPassesThroughTheClientToTheFrame) {
    auto* frame = make<TestWindow>(app->main(), "frame");
    auto* client = make<TestWindow>(frame, "client", 0, 0, FID_CLIENT);
    // This flag is what makes the client pass on to its frame what it does not handle; the
    // identifier FID_CLIENT is given separately.
    client->setFlag(frameClient, true);
    make<TestWindow>(client, "control", 0, 0, 3);
    journal().clear();
    // Child 3 exists, so it is offered its own notification before the client and the frame are
    // asked.
    WinSendMsg(client->handle(), WM_CONTROL, MPFROM2SHORT(3, 1), nullptr);
    EXPECT_EQ(journal(), (Journal{"control:defaultNotification", "client:defaultChildNotify",
                                  "frame:defaultChildNotify"}));

    journal().clear();
    // No child has identifier 9, so the first step falls away and the route begins at the client.
    WinSendMsg(client->handle(), WM_CONTROL, MPFROM2SHORT(9, 1), nullptr);
    EXPECT_EQ(journal(), (Journal{"client:defaultChildNotify", "frame:defaultChildNotify"}))
        << "an identifier no child has is offered to the receiver by identifier";
}

TEST_F(MessageRoutingTest, DefaultNotificationWithoutParentDoesNothing) {
    // An object on the stack that never gets a window, so no window will free it; it ends with the
    // test.
    TestWindow orphan(nullptr, "orphan", &journal());
    Message message{0, WM_CONTROL, MPFROM2SHORT(3, 1), nullptr, nullptr};
    // Called directly, since without a window there is no handle to send the message to. The note
    // shows the call arrived; the result stays null because there is no parent to ask.
    orphan.defaultNotification(message);
    EXPECT_EQ(message.result, nullptr);
    EXPECT_EQ(journal(), Journal{"orphan:defaultNotification"});
}

TEST_F(MessageRoutingTest, OwnerDrawGoesToTheChildWithTheIdentifier) {
    // The owner is a plain TestWindow without a draw handler, so the note can only come from the
    // child. The second parameter may be null because the handler does not read it.
    auto* owner = make<TestWindow>(app->main(), "owner");
    make<HandlingWindow>(owner, "item", 0, 0, 4);
    journal().clear();
    WinSendMsg(owner->handle(), WM_DRAWITEM, MPFROMSHORT(4), nullptr);
    EXPECT_EQ(journal(), Journal{"item:draw item"});
    journal().clear();
    WinSendMsg(owner->handle(), WM_DRAWITEM, MPFROMSHORT(5), nullptr);
    EXPECT_TRUE(journal().empty()) << "no child with identifier 5: the owner's default procedure";
}

TEST_F(MessageRoutingTest, PointerEnteringIsToldToTheParentOnlyWithHoverNotify) {
    auto* parent = make<HandlingWindow>(app->main(), "parent");
    auto* plain = make<TestWindow>(parent, "plain");
    auto* hovering = make<TestWindow>(parent, "hovering");
    // The two children differ in this flag alone. WM_MOUSEENTER is sent to both, yet the parent is
    // told of this one only.
    hovering->setFlag(hoverNotify, true);
    journal().clear();
    WinSendMsg(plain->handle(), WM_MOUSEENTER, nullptr, nullptr);
    WinSendMsg(hovering->handle(), WM_MOUSEENTER, nullptr, nullptr);
    WinSendMsg(hovering->handle(), WM_MOUSELEAVE, nullptr, nullptr);
    EXPECT_EQ(journal(), (Journal{"parent:entered by hovering", "parent:left by hovering"}));

    auto* orphan = make<TestWindow>(nullptr, "orphan");
    orphan->setFlag(hoverNotify, true);
    journal().clear();
    WinSendMsg(orphan->handle(), WM_MOUSEENTER, nullptr, nullptr);
    EXPECT_TRUE(journal().empty()) << "without a parent only the default procedure";
    // A window without a parent is not destroyed along with another one, so the test destroys it
    // itself.
    WinDestroyWindow(orphan->handle());
}

TEST_F(MessageRoutingTest, SaveApplicationAndMeasureItemReachTheirOperations) {
    auto* owner = make<TestWindow>(app->main(), "owner");
    auto* item = make<HandlingWindow>(owner, "item", 0, 0, 4);
    journal().clear();
    // WM_MEASUREITEM is sent to the owner and finds the child by identifier 4, as WM_DRAWITEM
    // does; WM_SAVEAPPLICATION is sent to the item itself.
    WinSendMsg(owner->handle(), WM_MEASUREITEM, MPFROMSHORT(4), nullptr);
    WinSendMsg(item->handle(), WM_SAVEAPPLICATION, nullptr, nullptr);
    EXPECT_EQ(journal(), (Journal{"item:measure item", "item:saveApplication"}));
}

TEST_F(MessageRoutingTest, FocusEnableAndDisableActOnTheBoundWindow) {
    auto* window = make<TestWindow>(app->main(), "window");
    window->focus();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), window->handle());
    EXPECT_TRUE(window->disableWindow());
    EXPECT_FALSE(WinIsWindowEnabled(window->handle()));
    EXPECT_TRUE(window->enableWindow());
    EXPECT_TRUE(WinIsWindowEnabled(window->handle()));

    // Without a window there is nothing to enable or disable, and both operations report FALSE.
    TestWindow unmade(nullptr, "unmade", nullptr);
    EXPECT_FALSE(unmade.enableWindow());
    EXPECT_FALSE(unmade.disableWindow());
}

TEST_F(MessageRoutingTest, HelpErrorAnswersZero) {
    EXPECT_EQ(WinSendMsg(app->main()->handle(), HM_ERROR, MPFROMLONG(7), nullptr), nullptr);
}

// ---- Closing and destroying ------------------------------------------------------------------

TEST_F(MessageRoutingTest, RefusedCloseAnswersOneAndAgreedCloseDestroysTheWindow) {
    auto* window = make<TestWindow>(app->main(), "window");
    // The handle is kept apart because the agreed close frees the object; reading window->handle()
    // after it would touch freed memory.
    HWND hwnd = window->handle();
    window->agreesToClose = false;
    journal().clear();
    // 1 means the close was refused and the window is still there. An agreed close answers 0, and
    // by then the window is already destroyed.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr)), 1u);
    EXPECT_TRUE(WinIsWindow(hab, hwnd));
    window->agreesToClose = true;
    EXPECT_EQ(WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr), nullptr);
    EXPECT_FALSE(WinIsWindow(hab, hwnd));
    EXPECT_EQ(journal(), (Journal{"window:canClose", "window:canClose", "window:freed"}));
}

TEST_F(MessageRoutingTest, ClosingAFrameClientAsksAndClosesItsFrame) {
    auto* frame = make<TestWindow>(app->main(), "frame");
    auto* client = make<TestWindow>(frame, "client", 0, 0, FID_CLIENT);
    client->setFlag(frameClient, true);
    // Kept for the same reason as any handle needed after a close: the frame object is gone once
    // WM_CLOSE returns.
    HWND frameHandle = frame->handle();
    journal().clear();
    // The close is sent to the client, but the question starts at the frame, which asks the client
    // as one of its children. Both then go, the client first.
    WinSendMsg(client->handle(), WM_CLOSE, nullptr, nullptr);
    EXPECT_FALSE(WinIsWindow(hab, frameHandle));
    EXPECT_EQ(journal(),
              (Journal{"frame:canClose", "client:canClose", "client:freed", "frame:freed"}));
}

TEST_F(MessageRoutingTest, CanCloseAsksOnlyChildrenThatHaveAWindow) {
    auto* parent = make<TestWindow>(app->main(), "parent");
    auto* withoutWindow = new TestWindow(parent, "unmade", &journal());
    // This child would refuse if asked, so the TRUE below proves that it was passed over.
    withoutWindow->agreesToClose = false;
    make<TestWindow>(parent, "made");
    journal().clear();
    EXPECT_TRUE(parent->canClose());
    EXPECT_EQ(journal(), (Journal{"parent:canClose", "made:canClose"}));
    // It has no window whose destruction would free it, so the test has to delete it.
    delete withoutWindow;
}

TEST_F(MessageRoutingTest, DestroyingAWindowFreesTheObjectsOfItsWindowsAndLeavesTheOthers) {
    auto* parent = make<TestWindow>(app->main(), "parent");
    make<TestWindow>(parent, "first");
    auto* unmade = new TestWindow(parent, "unmade", &journal());
    make<TestWindow>(parent, "second");
    journal().clear();
    WinDestroyWindow(parent->handle());
    // The children go in the order they were made, then the parent. The object without a window is
    // not among them although it was a child too.
    EXPECT_EQ(journal(), (Journal{"first:freed", "second:freed", "parent:freed"}));
    // The surviving object is detached from its parent, so the delete below does not reach into
    // the parent that has just been freed.
    EXPECT_EQ(unmade->parent(), nullptr);
    delete unmade;
}

}  // namespace
}  // namespace quorvane::testing
