#include "mdi/MdiFrame.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/Application.h"
#include "framework/Commands.h"
#include "framework/FormatText.h"
#include "framework/WindowUtilities.h"
#include "mdi/MdiClient.h"
#include "mdi/WindowListDialog.h"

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
// The separators before the numbered entries and before "More...".
constexpr USHORT entriesSeparator = 0x5F24;
constexpr USHORT moreSeparator = 0x5F25;
// Ten children have numbered entries (digits 0 to 9); the eleventh brings "More...".
constexpr LONG numberedEntries = 10;
// The separator, ten entries, the second separator and "More...".
constexpr SHORT fullEntryItems = 13;
constexpr ULONG moreWindowsString = 1000;
constexpr LONG moreWindowsCapacity = 50;
// The room a unique title's number takes beyond the title itself: ":" and up to 11 digits.
constexpr size_t uniqueNumberRoom = 20;
constexpr LONG fontCapacity = 101;
constexpr ULONG popupFlags =
    PU_HCONSTRAIN | PU_VCONSTRAIN | PU_SELECTITEM | PU_MOUSEBUTTON1 | PU_KEYBOARD;

USHORT entryId(LONG n) {
    return USHORT(command::firstWindowEntry - 1 + n);
}

// "~0. Title" for the first child: the digit is the entry's mnemonic.
std::string entryText(const FrameWindow* child, LONG n) {
    std::string text = "~" + std::to_string(n - 1) + ". ";
    if (PCSZ caption = child != nullptr ? child->attributes().text.get() : nullptr) text += caption;
    return text;
}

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

LONG percentOf(LONG extent, LONG percent) {
    return LONG(std::lround(double(extent) / 100.0 * double(percent)));
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

// The client is given the whole frame, so it is made once the frame's own part exists.
MdiFrame::MdiFrame(WindowObject* parent, PCSZ title)
    : FrameWindow(parent, title, nullptr), menuBar_(Menu::ofOwner(this)) {
    adoptClient(new (std::nothrow) MdiClient(this, *this));
    setFrameFlags(frameFlags() | FCF_MENU | FCF_ACCELTABLE);
    setId(resourceId);
    setFlag(keepTopDistance, true);
}

// A client whose window outlives this object must not reach the frame any more.
MdiFrame::~MdiFrame() {
    if (MdiClient* client = mdiClient()) client->forgetFrame();
}

MdiClient* MdiFrame::mdiClient() const {
    return dynamic_cast<MdiClient*>(getClient());
}

LONG MdiFrame::cascadeStep() const {
    SWP systemMenu{};
    if (!WinQueryWindowPos(systemMenuOf(handle_), &systemMenu)) return 0;
    return systemMenu.cx;
}

// ---- Set-up and shutdown ---------------------------------------------------------------------

void MdiFrame::setupWindow() {
    if (menuBar_ != nullptr) menuBar_->attachMenuBar();
    FrameWindow::setupWindow();
    MdiClient* client = mdiClient();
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
    windowListPopup_.reset(new (std::nothrow) PopupMenu(this, ULONG(-1), 0));
    if (windowListPopup_ == nullptr || menuBar_ == nullptr) return;
    char font[fontCapacity] = {};
    ULONG found = 0;
    ULONG length = WinQueryPresParam(menuBar_->rootMenu(), PP_FONTNAMESIZE, 0, &found, fontCapacity,
                                     font, QPF_NOINHERIT);
    if (length > 0) {
        WinSetPresParam(windowListPopup_->rootMenu(), PP_FONTNAMESIZE, length, font);
    }
}

void MdiFrame::destroyWindowListMenu() {
    windowListPopup_.reset();
}

void MdiFrame::enableWindowMenu(LONG count) {
    if (menuBar_ == nullptr) return;
    if (count == 0) menuBar_->disableItem(windowMenuId);
    if (count == 1) menuBar_->enableItem(windowMenuId);
}

// ---- Children --------------------------------------------------------------------------------

FrameWindow* MdiFrame::createChild() {
    return FrameWindow::make<FrameWindow>(this, childTitle);
}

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
    bool keepsArrangement =
        isFlagSet(autoArrange) &&
        (lastArrangement_ == Arrangement::tile || lastArrangement_ == Arrangement::horizontal ||
         lastArrangement_ == Arrangement::vertical);
    if (!keepsArrangement) placeInCascade(*child);
    FrameWindow* active = client->activeChild();
    if (isFlagSet(autoArrange) && active != nullptr && isMaximized(active->handle())) {
        child->addStyle(WS_MAXIMIZED);
    }
    child->setFrameFlags(child->frameFlags() & ~FCF_SHELLPOSITION);
    LONG count = client->mdiChildCount();
    appendWindowEntry(child, count);
    auto* made = theApplication != nullptr
                     ? static_cast<FrameWindow*>(theApplication->makeWindow(child))
                     : nullptr;
    enableWindowMenu(count);
    if (isFlagSet(autoArrange)) client->rearrange(false);
    return made;
}

