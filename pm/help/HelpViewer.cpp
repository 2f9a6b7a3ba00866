/*
 * Runs the client area of the help window. Messages enter through procedure, which finds the
 * viewer stored for the window and passes them to handle; from there keys, clicks and commands
 * reach calls such as show, back, selectLink and scrollTo. These change the panel, selection or
 * scroll position and invalidate the window, and paint later draws from that state. layout is a
 * shared cache, rebuilt on demand after panelChanged drops it or the width changes. Window y grows
 * upwards and layout y downwards; contentY and clientY convert between them.
 */
#include "pm/help/HelpViewer.h"

#include <algorithm>

#include "pm/core/WindowStates.h"
#include "pm/help/HelpFonts.h"
#include "pm/pmctls.h"
#include "pm/pmframe.h"
#include "pm/pmgpi.h"

namespace pm::help {

namespace {

constexpr LONG kMargin = 12;
constexpr LONG kStripHeight = 34;
constexpr LONG kButtonWidth = 76;
constexpr LONG kButtonHeight = 24;
constexpr LONG kTextColor = CLR_BLACK;
constexpr LONG kPageColor = CLR_WHITE;
constexpr LONG kLinkColor = CLR_DARKBLUE;

bool isEnter(USHORT virtualKey) {
    return virtualKey == VK_NEWLINE || virtualKey == VK_ENTER;
}

HWND frameOf(HWND client) {
    return WinQueryWindow(client, QW_PARENT);
}

}  // namespace

MRESULT HelpViewer::procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The local shared_ptr keeps the viewer alive until handle returns, even when Esc or WM_CLOSE
    // destroys its window on the way. Messages that come before attach get the default handling.
    if (auto viewer = of(hwnd)) return viewer->handle(msg, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

std::shared_ptr<HelpViewer> HelpViewer::attach(HWND client, HelpViewerSettings settings) {
    auto viewer = std::make_shared<HelpViewer>(client, std::move(settings));
    // Stored before the children are made, so that a message reaching the client meanwhile finds
    // its viewer. On failure no children are created and the caller gets null.
    if (!core::WindowStates::attach(client, viewer)) return nullptr;
    viewer->createChildren();
    return viewer;
}

std::shared_ptr<HelpViewer> HelpViewer::of(HWND client) {
    return core::WindowStates::find<HelpViewer>(client);
}

HelpViewer::HelpViewer(HWND client, HelpViewerSettings settings)
    : hwnd_(client), settings_(std::move(settings)) {}

void HelpViewer::createChildren() {
    // Keeps paint, which fills the text area and the strip, from drawing over the buttons and
    // scroll bar.
    WinSetWindowULong(hwnd_, QWL_STYLE, WinQueryWindowULong(hwnd_, QWL_STYLE) | WS_CLIPCHILDREN);
    constexpr ULONG button = BS_PUSHBUTTON | BS_NOPOINTERFOCUS | WS_VISIBLE;
    WinCreateWindow(hwnd_, WC_BUTTON, "~Back", button | WS_DISABLED, 0, 0, 0, 0, hwnd_, HWND_TOP,
                    kBackButton, nullptr, nullptr);
    WinCreateWindow(hwnd_, WC_BUTTON, "~Index", button, 0, 0, 0, 0, hwnd_, HWND_TOP, kIndexButton,
                    nullptr, nullptr);
    WinCreateWindow(hwnd_, WC_SCROLLBAR, "", SBS_VERT | WS_VISIBLE, 0, 0, 0, 0, hwnd_, HWND_TOP,
                    kScrollBar, nullptr, nullptr);
    placeChildren();
}

void HelpViewer::show(USHORT panel) {
    if (!settings_.library->find(panel)) return;
    // Panel 0 means none shown yet and is not remembered, nor is a panel shown again over itself.
    // Going 5, 9, 5 leaves the history at 5, 9; Back then shows 9 and leaves 5.
    if (panel_ != 0 && panel != panel_) history_.push_back(panel_);
    panel_ = panel;
    panelChanged();
}

bool HelpViewer::back() {
    if (history_.empty()) return false;
    // Set directly rather than through show, which would push the panel being left and make Back
    // swing between two panels.
    panel_ = history_.back();
    history_.pop_back();
    panelChanged();
    return true;
}

void HelpViewer::followLink(size_t link) {
    const auto& links = layout().links();
    // show takes the number by value, because panelChanged drops the layout that links refers
    // into.
    if (link < links.size()) show(links[link]);
}

void HelpViewer::selectLink(std::optional<size_t> link) {
    if (link && *link >= layout().links().size()) link.reset();
    selectedLink_ = link;
    if (link) scrollIntoView(*link);
    WinInvalidateRect(hwnd_, nullptr, FALSE);
}

void HelpViewer::panelChanged() {
    // Must come before updateScrollBar, which lays out the new panel to get its height.
    layout_.reset();
    scroll_ = 0;
    selectedLink_.reset();
    WinEnableWindow(WinWindowFromID(hwnd_, kBackButton), history_.empty() ? FALSE : TRUE);
    updateTitle();
    updateScrollBar();
    WinInvalidateRect(hwnd_, nullptr, FALSE);
}

void HelpViewer::updateTitle() {
    const HelpPanel* panel = settings_.library->find(panel_);
    if (!panel) return;
    std::string title = settings_.windowTitle + " - ";
    if (settings_.showPanelId) title += std::to_string(panel->id) + ": ";
    title += panel->title;
    WinSetWindowText(frameOf(hwnd_), title.c_str());
}

const PanelLayout& HelpViewer::layout() {
    RECTL area = textArea();
    // A client 400 wide with a scroll bar of 16 leaves 384, and 360 without the two margins. The
    // cache depends on the width alone, since the height does not move line breaks.
    LONG width = std::max<LONG>(area.xRight - area.xLeft - 2 * kMargin, 40);
    if (layout_ && layoutWidth_ == width) return *layout_;
    HPS hps = WinGetPS(hwnd_);
    {
        // The styles must work on their own, because the text below is measured after fonts and
        // hps are gone.
        HelpFonts fonts(hps);
        layout_.emplace(width, fonts.titleStyle(), fonts.bodyStyle());
    }
    WinReleasePS(hps);
    layoutWidth_ = width;
    if (const HelpPanel* panel = settings_.library->find(panel_)) {
        layout_->addTitle(panel->title);
        for (const HelpParagraph& paragraph : settings_.library->shownParagraphs(*panel))
            layout_->addParagraph(paragraph);
    }
    return *layout_;
}

std::optional<RECTL> HelpViewer::linkRect(size_t link) {
    RECTL area = textArea();
    for (const LayoutLine& line : layout().lines()) {
        for (const LayoutPiece& piece : line.pieces) {
            if (piece.link != int(link)) continue;
            // The line's bottom edge has the larger content y but the smaller window y. A piece
            // even partly above or below the text area gives none, and later pieces of a wrapped
            // link are not tried.
            RECTL rect{area.xLeft + kMargin + piece.x, clientY(line.top + line.height),
                       area.xLeft + kMargin + piece.x + piece.width, clientY(line.top)};
            if (rect.yBottom < area.yBottom || rect.yTop > area.yTop) return std::nullopt;
            return rect;
        }
    }
    return std::nullopt;
}

// ---- Geometry ----------------------------------------------------------------------------------

RECTL HelpViewer::textArea() const {
    RECTL client{0, 0, 0, 0};
    WinQueryWindowRect(hwnd_, &client);
    LONG bar = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    return {0, std::min(kStripHeight, client.yTop), std::max<LONG>(client.xRight - bar, 0),
            client.yTop};
}

LONG HelpViewer::viewHeight() const {
    RECTL area = textArea();
    return std::max<LONG>(area.yTop - area.yBottom - kMargin, 0);
}

LONG HelpViewer::maxScroll() {
    // With 500 of text in an area 300 high, viewHeight is 288 and the last position is 500 + 12 -
    // 288 = 224, which leaves a margin below the last line.
    return std::max<LONG>(layout().height() + kMargin - viewHeight(), 0);
}

LONG HelpViewer::contentY(LONG y) const {
    // The inverse of clientY: with the area's top at 300 and scroll_ at 50, content y 100 shows at
    // 300 - 12 - 50 = 238, and 238 leads back to 100.
    return textArea().yTop - kMargin - y + scroll_;
}

LONG HelpViewer::clientY(LONG y) const {
    return textArea().yTop - kMargin - (y - scroll_);
}

void HelpViewer::placeChildren() {
    RECTL client{0, 0, 0, 0};
    WinQueryWindowRect(hwnd_, &client);
    LONG y = (kStripHeight - kButtonHeight) / 2;
    WinSetWindowPos(WinWindowFromID(hwnd_, kBackButton), 0, kMargin, y, kButtonWidth, kButtonHeight,
                    SWP_MOVE | SWP_SIZE);
    WinSetWindowPos(WinWindowFromID(hwnd_, kIndexButton), 0, kMargin + kButtonWidth + 8, y,
                    kButtonWidth, kButtonHeight, SWP_MOVE | SWP_SIZE);
    RECTL area = textArea();
    WinSetWindowPos(WinWindowFromID(hwnd_, kScrollBar), 0, area.xRight, area.yBottom,
                    client.xRight - area.xRight, area.yTop - area.yBottom, SWP_MOVE | SWP_SIZE);
}

void HelpViewer::updateScrollBar() {
    if (panel_ == 0) return;
    LONG last = maxScroll();
    // A wider window can wrap the text into fewer lines and leave the old position past the new
    // end.
    scroll_ = std::clamp<LONG>(scroll_, 0, last);
    HWND bar = WinWindowFromID(hwnd_, kScrollBar);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(USHORT(scroll_)), MPFROM2SHORT(0, USHORT(last)));
    WinSendMsg(bar, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(USHORT(viewHeight()), USHORT(layout().height() + kMargin)), nullptr);
    WinEnableWindow(bar, last > 0 ? TRUE : FALSE);
}

void HelpViewer::scrollTo(LONG top) {
    top = std::clamp<LONG>(top, 0, maxScroll());
    if (top == scroll_) return;
    scroll_ = top;
    updateScrollBar();
    WinInvalidateRect(hwnd_, nullptr, FALSE);
}

void HelpViewer::scrollIntoView(size_t link) {
    // Moves no further than needed: a link above the view is aligned at the top, one below it at
    // the bottom, and one in view stays.
    auto [top, bottom] = layout().linkExtent(link);
    if (top < scroll_) {
        scrollTo(top);
    } else if (bottom > scroll_ + viewHeight()) {
        scrollTo(bottom - viewHeight());
    }
}

// ---- Messages ----------------------------------------------------------------------------------

MRESULT HelpViewer::handle(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT:
            paint();
            return nullptr;
        case WM_SIZE:
            placeChildren();
            updateScrollBar();
            WinInvalidateRect(hwnd_, nullptr, FALSE);
            return nullptr;
        case WM_CHAR:
            return key(mp1, mp2);
        case WM_BUTTON1DOWN:
            return buttonDown(mp1);
        case WM_COMMAND:
            return command(SHORT1FROMMP(mp1));
        case WM_VSCROLL:
            return scroll(mp2);
        case WM_CLOSE:
            // The help window closes by itself; it is not the program's main window.
            WinDestroyWindow(frameOf(hwnd_));
            return nullptr;
        default:
            return WinDefWindowProc(hwnd_, msg, mp1, mp2);
    }
}

