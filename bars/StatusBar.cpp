/*
 * Shows a strip along the bottom of a frame that carries either a row of fields with a text at the
 * right, or one hint text in their place. The frame's formatting asks for the strip through
 * placeInFrame, and paint then draws background, border, texts and right edge in that order.
 * Drawing, hit-testing and layout all work from the same height, border and padding, so these
 * decide the text size too. Mouse and menu messages get their default processing and are then
 * passed to the parent as notifications. A transfer record can carry the whole state out of the
 * bar or into it.
 */
#include "bars/StatusBar.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "app/ThreadAnchor.h"
#include "bars/FrameBarPlacement.h"
#include "framework/BoundedText.h"
#include "framework/Making.h"
#include "framework/WindowPresentationSpace.h"
#include "framework/WindowUtilities.h"
#include "mdi/FrameWindow.h"
#include "pm/pmdev.h"

// Each message listed here also needs a row in notificationCodes; without one, notifyFrame would
// send its notification with code 0.
constinit const DispatchTable::Entry StatusBar::dispatchEntries[] = {
    handler<&StatusBar::notifyFrame>(WM_BUTTON1DOWN),
    handler<&StatusBar::notifyFrame>(WM_BUTTON2DOWN),
    handler<&StatusBar::notifyFrame>(WM_BUTTON3DOWN),
    handler<&StatusBar::notifyFrame>(WM_BUTTON1CLICK),
    handler<&StatusBar::notifyFrame>(WM_BUTTON2CLICK),
    handler<&StatusBar::notifyFrame>(WM_BUTTON3CLICK),
    handler<&StatusBar::notifyFrame>(WM_BUTTON1DBLCLK),
    handler<&StatusBar::notifyFrame>(WM_BUTTON2DBLCLK),
    handler<&StatusBar::notifyFrame>(WM_BUTTON3DBLCLK),
    handler<&StatusBar::notifyFrame>(WM_MOUSEMOVE),
    handler<&StatusBar::notifyFrame>(WM_CONTEXTMENU),
    handler<&StatusBar::notifyFrame>(WM_INITMENU),
    handler<&StatusBar::notifyFrame>(WM_MENUSELECT),
    handler<&StatusBar::notifyFrame>(WM_MENUEND),
};
constinit DispatchTable StatusBar::classDispatchTable{&FrameBar::classDispatchTable,
                                                      StatusBar::dispatchEntries};

