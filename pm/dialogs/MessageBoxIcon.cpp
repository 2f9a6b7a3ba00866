/*
 * Paints the message box icons from arithmetic and small character patterns instead of loaded
 * pictures. Painting takes the icon value from the window style, asks colorAt about each pixel and
 * fills runs of equal colour. colorAt picks a shape, and the shape helpers decide between
 * transparent, edge, face and mark. They all count rows from the top; only the painting converts
 * them to window coordinates, which count from the bottom.
 */
#include "pm/dialogs/MessageBoxIcon.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "pm/pmdlg.h"
#include "pm/pmgpi.h"

namespace pm::dialogs {

namespace {

// The marks on the icons, drawn twice their size; '#' is the mark's colour.
constexpr std::array<std::string_view, 11> kQuestion = {".#####.", "##...##", "##...##", ".....##",
                                                        "....##.", "...##..", "..##...", "..##...",
                                                        ".......", "..##...", "..##..."};
constexpr std::array<std::string_view, 9> kExclamation = {"##", "##", "##", "##", "##",
                                                          "##", "..", "##", "##"};
constexpr std::array<std::string_view, 10> kInformation = {"##", "##", "..", "##", "##",
                                                           "##", "##", "##", "##", "##"};

constexpr int kScale = 2;
constexpr double kCentre = MessageBoxIcon::kSize / 2.0;

// Measures from the middle of the pixel, hence the 0.5: pixel (15, 15) is about 0.71 from the
// centre at 16, as are its three neighbours around it.
double distanceFromCentre(int column, int row) {
    return std::hypot(column + 0.5 - kCentre, row + 0.5 - kCentre);
}

// Whether the pixel lies on a mark whose top left corner is at (left, top), in icon pixels.
template <size_t Rows>
bool onMark(const std::array<std::string_view, Rows>& mark, int left, int top, int column,
            int row) {
    int x = column - left, y = row - top;
    // Must come before the division, which rounds toward zero: -1 / 2 is 0 and would count as the
    // mark's first row.
    if (x < 0 || y < 0) return false;
    size_t markRow = size_t(y / kScale), markColumn = size_t(x / kScale);
    return markRow < Rows && markColumn < mark[markRow].size() && mark[markRow][markColumn] == '#';
}

template <size_t Rows>
bool onCentredMark(const std::array<std::string_view, Rows>& mark, int column, int row,
                   int drop = 0) {
    // The width comes from the first row, so the rows of a mark must be equally long. The 7 by 11
    // question mark becomes 14 by 22 pixels, with its corner at (9, 5).
    int width = int(mark[0].size()) * kScale, height = int(Rows) * kScale;
    return onMark(mark, (MessageBoxIcon::kSize - width) / 2,
                  (MessageBoxIcon::kSize - height) / 2 + drop, column, row);
}

// With the centre at 16, pixels beyond 15.5 are transparent, those beyond 14 are rim and the rest
// are face.
LONG disc(int column, int row, LONG face, LONG rim) {
    double d = distanceFromCentre(column, row);
    if (d > kCentre - 0.5) return MessageBoxIcon::kTransparent;
    return d > kCentre - 2.0 ? rim : face;
}

// An octagon with its corners cut at 45 degrees, and a white bar across.
LONG stopSign(int column, int row) {
    // Taking absolute values folds the four quadrants into one, so each test covers all sides.
    double x = std::abs(column + 0.5 - kCentre), y = std::abs(row + 0.5 - kCentre);
    double reach = kCentre - 0.5, corner = reach * 1.4;
    // The reach is 15.5 and the corner limit 21.7. Pixel (0, 0) has x + y = 31 and is cut off,
    // while (0, 16) has 16 and stays.
    if (x > reach || y > reach || x + y > corner) return MessageBoxIcon::kTransparent;
    if (x > reach - 1.5 || y > reach - 1.5 || x + y > corner - 2.0) return CLR_DARKRED;
    // Covers rows 13 to 18 and columns 6 to 25. The edge has been decided above, so the bar cannot
    // overwrite it.
    if (y < 3.0 && x < 10.0) return CLR_WHITE;
    return CLR_RED;
}

// A triangle standing on its base, apex at the top.
LONG warningSign(int column, int row) {
    double x = std::abs(column + 0.5 - kCentre), y = row + 0.5;
    // The half width grows by 0.55 a row. Row 1 gives 0.275, less than the 0.5 of the nearest
    // pixel, so the tip first shows in row 2.
    double halfWidth = (y - 1.0) * 0.55;
    if (y < 1.0 || y > MessageBoxIcon::kSize - 1.0 || x > halfWidth)
        return MessageBoxIcon::kTransparent;
    if (x > halfWidth - 1.8 || y > MessageBoxIcon::kSize - 2.5) return CLR_BLACK;
    // The drop of 4 moves the mark down to where the triangle is wider: 18 pixels high, it fills
    // rows 11 to 28.
    return onCentredMark(kExclamation, column, row, 4) ? CLR_BLACK : CLR_YELLOW;
}

}  // namespace

LONG MessageBoxIcon::colorAt(ULONG icon, int column, int row) {
    switch (icon) {
        case MB_ICONHAND:
            return stopSign(column, row);
        case MB_ICONEXCLAMATION:
            return warningSign(column, row);
        case MB_ICONQUESTION: {
            LONG color = disc(column, row, CLR_BLUE, CLR_DARKBLUE);
            // The mark replaces only the face colour, so it can never spill onto the rim or
            // outside the disc.
            return color == CLR_BLUE && onCentredMark(kQuestion, column, row) ? CLR_WHITE : color;
        }
        case MB_ICONASTERISK: {
            LONG color = disc(column, row, CLR_BLUE, CLR_DARKBLUE);
            return color == CLR_BLUE && onCentredMark(kInformation, column, row) ? CLR_WHITE
                                                                                 : color;
        }
        default:
            return kTransparent;
    }
}

MRESULT MessageBoxIcon::procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        paint(hwnd);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Each row is filled as runs of one colour.
void MessageBoxIcon::paint(HWND hwnd) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps) return;
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(hwnd, &rect);
    // Transparent pixels are never drawn later, so this fill is what shows through them.
    WinFillRect(hps, &rect, SYSCLR_DIALOGBACKGROUND);
    ULONG icon = WinQueryWindowULong(hwnd, QWL_STYLE) & 0x00F0;
    for (int row = 0; row < kSize; ++row) {
        // Window y grows upward: in a window 32 high, row 0 is drawn at y 31 and row 31 at y 0.
        LONG y = rect.yTop - 1 - row;
        int start = 0;
        while (start < kSize) {
            LONG color = colorAt(icon, start, row);
            // The run ends before the first pixel of another colour. Row 15 of the stop sign takes
            // five fills instead of 32.
            int end = start + 1;
            while (end < kSize && colorAt(icon, end, row) == color) ++end;
            if (color != kTransparent) {
                RECTL run{start, y, end, y + 1};
                WinFillRect(hps, &run, color);
            }
            start = end;
        }
    }
    WinEndPaint(hps);
}

}  // namespace pm::dialogs