MRESULT HelpViewer::key(MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    USHORT virtualKey = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    auto character = static_cast<unsigned char>(SHORT1FROMMP(mp2));
    // Tested before the actions, or a key would act on its press and again on its release.
    if (flags & KC_KEYUP) return WinDefWindowProc(hwnd_, WM_CHAR, mp1, mp2);
    if ((flags & KC_ALT) && (flags & KC_CHAR) && (character == 'b' || character == 'B'))
        return command(kBackButton);
    if ((flags & KC_ALT) && (flags & KC_CHAR) && (character == 'i' || character == 'I'))
        return command(kIndexButton);
    if (flags & (KC_ALT | KC_CTRL)) return WinDefWindowProc(hwnd_, WM_CHAR, mp1, mp2);
    // Shift+Tab may come as VK_BACKTAB or as VK_TAB with the shift flag; both step back.
    if (virtualKey == VK_TAB && !(flags & KC_SHIFT)) {
        stepLink(1);
    } else if (virtualKey == VK_BACKTAB || virtualKey == VK_TAB) {
        stepLink(-1);
    } else if (isEnter(virtualKey)) {
        if (selectedLink_) followLink(*selectedLink_);
    } else if (virtualKey == VK_BACKSPACE) {
        back();
    } else if (virtualKey == VK_ESC) {
        WinDestroyWindow(frameOf(hwnd_));
    } else if (!moveKey(virtualKey)) {
        return WinDefWindowProc(hwnd_, WM_CHAR, mp1, mp2);
    }
    return MRFROMLONG(TRUE);
}

