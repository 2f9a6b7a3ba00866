#include "framework/BitmapButton.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>

#include "framework/WindowPresentationSpace.h"
#include "framework/WindowUtilities.h"
#include "pm/pmctls.h"
#include "pm/pmgpi.h"

constinit const DispatchTable::Entry BitmapButton::dispatchEntries[] = {
    handler<&BitmapButton::wmMouseEnter>(WM_MOUSEENTER),
    handler<&BitmapButton::wmMouseLeave>(WM_MOUSELEAVE),
    handler<&BitmapButton::bnPaint>(notificationIndex(BN_PAINT)),
};
constinit DispatchTable BitmapButton::classDispatchTable{&Control::classDispatchTable,
                                                         BitmapButton::dispatchEntries};

namespace {

// Source OR (pattern XOR destination): with the halftone pattern every other pixel of the
// picture is lightened by the face colour beneath it.
constexpr LONG halftoneBlend = 0xDE;
constexpr LONG pressedShift = 2;
constexpr std::size_t maximumDigits = 20;

std::string windowText(HWND hwnd) {
    LONG length = WinQueryWindowTextLength(hwnd);
    std::string text(std::size_t(length > 0 ? length : 0) + 1, '\0');
    text.resize(std::size_t(WinQueryWindowText(hwnd, LONG(text.size()), text.data())));
    return text;
}

// The number after the first "#": at most 20 digits; none without a digit or when the number
// does not fit.
std::optional<ULONG> resourceNumber(const std::string& text) {
    std::size_t mark = text.find('#');
    if (mark == std::string::npos) return std::nullopt;
    const char* first = text.data() + mark + 1;
    const char* last = first;
    const char* end = text.data() + text.size();
    while (last < end && std::size_t(last - first) < maximumDigits &&
           std::isdigit(static_cast<unsigned char>(*last))) {
        ++last;
    }
    ULONG number = 0;
    auto [stop, error] = std::from_chars(first, last, number);
    if (error != std::errc{} || stop != last) return std::nullopt;
    return number;
}

}  // namespace

BitmapButton::BitmapButton(WindowObject* parent, ULONG identifier, PCSZ title, LONG x, LONG y,
                           LONG cx, LONG cy, bool ownerDrawn)
    : Control(parent, identifier, title, x, y, cx, cy), ownerDrawn_(ownerDrawn) {
    addStyle(ownerDrawn_ ? BS_NOPOINTERFOCUS | BS_BITMAP : BS_BITMAP);
}

BitmapButton::~BitmapButton() {
    if (bitmap_ != 0) GpiDeleteBitmap(bitmap_);
}

PCSZ BitmapButton::className() const {
    return WC_BUTTON;
}

// From here on the platform asks the owner to draw the button. The style is taken from the
// window, so that nothing the platform keeps in it is lost.
void BitmapButton::setupWindow() {
    Control::setupWindow();
    if (!ownerDrawn_) return;
    attributes_.style |= BS_USERBUTTON;
    WinSetWindowULong(handle_, QWL_STYLE, WinQueryWindowULong(handle_, QWL_STYLE) | BS_USERBUTTON);
}

// ---- Hover -----------------------------------------------------------------------------------

void BitmapButton::wmMouseEnter(Message& message) {
    hoverChanged(true, message);
}

void BitmapButton::wmMouseLeave(Message& message) {
    hoverChanged(false, message);
}

// A disabled button keeps track of the pointer but shows nothing of it. The message then goes
// on as for every window, so the parent still learns about it.
void BitmapButton::hoverChanged(bool entering, Message& message) {
    hover_ = entering;
    if (ownerDrawn_ && WinIsWindowEnabled(handle_)) showHover(entering);
    dispatchToBase(classDispatchTable, *this, message);
}

// Drawn at once, without repainting the face.
void BitmapButton::showHover(bool entering) {
    const WindowPresentationSpace space(handle_);
    if (space.get() == 0) return;
    if (entering) {
        drawFrame(space.get(), SYSCLR_BUTTONLIGHT, SYSCLR_BUTTONDARK);
    } else {
        drawFrame(space.get(), SYSCLR_BUTTONMIDDLE, SYSCLR_BUTTONMIDDLE);
    }
}

// Left and top edges in the light colour, right and bottom in the dark one.
void BitmapButton::drawFrame(HPS hps, LONG lightColor, LONG darkColor) const {
    const LONG right = attributes_.cx - 1, top = attributes_.cy - 1;
    drawLine(hps, lightColor, {{0, 0}, {0, top}, {right, top}});
    drawLine(hps, darkColor, {{right, top}, {right, 0}, {1, 0}});
}

// ---- Painting --------------------------------------------------------------------------------

// A button without its picture is tried again at every paint.
void BitmapButton::bnPaint(Message& message) {
    message.result = nullptr;
    const auto* record = static_cast<const USERBUTTON*>(message.param2);
    if (record == nullptr || record->hps == 0) return;
    if (bitmap_ == 0) loadBitmap();
    paintFace(record->hps, record->fsState);
}

void BitmapButton::loadBitmap() {
    std::optional<ULONG> number = resourceNumber(windowText(handle_));
    if (!number) return;
    const WindowPresentationSpace space(handle_);
    if (space.get() == 0) return;
    bitmap_ = GpiLoadBitmap(space.get(), attributes_.resourceModule, *number, 0, 0);
}

// The states are compared whole: pressed and disabled at once paints as a plain face.
void BitmapButton::paintFace(HPS hps, ULONG state) {
    RECTL face{0, 0, 0, 0};
    WinQueryWindowRect(handle_, &face);
    WinFillRect(hps, &face, SYSCLR_BUTTONMIDDLE);
    POINTL at = pictureOrigin();
    if (state == BDS_DISABLED) {
        drawHalftoned(hps, at);
        return;
    }
    if (hover_) drawFrame(hps, SYSCLR_BUTTONLIGHT, SYSCLR_BUTTONDARK);
    if (state == BDS_HILITED) {
        at.x += pressedShift;
        at.y -= pressedShift;
    }
    if (bitmap_ != 0) WinDrawBitmap(hps, bitmap_, nullptr, &at, 0, 0, DBM_NORMAL);
}

void BitmapButton::drawHalftoned(HPS hps, POINTL at) {
    if (bitmap_ == 0) return;
    const SIZEL size = bitmapSize();
    const POINTL points[] = {at, {at.x + size.cx, at.y + size.cy}, {0, 0}, {size.cx, size.cy}};
    GpiSetBackColor(hps, SYSCLR_BUTTONMIDDLE);
    GpiSetPattern(hps, PATSYM_HALFTONE);
    GpiWCBitBlt(hps, bitmap_, 4, points, halftoneBlend, BBO_IGNORE);
}

// The picture centred on the button, the halves cut toward zero.
POINTL BitmapButton::pictureOrigin() const {
    const SIZEL size = bitmapSize();
    return {(attributes_.cx - size.cx) / 2, (attributes_.cy - size.cy) / 2};
}

SIZEL BitmapButton::bitmapSize() const {
    BITMAPINFOHEADER header{};
    if (bitmap_ == 0 || !GpiQueryBitmapParameters(bitmap_, &header)) return {0, 0};
    return {header.cx, header.cy};
}