// Each new child a system-menu width further right and down; the cascade starts over at the
// top left when the child would cross the client's right or bottom edge.
void MdiFrame::placeInCascade(FrameWindow& child) {
    const WindowAttributes& client = mdiClient()->attributes();
    LONG cx = percentOf(client.cx, newChildPercent_);
    LONG cy = percentOf(client.cy, newChildPercent_);
    LONG step = cascadeStep();
    LONG x = cascadeOffset_;
    LONG y = client.cy - cy - cascadeOffset_;
    if (x + cx > client.cx || y < 0) {
        x = 0;
        y = client.cy - cy;
        cascadeOffset_ = step;
    } else {
        cascadeOffset_ += step;
    }
    child.setPlacement(x, y, cx, cy);
}

void MdiFrame::makeTitleUnique(FrameWindow* child, HeapText& title) {
    if (!hasPlaceholder(title.get())) return;
    std::vector<char> buffer(std::strlen(title.get()) + uniqueNumberRoom);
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

template <typename Operation>
void MdiFrame::inWindowMenu(Operation&& operation) {
    if (menuBar_ == nullptr || menuBar_->rootMenu() == 0) return;
    if (!menuBar_->enterSubmenu(menuBar_->itemIdAt(SHORT(windowMenuPos_)))) return;
    operation(*menuBar_);
    menuBar_->leaveSubmenu();
}

void MdiFrame::appendEntry(Menu& menu, FrameWindow* child, LONG n) {
    menu.appendTextItem(entryId(n), entryText(child, n).c_str());
}

void MdiFrame::appendMoreWindows(Menu& menu) {
    char text[moreWindowsCapacity] = {};
    if (theApplication != nullptr) {
        theApplication->loadString(moreWindowsString, text, moreWindowsCapacity);
    }
    menu.appendSeparator(moreSeparator);
    menu.appendTextItem(command::moreWindows, text);
}

void MdiFrame::appendWindowEntry(FrameWindow* child, LONG n) {
    if (n < 1 || n > numberedEntries + 1) return;
    inWindowMenu([&](Menu& menu) {
        if (n == numberedEntries + 1) {
            appendMoreWindows(menu);
            return;
        }
        if (n == 1) menu.appendSeparator(entriesSeparator);
        appendEntry(menu, child, n);
    });
}

void MdiFrame::removeWindowEntries() {
    MdiClient* client = mdiClient();
    if (client != nullptr) removeWindowEntries(client->mdiChildCount());
}

// The entries are the last items of the pull-down.
void MdiFrame::removeWindowEntries(LONG childCount) {
    if (childCount <= 0) return;
    SHORT items = childCount <= numberedEntries ? SHORT(childCount + 1) : fullEntryItems;
    inWindowMenu([&](Menu& menu) {
        SHORT count = menu.itemCount();
        for (SHORT position = SHORT(count - 1); position >= count - items && position >= 0;
             --position) {
            menu.deleteItemAt(position);
        }
    });
}

void MdiFrame::rebuildWindowEntries() {
    MdiClient* client = mdiClient();
    if (client == nullptr || client->mdiChildCount() <= 0) return;
    inWindowMenu([&](Menu& menu) {
        menu.appendSeparator(entriesSeparator);
        LONG n = 0;
        client->forEachMdiChild([&](FrameWindow* child) {
            if (++n <= numberedEntries) appendEntry(menu, child, n);
        });
        if (client->mdiChildCount() > numberedEntries) appendMoreWindows(menu);
    });
}

bool MdiFrame::isWindowMenu(HWND menu) {
    if (menu == 0 || menuBar_ == nullptr || menuBar_->rootMenu() == 0) return false;
    return menuBar_->submenuOf(menuBar_->itemIdAt(SHORT(windowMenuPos_))) == menu;
}

// The active child's entry is checked while the pull-down is open.
void MdiFrame::checkActiveEntry() {
    MdiClient* client = mdiClient();
    LONG place = client != nullptr ? client->placeOf(client->activeChild()) : 0;
    checkedWindowId_ = place >= 1 && place <= numberedEntries ? entryId(place) : 0;
    if (checkedWindowId_ != 0) {
        inWindowMenu([&](Menu& menu) { menu.checkItem(checkedWindowId_); });
    }
}

// ---- The window-list pop-up ------------------------------------------------------------------

void MdiFrame::showWindowListPopup(LONG count) {
    if (windowListPopup_ == nullptr || count <= 1) return;
    fillWindowListPopup(*windowListPopup_);
    MdiClient* client = mdiClient();
    LONG place = client != nullptr ? client->placeOf(client->activeChild()) : 0;
    USHORT selected = command::moreWindows;
    if (place >= 1 && place <= numberedEntries) {
        selected = entryId(place);
        windowListPopup_->checkItem(selected);
    }
    if (windowListPopup_->popup(selected, popupFlags)) popupShown_ = true;
}

void MdiFrame::fillWindowListPopup(Menu& popup) {
    popup.deleteAll();
    MdiClient* client = mdiClient();
    if (client == nullptr) return;
    LONG n = 0;
    client->forEachMdiChild([&](FrameWindow* child) {
        ++n;
        if (n <= numberedEntries) appendEntry(popup, child, n);
        if (n == numberedEntries + 1) appendMoreWindows(popup);
    });
}

// ---- Handlers --------------------------------------------------------------------------------

// A child whose window could not be made is of no use to anyone: it goes again, and with it its
// count and entry.
void MdiFrame::cmNewChild(Message& /*message*/) {
    FrameWindow* child = createChild();
    if (insertChild(child) != nullptr || child == nullptr) return;
    if (theApplication != nullptr && !theApplication->madeObjectFreed()) delete child;
}

void MdiFrame::cmTile(Message& /*message*/) {
    if (MdiClient* client = mdiClient()) client->tile(true);
    lastArrangement_ = Arrangement::tile;
}

void MdiFrame::cmCascade(Message& /*message*/) {
    if (MdiClient* client = mdiClient()) client->cascade(true);
    lastArrangement_ = Arrangement::cascade;
}

void MdiFrame::cmArrangeIcons(Message& /*message*/) {
    if (MdiClient* client = mdiClient()) client->arrangeIcons();
}

void MdiFrame::cmCloseAll(Message& /*message*/) {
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

// A dialog that got no window is still ours to free.
void MdiFrame::cmMoreWindows(Message& /*message*/) {
    MdiClient* client = mdiClient();
    if (client == nullptr || theApplication == nullptr) return;
    auto* dialog = new (std::nothrow)
        WindowListDialog(this, WindowListDialog::templateId, client, client->activeChild());
    theApplication->execDialog(dialog);
    if (dialog != nullptr && !theApplication->madeObjectFreed()) delete dialog;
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
    if (isWindowMenu(HWNDFROMMP(message.param2))) checkActiveEntry();
    if (MdiClient* client = mdiClient()) {
        client->initMergedMenu(message);
    } else {
        defaultWindowProc(message);
    }
}

void MdiFrame::wmMenuEnd(Message& message) {
    HWND menu = HWNDFROMMP(message.param2);
    if (windowListPopup_ != nullptr && menu == windowListPopup_->rootMenu()) popupShown_ = false;
    if (isWindowMenu(menu) && checkedWindowId_ != 0) {
        inWindowMenu([&](Menu& windowMenu) { windowMenu.uncheckItem(checkedWindowId_); });
    }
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
    if (!fromMenu || command < command::firstWindowEntry || command > command::lastWindowEntry) {
        dispatchToBase(classDispatchTable, *this, message);
        return;
    }
    MdiClient* client = mdiClient();
    FrameWindow* child =
        client != nullptr ? client->mdiChildAt(command - command::firstWindowEntry) : nullptr;
    if (child != nullptr) child->focus();
    defaultWindowProc(message);
}
