#include "mdi/MdiFrame.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/Application.h"
#include "framework/Commands.h"
#include "framework/FormatText.h"
#include "framework/Making.h"
#include "framework/WindowUtilities.h"
#include "mdi/MdiClient.h"
#include "mdi/WindowListDialog.h"

// The commands for the active child share one handler, which reads the command from the message
// again to tell them apart. A new one needs both an entry here and a case in cmChildCommand.
// Constant initialization has the table ready before any dynamic initializer runs.
constinit const DispatchTable::Entry MdiFrame::dispatchEntries[] = {
    handler<&MdiFrame::cmNewChild>(commandIndex(command::newChild)),
    handler<&MdiFrame::cmTile>(commandIndex(command::tile)),
    handler<&MdiFrame::cmCascade>(commandIndex(command::cascade)),
    handler<&MdiFrame::cmArrangeIcons>(commandIndex(command::arrangeIcons)),
    handler<&MdiFrame::cmCloseAll>(commandIndex(command::closeAll)),
    handler<&MdiFrame::cmMinimizeAll>(commandIndex(command::minimizeAll)),
    handler<&MdiFrame::cmMaximizeAll>(commandIndex(command::maximizeAll)),
    handler<&MdiFrame::cmRestoreAll>(commandIndex(command::restoreAll)),
    handler<&MdiFrame::cmHorizontal>(commandIndex(command::horizontal)),
    handler<&MdiFrame::cmVertical>(commandIndex(command::vertical)),
    handler<&MdiFrame::cmMoreWindows>(commandIndex(command::moreWindows)),
    handler<&MdiFrame::wmInitMenu>(WM_INITMENU),
    handler<&MdiFrame::wmMenuEnd>(WM_MENUEND),
    handler<&MdiFrame::wmMenuSelect>(WM_MENUSELECT),
    handler<&MdiFrame::wmCommand>(WM_COMMAND),
    handler<&MdiFrame::cmChildCommand>(commandIndex(command::closeChild)),
    handler<&MdiFrame::cmChildCommand>(commandIndex(command::restoreChild)),
    handler<&MdiFrame::cmChildCommand>(commandIndex(command::nextChild)),
    handler<&MdiFrame::cmChildCommand>(commandIndex(command::moveChild)),
    handler<&MdiFrame::cmChildCommand>(commandIndex(command::sizeChild)),
    handler<&MdiFrame::cmChildCommand>(commandIndex(command::minimizeChild)),
    handler<&MdiFrame::cmChildCommand>(commandIndex(command::maximizeChild)),
    handler<&MdiFrame::cmChildCommand>(commandIndex(command::hideChild)),
};
constinit DispatchTable MdiFrame::classDispatchTable{&FrameWindow::classDispatchTable,
                                                     MdiFrame::dispatchEntries};