namespace {

constexpr PCSZ statusBarClassName = "ZT StatusBar";
// Texts h pixels high get a character box of 8 h tenths of a point at the device's font
// resolution.
constexpr LONG characterBoxScale = 8;
// 72 points to the inch, ten tenths each.
constexpr LONG tenthsOfPointPerInch = 720;

struct MessageCode {
    ULONG msg;
    USHORT code;
};
constexpr MessageCode notificationCodes[] = {
    {WM_BUTTON1DOWN, StatusBar::button1Down},
    {WM_BUTTON2DOWN, StatusBar::button2Down},
    {WM_BUTTON3DOWN, StatusBar::button3Down},
    {WM_BUTTON1CLICK, StatusBar::button1Click},
    {WM_BUTTON2CLICK, StatusBar::button2Click},
    {WM_BUTTON3CLICK, StatusBar::button3Click},
    {WM_BUTTON1DBLCLK, StatusBar::button1DoubleClick},
    {WM_BUTTON2DBLCLK, StatusBar::button2DoubleClick},
    {WM_BUTTON3DBLCLK, StatusBar::button3DoubleClick},
    {WM_MOUSEMOVE, StatusBar::mouseMove},
    {WM_CONTEXTMENU, StatusBar::contextMenu},
    {WM_INITMENU, StatusBar::initMenu},
    {WM_MENUSELECT, StatusBar::menuSelect},
    {WM_MENUEND, StatusBar::menuEnd},
};

// Answers 0 for a message that has no row in the table.
USHORT notificationCodeOf(ULONG msg) {
    for (const MessageCode& entry : notificationCodes) {
        if (entry.msg == msg) return entry.code;
    }
    return 0;
}

// Only the face and the outline kind are chosen here. The sizes stay 0, because setUpFont scales
// the font through the character box.
FATTRS defaultFont() {
    FATTRS font{};
    font.usRecordLength = sizeof(FATTRS);
    font.lMatch = 1;
    copyBounded(font.szFacename, "Helvetica");
    font.fsFontUse = FATTR_FONTUSE_OUTLINE;
    return font;
}

// Transfer stores alignments unchecked, so drawText and eraseHint test them with this before use.
bool isAlignment(LONG alignment) {
    return alignment == TA_LEFT || alignment == TA_CENTER || alignment == TA_RIGHT;
}

// The start of a text aligned in the span from start to end, padding p inside it. A centred
// text's point stands p left of the span's centre.
LONG alignedX(LONG alignment, LONG start, LONG end, LONG padding) {
    // With a span from 10 to 110 and a padding of 4, right alignment gives 106, centre gives 10 +
    // (100 - 8) / 2 = 56, and left gives 14.
    switch (alignment) {
        case TA_RIGHT:
            return end - padding;
        case TA_CENTER:
            return start + (end - start - 2 * padding) / 2;
        default:
            return start + padding;
    }
}

// A copy for a transfer record, which the caller frees with delete[]; none for none.
PSZ recordCopy(const HeapText& text) {
    return HeapText(text.get()).release();
}

// Replaces the contents of the target list, which is emptied before the source is read, so the two
// must be different lists. No source leaves the target empty.
void copyFields(const StatusFieldList* from, StatusFieldList& to) {
    to.destroyAll();
    if (from == nullptr) return;
    from->forEach([&](const StatusField* field) {
        // When memory is short a field is left out and the copying goes on, so the target may end
        // up with fewer fields. A copy the list did not take is still owned here and is deleted.
        auto* copy = makeObject<StatusField>(*field);
        if (copy != nullptr && !to.append(copy)) delete copy;
    });
}

// The device's font resolution: the screen's, which a memory context made for it reports.
bool screenFontResolution(LONG (&resolution)[2]) {
    // The driver name member is a pointer to writable characters, hence an array and not a
    // literal.
    char display[] = "DISPLAY";
    DEVOPENSTRUC open{};
    open.pszDriverName = display;
    // The count of 2 says that only the first two members of the structure, the logical address
    // and the driver name, are supplied.
    HDC hdc = DevOpenDC(ThreadAnchor::anchorBlock(), OD_MEMORY, "*", 2,
                        reinterpret_cast<PDEVOPENDATA>(&open), 0);
    if (hdc == 0) return false;
    // Asks for two consecutive capabilities, so the vertical resolution lands in the second
    // element. The context is closed whether or not the query succeeded.
    bool answered = DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 2, resolution);
    DevCloseDC(hdc);
    return answered;
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

StatusBar::StatusBar(WindowObject* parent, LONG height, LONG border)
    : FrameBar(parent, nullptr), font_(defaultFont()), border_(border) {
    // The height covers the whole bar, borders and paddings included; the texts get what
    // textHeight leaves of it.
    attributes_.cy = height;
    setId(identifier);
}

StatusBar::~StatusBar() = default;

PCSZ StatusBar::className() const {
    return statusBarClassName;
}

// ---- Fields and texts ------------------------------------------------------------------------

LONG StatusBar::addField(LONG width, PCSZ text) {
    // Answers the number of fields after the call, which is unchanged when the field could not be
    // made or appended. The list owns the field once append succeeds; until then it must be
    // deleted here.
    auto* field = makeObject<StatusField>();
    if (field == nullptr) return fields_.count();
    field->width = width;
    if (text != nullptr) field->text = std::make_shared<const HeapText>(text);
    if (!fields_.append(field)) delete field;
    return fields_.count();
}

void StatusBar::setHintText(PCSZ text) {
    // In hint mode the new hint is drawn at once, without invalidating the window. In field mode,
    // or before there is a window, the text is only stored for a later paint.
    if (hintMode_ && handle_ != 0) {
        const WindowPresentationSpace space(handle_);
        if (const HPS hps = space.get(); hps != 0) {
            // The font comes first because eraseHint measures the old text with whatever font is
            // set in the presentation space.
            setUpFont(hps);
            // This path does not redraw the right border as paint does, so the clip ends one
            // border width further left to keep the text off it.
            LONG clipRight = attributes_.cx - 2 * borderWidth();
            eraseHint(hps, clipRight);
            drawHint(hps, text, hintColor_, clipRight);
        }
    }
    // Stored last: eraseHint still needs the old text to find the area it covered.
    hintText_.assign(text);
}

// Answers the previous mode, so a caller can restore it later. The bar is repainted only when the
// mode really changes.
bool StatusBar::setHintMode(bool on) {
    bool previous = hintMode_;
    if (on != previous) {
        hintMode_ = on;
        WinInvalidateRect(handle_, nullptr, FALSE);
    }
    return previous;
}

void StatusBar::setRightText(PCSZ text) {
    rightText_.assign(text);
    WinInvalidateRect(handle_, nullptr, FALSE);
}

// ---- Transfer --------------------------------------------------------------------------------

// The record's fields may sit at any byte, so it is copied rather than addressed.
ULONG StatusBar::transfer(BYTE* position, ULONG direction) {
    StatusBarData data;
    // Without a record the call is a size query. A direction that is neither of the two below also
    // changes nothing and answers the size.
    if (position == nullptr) return sizeof data;
    std::memcpy(&data, position, sizeof data);
    if (direction == transferFromControls) {
        // The record's own list is refilled, not replaced, and a record without a list gets no
        // fields.
        if (data.fields != nullptr) copyFields(&fields_, *data.fields);
        // The record owns its hint text, so on entry the pointer must be null or come from new[];
        // an uninitialised one would be freed here.
        delete[] data.hintText;
        data.hintText = recordCopy(hintText_);
        // The right text the record held may be borrowed: it is replaced, never freed.
        data.rightText = recordCopy(rightText_);
        data.hintMode = hintMode_;
        data.hintAlignment = hintAlignment_;
        data.hintColor = hintColor_;
        data.font = font_;
        data.rightAlignment = rightAlignment_;
        data.rightColor = rightColor_;
        data.border = border_;
        data.padding = padding_;
        data.sunken = sunken_;
        std::memcpy(position, &data, sizeof data);
    } else if (direction == transferToControls) {
        // A record without a list empties the bar's fields.
        copyFields(data.fields, fields_);
        hintText_.assign(data.hintText);
        rightText_.assign(data.rightText);
        hintMode_ = data.hintMode != 0;
        hintAlignment_ = data.hintAlignment;
        hintColor_ = data.hintColor;
        font_ = data.font;
        rightAlignment_ = data.rightAlignment;
        rightColor_ = data.rightColor;
        border_ = data.border;
        padding_ = data.padding;
        sunken_ = data.sunken != 0;
        WinInvalidateRect(handle_, nullptr, FALSE);
    }
    return sizeof data;
}

// ---- Geometry --------------------------------------------------------------------------------

LONG StatusBar::borderWidth() const {
    // A negative border counts as none in the geometry, while border_ keeps the given value and
    // transfer hands it back unchanged.
    return std::max<LONG>(border_, 0);
}

// A bar too low for its borders and paddings has no room for text and shows none.
LONG StatusBar::textHeight() const {
    // A height of 20 with border 1 and padding 2 leaves 20 - 2 * 3 = 14.
    return attributes_.cy - 2 * (borderWidth() + padding_);
}

LONG StatusBar::separatorWidth() const {
    // At least 2, because a separator needs one dark and one light column even in a bar with a
    // border of 0 or 1.
    return borderWidth() <= 1 ? 2 : borderWidth();
}

// Each field looks like a sunken panel in a raised bar, or the other way round when sunken.
LONG StatusBar::lightColor() const {
    return sunken_ ? CLR_DARKGRAY : CLR_WHITE;
}

LONG StatusBar::darkColor() const {
    return sunken_ ? CLR_WHITE : CLR_DARKGRAY;
}

// Answers the field number counted from 1, -1 for the area of the right text, and 0 for the
// border, a separator, a point outside or a bar in hint mode.
LONG StatusBar::hitTest(LONG x, LONG y) const {
    const LONG b = borderWidth(), cx = attributes_.cx, cy = attributes_.cy;
    if (hintMode_ || x < b || x > cx - b || y < b || y > cy - b) return 0;
    // With border 1 and fields 50 and 30 wide, field 1 covers x from 1 to 51, field 2 from 53 to
    // 83, and the right text starts at 85; x = 52 falls on the separator and gives 0.
    LONG start = b;
    for (LONG index = 0; index < fields_.count(); ++index) {
        LONG width = fields_.at(index)->width;
        if (start <= x && x <= start + width) return index + 1;
        start += width + separatorWidth();
    }
    return start <= x && x <= cx - b ? -1 : 0;
}

// ---- Frame layout ----------------------------------------------------------------------------

bool StatusBar::placeInFrame(SWP& entry, SWP& client, ULONG count, SWP* entries) {
    // The base fills in the window handle, flags and current place; placeAtBottom then makes the
    // entry the strip. A hidden bar returns before that, so the client keeps its full height.
    FrameBar::placeInFrame(entry, client, count, entries);
    if (!isShown()) return false;
    placeAtBottom(entry, client, attributes_.cy, frameScrollBars(parent(), count, entries));
    return true;
}

bool StatusBar::adjustFrameRect(RECTL& rectangle, bool growing) {
    // The y axis points up, so growing lowers the bottom edge: for a bar 20 high, a bottom of 100
    // becomes 80 when growing and 120 when shrinking.
    rectangle.yBottom += growing ? -attributes_.cy : attributes_.cy;
    return true;
}

LONG StatusBar::heightTaken() {
    return attributes_.cy;
}

LONG StatusBar::widthTaken() {
    return 0;
}

// ---- Painting --------------------------------------------------------------------------------

void StatusBar::paint(HPS hps, const RECTL& rectangle) {
    const LONG cx = attributes_.cx, cy = attributes_.cy;
    WinFillRect(hps, &rectangle, SYSCLR_DIALOGBACKGROUND);
    if (border_ > 0) drawBorder(hps, cx, cy);
    // Has to precede the text drawing, which relies on the font and character box already set in
    // the presentation space.
    setUpFont(hps);
    if (hintMode_) {
        drawHint(hps, hintText_.get(), hintColor_, cx - borderWidth());
    } else {
        drawFields(hps, cx, cy);
    }
    drawRightBorder(hps, cx, cy);
}

// A raised outer edge around a sunken inner area.
void StatusBar::drawBorder(HPS hps, LONG cx, LONG cy) {
    drawLine(hps, lightColor(), {{0, 0}, {0, cy - 1}, {cx - 1, cy - 1}});
    drawLine(hps, darkColor(), {{cx - 1, 0}, {1, 0}});
    // A border of 1 has just the outer edge; the inner edge needs a column of its own.
    if (border_ <= 1) return;
    const LONG b = borderWidth();
    drawLine(hps, lightColor(), {{b - 1, b - 1}, {cx - b, b - 1}, {cx - b, cy - b - 1}});
    drawLine(hps, darkColor(), {{cx - b, cy - b}, {b - 1, cy - b}, {b - 1, b - 1}});
}

// Drawn last, over any text that ran into the right edge.
void StatusBar::drawRightBorder(HPS hps, LONG cx, LONG cy) {
    const LONG b = borderWidth();
    if (b == 0) return;
    drawLine(hps, darkColor(), {{cx - 1, cy - 2}, {cx - 1, 0}});
    // With a border of 4 this clears columns cx - 2 and cx - 3, between the dark edge at cx - 1
    // and the light inner edge at cx - 4.
    for (LONG x = cx - 2; x >= cx - b + 1; --x) {
        drawLine(hps, SYSCLR_DIALOGBACKGROUND, {{x, cy - 2}, {x, 1}});
    }
    if (b > 1) drawLine(hps, lightColor(), {{cx - b, cy - b - 1}, {cx - b, b - 1}});
}

void StatusBar::drawSeparator(HPS hps, LONG x, LONG cy) {
    const LONG b = borderWidth(), p = padding_;
    // Without a border the two lines stop short of the bar's edges by the padding.
    if (b == 0) {
        drawLine(hps, darkColor(), {{x, cy - p}, {x, p}});
        drawLine(hps, lightColor(), {{x + 1, cy - p}, {x + 1, p}});
        return;
    }
    if (b == 1) {
        drawLine(hps, darkColor(), {{x, cy - 2}, {x, 1}});
        drawLine(hps, lightColor(), {{x + 1, cy - 1}, {x + 1, 0}});
        return;
    }
    // From a border of 2 up, the separator is as wide as the border: with 4, a light line at x,
    // background at x + 1 and x + 2, and a dark line at x + 3. With 2 the loop draws nothing.
    drawLine(hps, lightColor(), {{x, cy - b - 1}, {x, b}});
    for (LONG column = x + 1; column <= x + b - 2; ++column) {
        drawLine(hps, SYSCLR_DIALOGBACKGROUND, {{column, cy - b}, {column, 1}});
    }
    drawLine(hps, darkColor(), {{x + b - 1, cy - b}, {x + b - 1, b - 1}});
}

void StatusBar::drawFields(HPS hps, LONG cx, LONG cy) {
    const LONG b = borderWidth();
    LONG cursor = b;
    fields_.forEach([&](StatusField* field) {
        const RECTL clip{cursor, b, cursor + field->width, cy - padding_};
        drawText(hps, field->textOf(), field->alignment, field->color, cursor,
                 cursor + field->width, clip);
        // hitTest walks the fields with the same steps, width and then separator, so a change here
        // must be made there too, or clicks would report the wrong field.
        cursor += field->width;
        drawSeparator(hps, cursor, cy);
        cursor += separatorWidth();
    });
    // The right text gets whatever the fields and their separators have left over.
    const RECTL clip{cursor, b, cx - b, cy - b};
    drawText(hps, rightText_.get(), rightAlignment_, rightColor_, cursor, cx - b, clip);
}

void StatusBar::drawHint(HPS hps, PCSZ text, LONG color, LONG clipRight) {
    const LONG b = borderWidth();
    const RECTL clip{b, b, clipRight, attributes_.cy - b};
    drawText(hps, text, hintAlignment_, color, b, attributes_.cx - b, clip);
}

// Drawing the old hint again in the background colour would leave the anti-aliased edges of its
// glyphs behind, so the box it was drawn in is filled instead; in hint mode nothing else is there.
void StatusBar::eraseHint(HPS hps, LONG clipRight) {
    PCSZ text = hintText_.get();
    if (text == nullptr || textHeight() <= 0) return;
    // Corrected here as well, since this runs before drawText and must work out the same starting
    // point as the old hint was drawn with.
    if (!isAlignment(hintAlignment_)) hintAlignment_ = TA_LEFT;
    const LONG b = borderWidth(), length = LONG(std::strlen(text));
    GpiSetTextAlignment(hps, hintAlignment_, TA_NORMAL_VERT);
    POINTL box[TXTBOX_COUNT] = {};
    if (!GpiQueryTextBox(hps, length, text, TXTBOX_COUNT, box)) return;
    const LONG x = alignedX(hintAlignment_, b, attributes_.cx - b, padding_);
    const LONG y = b + padding_;
    // Glyphs may reach a little past their advances.
    const LONG overhang = textHeight();
    // The box corners are offsets from the point where the text was drawn, so adding x and y gives
    // window coordinates.
    const RECTL drawn{x + box[TXTBOX_BOTTOMLEFT].x - overhang, y + box[TXTBOX_BOTTOMLEFT].y,
                      x + box[TXTBOX_TOPRIGHT].x + overhang, y + box[TXTBOX_TOPRIGHT].y};
    // Limits the fill to the area inside the borders, so the margin for overhanging glyphs cannot
    // wipe out the edges. If nothing of the box lies inside, nothing is filled.
    const RECTL inside{b, b, clipRight, attributes_.cy - b};
    RECTL area{};
    if (WinIntersectRect(ThreadAnchor::anchorBlock(), &area, &drawn, &inside))
        WinFillRect(hps, &area, SYSCLR_DIALOGBACKGROUND);
}

// An alignment the bar does not know is drawn, and kept from now on, as left alignment.
void StatusBar::drawText(HPS hps, PCSZ text, LONG& alignment, LONG color, LONG start, LONG end,
                         const RECTL& clip) {
    // Comes before the test for an empty text, so the alignment is corrected even when nothing is
    // drawn. The parameter is a reference for this reason: the correction reaches the field or the
    // bar itself.
    if (!isAlignment(alignment)) alignment = TA_LEFT;
    if (text == nullptr || textHeight() <= 0) return;
    const POINTL point{alignedX(alignment, start, end, padding_), borderWidth() + padding_};
    GpiSetColor(hps, color);
    GpiSetTextAlignment(hps, alignment, TA_NORMAL_VERT);
    GpiCharStringPosAt(hps, &point, &clip, CHS_CLIP, LONG(std::strlen(text)), text, nullptr);
}

// The bar's outline font, made anew each time, sized so that its texts fill the height between
// the borders and paddings.
void StatusBar::setUpFont(HPS hps) {
    constexpr LONG fontId = 1;
    FATTRS current{};
    // The presentation space may still hold the font of an earlier call. A font that is selected
    // cannot be deleted, so the default one is selected first.
    if (GpiQueryLogicalFont(hps, fontId, nullptr, &current, sizeof current)) {
        GpiSetCharSet(hps, LCID_DEFAULT);
        GpiDeleteSetId(hps, fontId);
    }
    // Reset on each call because transfer can replace font_ with a record's font that carries
    // sizes or another use.
    font_.lMaxBaselineExt = 0;
    font_.lAveCharWidth = 0;
    font_.fsFontUse = FATTR_FONTUSE_OUTLINE;
    GpiCreateLogFont(hps, nullptr, fontId, &font_);
    GpiSetCharSet(hps, fontId);
    LONG resolution[2] = {};
    // Without a resolution the character box stays as it was.
    if (!screenFontResolution(resolution)) return;
    const LONG h = textHeight();
    // For a text height of 15 at 96 dots per inch this gives 15 * 8 * 96 / 720 = 16 pixels.
    // Multiplying before dividing keeps the precision; the remainder is dropped, so the box is a
    // whole number of pixels.
    const SIZEF box{
        MAKEFIXED(SHORT(h * characterBoxScale * resolution[0] / tenthsOfPointPerInch), 0),
        MAKEFIXED(SHORT(h * characterBoxScale * resolution[1] / tenthsOfPointPerInch), 0)};
    GpiSetCharBox(hps, &box);
}

// ---- Notifications ---------------------------------------------------------------------------

void StatusBar::notifyFrame(Message& message) {
    defaultWindowProc(message);
    // The halves of the parameter are made signed, so 0xFFFF reads as -1 and not 65535. The event
    // lives on this stack frame, so the receiver may use it only during the notification and must
    // copy what it wants to keep.
    StatusBarEvent event{&message, SHORT(SHORT1FROMMP(message.param1)),
                         SHORT(SHORT2FROMMP(message.param1)), hintMode_, 0};
    event.field = hitTest(event.x, event.y);
    notifyParent(notificationCodeOf(message.msg), &event);
}