bool HelpViewer::moveKey(USHORT virtualKey) {
    // The last line is body text once the panel has a paragraph, whereas the first is the title.
    // 16 is used when nothing is laid out.
    LONG line = layout().lines().empty() ? 16 : layout().lines().back().height;
    // A page keeps one line of the old view: a view of 288 with lines of 16 moves by 272. In a
    // very low window it still moves one line.
    LONG page = std::max<LONG>(viewHeight() - line, line);
    switch (virtualKey) {
        case VK_UP:
            scrollTo(scroll_ - line);
            return true;
        case VK_DOWN:
            scrollTo(scroll_ + line);
            return true;
        case VK_PAGEUP:
            scrollTo(scroll_ - page);
            return true;
        case VK_PAGEDOWN:
            scrollTo(scroll_ + page);
            return true;
        case VK_HOME:
            scrollTo(0);
            return true;
        case VK_END:
            scrollTo(maxScroll());
            return true;
        default:
            return false;
    }
}

// Tab goes round the links of the panel; from no selection it starts at the first (or, going
// back, the last).
void HelpViewer::stepLink(int direction) {
    size_t count = layout().links().size();
    if (count == 0) return;
    size_t next;
    if (!selectedLink_) {
        next = direction > 0 ? 0 : count - 1;
    } else {
        // Adding count before taking 1 keeps the unsigned index from wrapping below zero: from
        // link 0 of 3, going back gives (0 + 3 - 1) % 3 = 2.
        next = direction > 0 ? (*selectedLink_ + 1) % count : (*selectedLink_ + count - 1) % count;
    }
    selectLink(next);
}

