#include "mdi/FrameWindow.h"

#include <algorithm>
#include <cstring>

#include "app/Application.h"
#include "framework/BoundedText.h"
#include "framework/Commands.h"
#include "framework/Making.h"
#include "framework/Menu.h"
#include "framework/WindowProcedure.h"
#include "framework/WindowUtilities.h"
#include "mdi/FrameBarInterface.h"
#include "mdi/MdiClientInterface.h"
#include "mdi/MdiFrameInterface.h"
#include "pm/pmhelp.h"

constinit const DispatchTable::Entry FrameWindow::dispatchEntries[] = {
    handler<&FrameWindow::cmHelp>(commandIndex(command::helpIndex)),
    handler<&FrameWindow::cmHelp>(commandIndex(command::generalHelp)),
    handler<&FrameWindow::cmHelp>(commandIndex(command::usingHelp)),
    handler<&FrameWindow::cmHelp>(commandIndex(command::keysHelp)),
    handler<&FrameWindow::wmPaint>(WM_PAINT),
    handler<&FrameWindow::wmScroll>(WM_HSCROLL),
    handler<&FrameWindow::wmScroll>(WM_VSCROLL),
    handler<&FrameWindow::wmActivate>(WM_ACTIVATE),
    handler<&FrameWindow::wmShow>(WM_SHOW),
    handler<&FrameWindow::wmAdjustFramePos>(WM_ADJUSTFRAMEPOS),
    handler<&FrameWindow::wmAdjustWindowPos>(WM_ADJUSTWINDOWPOS),
    handler<&FrameWindow::wmQueryFrameCtlCount>(WM_QUERYFRAMECTLCOUNT),
    handler<&FrameWindow::wmFormatFrame>(WM_FORMATFRAME),
    handler<&FrameWindow::wmQueryTrackInfo>(WM_QUERYTRACKINFO),
    handler<&FrameWindow::wmCalcFrameRect>(WM_CALCFRAMERECT),
    handler<&FrameWindow::wmSysCommand>(WM_SYSCOMMAND),
};
constinit DispatchTable FrameWindow::classDispatchTable{&Window::classDispatchTable,
                                                        FrameWindow::dispatchEntries};