namespace {

constexpr PCSZ childTitle = "MDI Child";
// The room a unique title's number takes beyond the title itself: ":" and up to 11 digits.
constexpr size_t uniqueNumberRoom = 20;
constexpr LONG fontCapacity = 101;
// The constrain flags keep the pop-up within the desktop, PU_SELECTITEM starts it on the item
// handed to popup, and the last two let mouse button 1 and the keyboard choose.
constexpr ULONG popupFlags =
    PU_HCONSTRAIN | PU_VCONSTRAIN | PU_SELECTITEM | PU_MOUSEBUTTON1 | PU_KEYBOARD;

// Only the first "%s" can take the number, and only when an even number of percent signs
// stands right before it: after an odd number its '%' is the second half of a literal "%%".
bool hasPlaceholder(PCSZ title) {
    if (title == nullptr) return false;
    PCSZ placeholder = std::strstr(title, "%s");
    if (placeholder == nullptr) return false;
    size_t percents = 0;
    for (PCSZ at = placeholder; at > title && at[-1] == '%'; --at) ++percents;
    return percents % 2 == 0;
}

// Rounds to the nearest unit instead of cutting off: 75 percent of 601 is 450.75 and gives 451.
LONG percentOf(LONG extent, LONG percent) {
    return LONG(std::lround(double(extent) / 100.0 * double(percent)));
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

// The client is given the whole frame, so it is made once the frame's own part exists.
MdiFrame::MdiFrame(WindowObject* parent, PCSZ title)
    : FrameWindow(parent, title, nullptr), menuBar_(Menu::ofOwner(this)) {
    adoptClient(makeObject<MdiClient>(this, *this));
    setFrameFlags(frameFlags() | FCF_MENU | FCF_ACCELTABLE);
    setId(resourceId);
    setFlag(keepTopDistance, true);
}

// A client whose window outlives this object must not reach the frame any more.
MdiFrame::~MdiFrame() {
    if (MdiClient* client = mdiClient()) client->forgetFrame();
}

// Answers null both when there is no client and when the client is of another class. Callers have
// to allow for it, as a derived frame or a failed allocation can lead there.
MdiClient* MdiFrame::mdiClient() const {
    return dynamic_cast<MdiClient*>(getClient());
}

// When the system menu's position cannot be read the step is 0, and new children then lie exactly
// on top of one another.
LONG MdiFrame::cascadeStep() const {
    SWP systemMenu{};
    if (!WinQueryWindowPos(systemMenuOf(handle_), &systemMenu)) return 0;
    return systemMenu.cx;
}

// ---- Set-up and shutdown ---------------------------------------------------------------------

void MdiFrame::setupWindow() {
    // The menu bar is attached first because the later steps use it: enableWindowMenu changes one
    // of its items and createWindowListMenu reads its font.
    if (menuBar_ != nullptr) menuBar_->attachMenuBar();
    FrameWindow::setupWindow();
    MdiClient* client = mdiClient();
    // The pull-down is disabled only if the base class's set-up has left the client without
    // children.
    if (client == nullptr || client->mdiChildCount() == 0) enableWindowMenu(0);
    createWindowListMenu();
}

void MdiFrame::saveApplication() {
    destroyWindowListMenu();
    FrameWindow::saveApplication();
}

// The pop-up shows the window list in the menu bar's font.
void MdiFrame::createWindowListMenu() {
    if (windowListPopup_ != nullptr) return;
    windowListPopup_.reset(makeObject<PopupMenu>(this, ULONG(-1), 0));
    if (windowListPopup_ == nullptr || menuBar_ == nullptr) return;
    char font[fontCapacity] = {};
    ULONG found = 0;
    ULONG length = WinQueryPresParam(menuBar_->rootMenu(), PP_FONTNAMESIZE, 0, &found, fontCapacity,
                                     font, QPF_NOINHERIT);
    if (length > 0) {
        WinSetPresParam(windowListPopup_->rootMenu(), PP_FONTNAMESIZE, length, font);
    }
}

// Afterwards showWindowListPopup does nothing, and createWindowListMenu can make a new pop-up,
// which it refuses while one exists.
void MdiFrame::destroyWindowListMenu() {
    windowListPopup_.reset();
}

void MdiFrame::enableWindowMenu(LONG count) {
    windowMenu_.enable(count);
}

// ---- Children --------------------------------------------------------------------------------

FrameWindow* MdiFrame::createChild() {
    return makeObject<FrameWindow>(this, childTitle);
}

// The order of steps matters: the title is settled before the menu entry shows it, and adoption
// comes before the count is read, so that the count includes this child and serves as its entry
// number. On failure the child is not deleted here; the caller still has to see to it.
FrameWindow* MdiFrame::insertChild(FrameWindow* child) {
    MdiClient* client = mdiClient();
    if (child == nullptr || client == nullptr) {
        if (theApplication != nullptr) theApplication->reportError(301);
        return nullptr;
    }
    HeapText title(child->attributes().text.get());
    makeTitleUnique(child, title);
    child->setCaption(title.get());
    client->adoptMdiChild(child);
    // In these arrangements the rearrange call at the end gives the child its place, so the
    // cascade is skipped and its offset does not advance.
    bool keepsArrangement =
        isFlagSet(autoArrange) &&
        (lastArrangement_ == Arrangement::tile || lastArrangement_ == Arrangement::horizontal ||
         lastArrangement_ == Arrangement::vertical);
    if (!keepsArrangement) placeInCascade(*child);
    FrameWindow* active = client->activeChild();
    // With automatic arrangement, a child that joins a maximized active child starts out maximized
    // as well.
    if (isFlagSet(autoArrange) && active != nullptr && isMaximized(active->handle())) {
        child->addStyle(WS_MAXIMIZED);
    }
    // With this flag the shell would choose size and position itself and override the placement
    // made above.
    child->setFrameFlags(child->frameFlags() & ~FCF_SHELLPOSITION);
    LONG count = client->mdiChildCount();
    appendWindowEntry(child, count);
    auto* made = theApplication != nullptr
                     ? static_cast<FrameWindow*>(theApplication->makeWindow(child))
                     : nullptr;
    enableWindowMenu(count);
    // This waits until makeWindow has run, because an arrangement can move only children that have
    // a window.
    if (isFlagSet(autoArrange)) client->rearrange(false);
    return made;
}

// Each new child a system-menu width further right and down; the cascade starts over at the
// top left when the child would cross the client's right or bottom edge.
void MdiFrame::placeInCascade(FrameWindow& child) {
    // The client needs no test here, as insertChild has already made sure of it. Coordinates start
    // at the bottom left, so the top row is at client.cy - cy. With a client of 800 by 600, 75
    // percent and a step of 20, children measure 600 by 450 and start at (0, 150), (20, 130) and
    // so on; at offset 160 y would be -10, so the ninth goes back to (0, 150).
    const WindowAttributes& client = mdiClient()->attributes();
    LONG cx = percentOf(client.cx, newChildPercent_);
    LONG cy = percentOf(client.cy, newChildPercent_);
    LONG step = cascadeStep();
    LONG x = cascadeOffset_;
    LONG y = client.cy - cy - cascadeOffset_;
    if (x + cx > client.cx || y < 0) {
        x = 0;
        y = client.cy - cy;
        // The child just placed has used offset 0, so the next one continues one step further.
        cascadeOffset_ = step;
    } else {
        cascadeOffset_ += step;
    }
    child.setPlacement(x, y, cx, cy);
}

void MdiFrame::makeTitleUnique(FrameWindow* child, HeapText& title) {
    if (!hasPlaceholder(title.get())) return;
    std::vector<char> buffer(std::strlen(title.get()) + uniqueNumberRoom);
    // The bare title is tried first, then numbers from 2 up: "Doc%s" becomes "Doc", then "Doc:2",
    // then "Doc:3", until no other child has it.
    formatText(buffer, title.get(), {""});
    for (LONG number = 2; !isUnique(child, buffer.data()); ++number) {
        std::string suffix = ":" + std::to_string(number);
        formatText(buffer, title.get(), {suffix.c_str()});
    }
    HeapText unique(buffer.data());
    title.assign(unique.get());
}

// An empty title and none read the same.
bool MdiFrame::isUnique(const FrameWindow* child, PCSZ title) const {
    MdiClient* client = mdiClient();
    // Without a client there is nothing to clash with, and answering true also ends the loop in
    // makeTitleUnique.
    if (client == nullptr) return true;
    bool taken = false;
    client->forEachMdiChild([&](FrameWindow* other) {
        PCSZ otherTitle = other->attributes().text.get();
        if (other != child && std::strcmp(otherTitle != nullptr ? otherTitle : "", title) == 0) {
            taken = true;
        }
    });
    return !taken;
}

// ---- The Window pull-down --------------------------------------------------------------------

void MdiFrame::appendWindowEntry(FrameWindow* child, LONG n) {
    windowMenu_.appendEntry(child, n);
}

void MdiFrame::removeWindowEntries() {
    if (MdiClient* client = mdiClient()) windowMenu_.removeEntries(client->mdiChildCount());
}

void MdiFrame::removeWindowEntries(LONG childCount) {
    windowMenu_.removeEntries(childCount);
}

void MdiFrame::rebuildWindowEntries() {
    if (MdiClient* client = mdiClient()) windowMenu_.rebuildEntries(*client);
}

// The place of the active child among the MDI children (from 1); 0 without one.
LONG MdiFrame::activeChildPlace() const {
    MdiClient* client = mdiClient();
    return client != nullptr ? client->placeOf(client->activeChild()) : 0;
}

// ---- The window-list pop-up ------------------------------------------------------------------

void MdiFrame::showWindowListPopup(LONG count) {
    if (windowListPopup_ == nullptr || count <= 1) return;
    WindowMenu::fillList(*windowListPopup_, mdiClient());
    USHORT activeEntry = WindowMenu::entryIdAt(activeChildPlace());
    USHORT selected = activeEntry != 0 ? activeEntry : command::moreWindows;
    if (activeEntry != 0) windowListPopup_->checkItem(activeEntry);
    if (windowListPopup_->popup(selected, popupFlags)) popupShown_ = true;
}

// ---- Handlers --------------------------------------------------------------------------------

// A child whose window could not be made is of no use to anyone: it goes again, and with it its
// count and entry.
void MdiFrame::cmNewChild(Message& /*message*/) {
    FrameWindow* child = createChild();
    windowOrFree(child, [&] { return insertChild(child); });
}

void MdiFrame::cmTile(Message& /*message*/) {
    if (MdiClient* client = mdiClient()) client->tile(true);
    // insertChild looks at this value when it decides whether to place a new child in the cascade.
    lastArrangement_ = Arrangement::tile;
}

void MdiFrame::cmCascade(Message& /*message*/) {
    if (MdiClient* client = mdiClient()) client->cascade(true);
    lastArrangement_ = Arrangement::cascade;
}

void MdiFrame::cmArrangeIcons(Message& /*message*/) {
    // Unlike tile, cascade, horizontal and vertical, this leaves lastArrangement_ as it is, so
    // automatic arrangement goes on repeating the earlier choice. The same holds for closing,
    // minimizing, maximizing and restoring all children.
    if (MdiClient* client = mdiClient()) client->arrangeIcons();
}

void MdiFrame::cmCloseAll(Message& /*message*/) {
    // The answer can be dropped: if a child refuses, the client has closed none and nothing needs
    // undoing here.
    if (MdiClient* client = mdiClient()) client->closeAll();
}

void MdiFrame::cmMinimizeAll(Message& /*message*/) {
    if (MdiClient* client = mdiClient()) client->minimizeAll();
}

void MdiFrame::cmMaximizeAll(Message& /*message*/) {
    if (MdiClient* client = mdiClient()) client->maximizeAll();
}

void MdiFrame::cmRestoreAll(Message& /*message*/) {
    if (MdiClient* client = mdiClient()) client->restoreAll();
}

void MdiFrame::cmHorizontal(Message& /*message*/) {
    if (MdiClient* client = mdiClient()) client->arrangeHorizontal(true);
    lastArrangement_ = Arrangement::horizontal;
}

void MdiFrame::cmVertical(Message& /*message*/) {
    if (MdiClient* client = mdiClient()) client->arrangeVertical(true);
    lastArrangement_ = Arrangement::vertical;
}

void MdiFrame::cmMoreWindows(Message& /*message*/) {
    MdiClient* client = mdiClient();
    if (client == nullptr || theApplication == nullptr) return;
    auto* dialog = makeObject<WindowListDialog>(this, WindowListDialog::templateId, client,
                                                client->activeChild());
    execDialogOrFree(dialog);
}

// Ctrl+F4 to Ctrl+F11, in the order of their commands.
void MdiFrame::cmChildCommand(Message& message) {
    MdiClient* client = mdiClient();
    if (client == nullptr) return;
    switch (SHORT1FROMMP(message.param1)) {
        case command::closeChild:
            client->closeActiveChild();
            return;
        case command::restoreChild:
            client->restoreActiveChild();
            return;
        case command::nextChild:
            client->nextChild();
            return;
        case command::moveChild:
            client->moveActiveChild();
            return;
        case command::sizeChild:
            client->sizeActiveChild();
            return;
        case command::minimizeChild:
            client->minimizeActiveChild();
            return;
        case command::maximizeChild:
            client->maximizeActiveChild();
            return;
        case command::hideChild:
            client->hideActiveChild();
            return;
        default:
            return;
    }
}

void MdiFrame::wmInitMenu(Message& message) {
    if (windowMenu_.isPullDown(HWNDFROMMP(message.param2))) {
        windowMenu_.checkEntry(activeChildPlace());
    }
    if (MdiClient* client = mdiClient()) {
        client->initMergedMenu(message);
    } else {
        defaultWindowProc(message);
    }
}

void MdiFrame::wmMenuEnd(Message& message) {
    HWND menu = HWNDFROMMP(message.param2);
    if (windowListPopup_ != nullptr && menu == windowListPopup_->rootMenu()) popupShown_ = false;
    if (windowMenu_.isPullDown(menu)) windowMenu_.uncheckEntry();
    if (MdiClient* client = mdiClient()) {
        client->endMergedMenu(message);
    } else {
        defaultWindowProc(message);
    }
}

void MdiFrame::wmMenuSelect(Message& message) {
    if (MdiClient* client = mdiClient()) {
        client->selectMergedMenu(message);
    } else {
        defaultWindowProc(message);
    }
}

// A window entry, from the pull-down or the pop-up, brings its child forward; the command then
// takes the frame's default processing. Every other command is routed from the focus window.
void MdiFrame::wmCommand(Message& message) {
    USHORT command = SHORT1FROMMP(message.param1);
    bool fromMenu = SHORT1FROMMP(message.param2) == CMDSRC_MENU;
    // The source is tested as well as the range, so an accelerator or a button with the same
    // number is not taken for a window entry but routed like any other command.
    if (!fromMenu || command < command::firstWindowEntry || command > command::lastWindowEntry) {
        dispatchToBase(classDispatchTable, *this, message);
        return;
    }
    MdiClient* client = mdiClient();
    // The difference is the index from 0 that mdiChildAt expects: firstWindowEntry + 2 finds the
    // third child. If no child has that place any more, only the default processing remains.
    FrameWindow* child =
        client != nullptr ? client->mdiChildAt(command - command::firstWindowEntry) : nullptr;
    if (child != nullptr) child->focus();
    defaultWindowProc(message);
}