MRESULT HelpViewer::buttonDown(MPARAM mp1) {
    WinSetFocus(HWND_DESKTOP, hwnd_);
    LONG x = SHORT(SHORT1FROMMP(mp1)), y = SHORT(SHORT2FROMMP(mp1));
    RECTL area = textArea();
    // Without this test a click in the button strip would reach text that lies behind it.
    if (y >= area.yBottom && y < area.yTop) {
        if (auto link = layout().linkAt(x - area.xLeft - kMargin, contentY(y))) {
            followLink(*link);
        }
    }
    return MRFROMLONG(TRUE);
}

MRESULT HelpViewer::command(USHORT id) {
    if (id == kBackButton) {
        back();
    } else if (id == kIndexButton) {
        // Goes through show, so Back returns from the index. On the index itself it scrolls to the
        // top and clears the selection.
        show(settings_.library->idOf(HelpLibrary::kIndexName));
    }
    return nullptr;
}

MRESULT HelpViewer::scroll(MPARAM mp2) {
    LONG line = layout().lines().empty() ? 16 : layout().lines().back().height;
    LONG page = std::max<LONG>(viewHeight() - line, line);
    switch (SHORT2FROMMP(mp2)) {
        case SB_LINEUP:
            scrollTo(scroll_ - line);
            break;
        case SB_LINEDOWN:
            scrollTo(scroll_ + line);
            break;
        case SB_PAGEUP:
            scrollTo(scroll_ - page);
            break;
        case SB_PAGEDOWN:
            scrollTo(scroll_ + page);
            break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION:
            // Slider positions are scroll_ values, as updateScrollBar sets the range from 0 to
            // maxScroll.
            scrollTo(SHORT(SHORT1FROMMP(mp2)));
            break;
        default:
            break;
    }
    return nullptr;
}