namespace {

// The system menu texts of an MDI child name the main window's Ctrl keys that act on the
// active child, in place of the Alt keys that would act on the main window itself.
struct SystemMenuKey {
    USHORT command;
    ULONG keyText;
};
constexpr SystemMenuKey childKeys[] = {
    {SC_RESTORE, 1006},  {SC_MOVE, 1008}, {SC_SIZE, 1009},  {SC_MINIMIZE, 1010},
    {SC_MAXIMIZE, 1011}, {SC_HIDE, 1012}, {SC_CLOSE, 1005},
};
constexpr LONG keyTextCapacity = 51;
constexpr SHORT itemTextCapacity = 101;

ULONG helpRequestFor(USHORT helpCommand) {
    switch (helpCommand) {
        case command::helpIndex:
            return HM_HELP_INDEX;
        case command::generalHelp:
            return HM_EXT_HELP;
        case command::usingHelp:
            return HM_DISPLAY_HELP;
        default:
            return HM_KEYS_HELP;
    }
}

bool isOwnScrollBar(USHORT identifier) {
    return identifier == FID_HORZSCROLL || identifier == FID_VERTSCROLL;
}

// The item's text with everything after its tab (or the whole text, when it has none, after a
// new tab) replaced by the key text, cut to the item's buffer.
void replaceKeyText(PSZ text, size_t capacity, PCSZ keyText) {
    char* tab = std::strchr(text, '\t');
    if (tab == nullptr) {
        tab = text + std::strlen(text);
        if (size_t(tab - text) + 1 >= capacity) return;
        *tab = '\t';
    }
    copyBounded(tab + 1, capacity - size_t(tab + 1 - text), keyText);
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

FrameWindow::FrameWindow(WindowObject* parent, PCSZ title)
    : FrameWindow(parent, title, &FrameWindow::createClient) {}

FrameWindow::FrameWindow(WindowObject* parent, PCSZ title, ClientFactory clientFactory)
    : Window(parent, title, needsSubclass) {
    if (clientFactory != nullptr) adoptClient(clientFactory(*this));
}

void FrameWindow::adoptClient(Window* client) {
    client_ = client;
    if (client_ == nullptr) {
        if (theApplication != nullptr) theApplication->reportError(302);
        return;
    }
    client_->setFlag(frameClient, true);
    client_->setId(FID_CLIENT);
}

Window* FrameWindow::createClient(FrameWindow& frame) {
    return makeObject<Window>(&frame, nullptr);
}

// ---- Creation --------------------------------------------------------------------------------

bool FrameWindow::create() {
    if (client_ == nullptr || !client_->registerClass()) return false;
    // A client of another procedure's class never hands the object over on WM_CREATE; it is
    // bound once the frame exists.
    setCreatingObject(client_->isFlagSet(needsSubclass) ? nullptr : client_);
    HWND client = 0;
    HWND frame =
        WinCreateStdWindow(parentHandle(), attributes_.style, &frameFlags_, client_->className(),
                           attributes_.text.get(), client_->attributes().style,
                           attributes_.resourceModule, attributes_.id, &client);
    setCreatingObject(nullptr);
    if (frame == 0 || !bindWindows(frame, client)) return false;
    WinSetOwner(client, frame);
    setupWindow();
    return true;
}

// The client is bound first: while the frame is still unbound, destroying it frees no object.
bool FrameWindow::bindWindows(HWND frame, HWND client) {
    bool clientBound = !client_->isFlagSet(needsSubclass) || client_->bindAndSubclass(client);
    if (clientBound && bindAndSubclass(frame)) return true;
    WinDestroyWindow(frame);
    return false;
}

PCSZ FrameWindow::className() const {
    return WC_FRAME;
}

// ---- Set-up ----------------------------------------------------------------------------------

void FrameWindow::setupWindow() {
    Window::setupWindow();
    WinSetWindowText(client_->handle(), client_->attributes().text.get());
    client_->setupWindow();
    if (parent() != nullptr) focus();
    if (isFlagSet(mdiChild)) relabelSystemMenu();
    if (frameBarCount_ > 0) WinSendMsg(handle_, WM_UPDATEFRAME, nullptr, nullptr);
}

void FrameWindow::relabelSystemMenu() {
    if (theApplication == nullptr) return;
    Menu systemMenu(systemMenuOf(handle_));
    for (const SystemMenuKey& key : childKeys) {
        char keyText[keyTextCapacity];
        // A key text that is not there would leave the item without any.
        if (theApplication->loadString(key.keyText, keyText, keyTextCapacity) == 0) continue;
        char text[itemTextCapacity + keyTextCapacity] = {};
        if (systemMenu.itemText(key.command, itemTextCapacity, text) == 0) continue;
        replaceKeyText(text, sizeof text, keyText);
        systemMenu.setItemText(key.command, text);
    }
}

void FrameWindow::focus() {
    if (client_ != nullptr) client_->focus();
}

// ---- Children --------------------------------------------------------------------------------

// The first child is the client. Frame bars stay with the frame, which lays them out; every
// other child goes to the client, so that controls and dialogs made with a frame as parent live
// inside its client window.
void FrameWindow::addChild(WindowObject* child) {
    if (child == nullptr) return;
    bool staysWithFrame = childCount() == 0 || child->isFlagSet(frameControl) || client_ == nullptr;
    if (!staysWithFrame) {
        client_->addChild(child);
        return;
    }
    Window::addChild(child);
    if (child->isFlagSet(frameControl)) ++frameBarCount_;
}

void FrameWindow::removeChild(WindowObject* child) {
    if (child == nullptr) return;
    if (child->isFlagSet(frameControl)) --frameBarCount_;
    if (child == client_) client_ = nullptr;
    Window::removeChild(child);
}

// ---- Captions of MDI children ----------------------------------------------------------------

void FrameWindow::setCaption(PCSZ text) {
    MdiFrameInterface* frame = mdiFrame();
    if (frame == nullptr) {
        Window::setCaption(text);
        return;
    }
    HeapText unique(text);
    frame->makeTitleUnique(this, unique);
    Window::setCaption(unique.get());
    frame->removeWindowEntries();
    frame->rebuildWindowEntries();
}

bool FrameWindow::updateFrame(ULONG flags) {
    return WinSendMsg(handle_, WM_UPDATEFRAME, MPFROMLONG(flags), nullptr) != nullptr;
}

// ---- The MDI client and frame of an MDI child ------------------------------------------------

MdiClientInterface* FrameWindow::mdiClient() const {
    if (!isFlagSet(mdiChild)) return nullptr;
    return dynamic_cast<MdiClientInterface*>(parent());
}

WindowObject* FrameWindow::mdiFrameObject() const {
    if (mdiClient() == nullptr) return nullptr;
    return parent()->parent();
}

MdiFrameInterface* FrameWindow::mdiFrame() const {
    return dynamic_cast<MdiFrameInterface*>(mdiFrameObject());
}

// ---- Handlers --------------------------------------------------------------------------------

// Whichever frame the command reaches first on its way up from the focus answers it.
void FrameWindow::cmHelp(Message& message) {
    if (theApplication == nullptr) return;
    theApplication->sendHelpMessage(helpRequestFor(SHORT1FROMMP(message.param1)), nullptr, nullptr);
}

// The platform frame paints its own controls and border.
void FrameWindow::wmPaint(Message& message) {
    defaultWindowProc(message);
}

// The frame's own scroll bars belong to the platform frame, which hands them to the client.
void FrameWindow::wmScroll(Message& message) {
    if (isOwnScrollBar(SHORT1FROMMP(message.param1))) {
        defaultWindowProc(message);
        return;
    }
    dispatchScroll(message);
}

void FrameWindow::wmActivate(Message& message) {
    if (MdiClientInterface* client = mdiClient()) {
        client->setActiveChild(SHORT1FROMMP(message.param1) ? this : nullptr);
    }
    defaultWindowProc(message);
}

void FrameWindow::wmShow(Message& message) {
    if (MdiClientInterface* client = mdiClient()) {
        client->childShown(this, SHORT1FROMMP(message.param1) != FALSE);
    }
    defaultWindowProc(message);
}

void FrameWindow::wmAdjustFramePos(Message& message) {
    MdiClientInterface* client = mdiClient();
    if (client != nullptr) client->beforeFramePos(message, this);
    defaultWindowProc(message);
    if (const SWP* position = static_cast<const SWP*>(message.param1)) trackPosition(*position);
    message.result = nullptr;
    if (client != nullptr) client->afterFramePos(message, this);
}

void FrameWindow::trackPosition(const SWP& position) {
    if (position.fl & SWP_SIZE) {
        attributes_.cx = position.cx;
        attributes_.cy = position.cy;
    }
    if (position.fl & SWP_MOVE) {
        attributes_.x = position.x;
        attributes_.y = position.y;
    }
}

void FrameWindow::wmAdjustWindowPos(Message& message) {
    MdiClientInterface* client = mdiClient();
    if (client != nullptr) client->beforeWindowPos(message, this);
    Window::classDispatchTable.find(messageIndex(WM_ADJUSTWINDOWPOS))(*this, message);
    if (client != nullptr) client->afterWindowPos(message, this);
}

void FrameWindow::wmQueryFrameCtlCount(Message& message) {
    defaultWindowProc(message);
    message.result = MRFROMLONG(LONGFROMMR(message.result) + ULONG(frameBarCount_));
}

void FrameWindow::wmFormatFrame(Message& message) {
    defaultWindowProc(message);
    auto* records = static_cast<SWP*>(message.param1);
    ULONG count = LONGFROMMR(message.result);
    if (records == nullptr || count == 0) return;
    MdiFrameInterface* frame = mdiFrame();
    if (frame != nullptr && frame->mergeMaximized() && isMaximized(handle_)) {
        hideTitleRow(records, count);
    }
    if (frameBarCount_ == 0) return;
    ULONG placed = placeFrameBars(records, count);
    if (isFlagSet(clientLast) && placed > 0) {
        std::swap(records[count - 1], records[count + placed - 1]);
    }
    message.result = MRFROMLONG(count + placed);
}

// The child's system menu and buttons are in the main menu bar while it is maximized; the
// client takes the title bar's height.
void FrameWindow::hideTitleRow(SWP* records, ULONG count) {
    HWND titleBar = titleBarOf(handle_);
    HWND systemMenu = systemMenuOf(handle_);
    HWND minMax = minMaxOf(handle_);
    LONG titleHeight = 0;
    for (ULONG index = 0; index < count; ++index) {
        SWP& record = records[index];
        if (record.hwnd == 0 ||
            (record.hwnd != titleBar && record.hwnd != systemMenu && record.hwnd != minMax)) {
            continue;
        }
        if (record.hwnd == titleBar) titleHeight = record.cy;
        record.y += record.cy;
        record.cy = 0;
        record.hwndInsertBehind = HWND_BOTTOM;
        record.fl = SWP_HIDE;
    }
    if (titleHeight <= 0) return;
    SWP& client = records[count - 1];
    client.cy += titleHeight;
    client.hwndInsertBehind = HWND_TOP;
}

// Each bar takes the next free record and carves its strip from what the bars before it left of
// the client's record.
ULONG FrameWindow::placeFrameBars(SWP* records, ULONG count) {
    ULONG placed = 0;
    forEachChild([&](WindowObject* child) {
        if (!child->isFlagSet(frameControl)) return;
        auto* bar = dynamic_cast<FrameBarInterface*>(child);
        if (bar != nullptr &&
            bar->placeInFrame(records[count + placed], records[count - 1], count, records)) {
            ++placed;
        }
    });
    return placed;
}

void FrameWindow::wmQueryTrackInfo(Message& message) {
    defaultWindowProc(message);
    auto* info = static_cast<TRACKINFO*>(message.param2);
    if (info == nullptr || client_ == nullptr) return;
    const WindowAttributes& client = client_->attributes();
    info->ptlMinTrackSize.x = std::max(info->ptlMinTrackSize.x, attributes_.cx - client.cx);
    info->ptlMinTrackSize.y = std::max(info->ptlMinTrackSize.y, attributes_.cy - client.cy);
}

void FrameWindow::wmCalcFrameRect(Message& message) {
    defaultWindowProc(message);
    message.result = MRFROMLONG(FALSE);
    auto* rectangle = static_cast<RECTL*>(message.param1);
    if (frameBarCount_ == 0 || rectangle == nullptr) return;
    bool growing = LONGFROMMP(message.param2) == FALSE;
    forEachChild([&](WindowObject* child) {
        if (!child->isFlagSet(frameControl)) return;
        auto* bar = dynamic_cast<FrameBarInterface*>(child);
        if (bar != nullptr && bar->adjustFrameRect(*rectangle, growing)) {
            message.result = MRFROMLONG(TRUE);
        }
    });
}

// System keys pressed in an MDI child (Alt+F4 and the others) act on the main window.
void FrameWindow::wmSysCommand(Message& message) {
    WindowObject* frame = mdiFrameObject();
    if (frame != nullptr && SHORT1FROMMP(message.param2) == CMDSRC_ACCELERATOR) {
        message.result = WinSendMsg(frame->handle(), WM_SYSCOMMAND, message.param1, message.param2);
        return;
    }
    defaultWindowProc(message);
}