// ---- Painting ----------------------------------------------------------------------------------

void HelpViewer::paint() {
    RECTL update{0, 0, 0, 0};
    HPS hps = WinBeginPaint(hwnd_, 0, &update);
    if (!hps) return;
    RECTL client{0, 0, 0, 0};
    WinQueryWindowRect(hwnd_, &client);
    RECTL area = textArea();
    WinFillRect(hps, &area, kPageColor);
    const PanelLayout& shown = layout();
    {
        HelpFonts fonts(hps);
        for (const LayoutLine& line : shown.lines()) {
            LONG top = clientY(line.top);
            // Lines run from top to bottom, so those above the area are skipped and the first one
            // below it ends the loop.
            if (top - line.height >= area.yTop) continue;
            if (top <= area.yBottom) break;
            paintLine(hps, line, top - line.ascent, fonts);
        }
    }
    // Drawn after the text, to cover the lower part of a line that reaches into the strip.
    paintButtonStrip(hps, client);
    WinEndPaint(hps);
}

void HelpViewer::paintLine(HPS hps, const LayoutLine& line, LONG baseline, const HelpFonts& fonts) {
    LONG left = textArea().xLeft + kMargin;
    if (line.title) {
        fonts.useTitle();
    } else {
        fonts.useBody();
    }
    GpiSetColor(hps, kTextColor);
    if (line.bullet) {
        POINTL at{left + PanelLayout::kBulletX, baseline};
        GpiCharStringAt(hps, &at, 1, "-");
    }
    for (const LayoutPiece& piece : line.pieces) {
        bool link = piece.link >= 0;
        bool selected = link && selectedLink_ && int(*selectedLink_) == piece.link;
        LONG color = selected ? SYSCLR_HILITEFOREGROUND : link ? kLinkColor : kTextColor;
        if (selected) {
            // Covers the full line height: with height 16 and ascent 12, from 4 below the baseline
            // to 12 above. It is filled before the text, which it would otherwise hide. A wrapped
            // link is boxed on each of its lines, as its pieces share one index.
            RECTL box{left + piece.x - 1, baseline - (line.height - line.ascent),
                      left + piece.x + piece.width + 1, baseline + line.ascent};
            WinFillRect(hps, &box, SYSCLR_HILITEBACKGROUND);
        }
        GpiSetColor(hps, color);
        POINTL at{left + piece.x, baseline};
        GpiCharStringAt(hps, &at, LONG(piece.text.size()), piece.text.data());
        if (link) {
            // The underline ends at width - 1 because GpiLine draws its end point too.
            POINTL from{left + piece.x, baseline - 2},
                to{left + piece.x + piece.width - 1, baseline - 2};
            GpiMove(hps, &from);
            GpiLine(hps, &to);
        }
    }
}

void HelpViewer::paintButtonStrip(HPS hps, const RECTL& client) {
    RECTL strip{0, 0, client.xRight, std::min(kStripHeight, client.yTop)};
    WinFillRect(hps, &strip, SYSCLR_DIALOGBACKGROUND);
    GpiSetColor(hps, SYSCLR_BUTTONDARK);
    POINTL from{0, strip.yTop - 1}, to{client.xRight - 1, strip.yTop - 1};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
}

}  // namespace pm::help
