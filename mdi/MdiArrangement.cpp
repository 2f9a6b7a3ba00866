/*
 * Works out new places or states for the MDI children of a client window and hands them to the
 * platform in one call. Each arrangement walks the client's children afresh, picks some by their
 * minimized, maximized or restored state, builds one SWP record for each and passes the list to
 * apply. The origin is the bottom left corner, so layouts that fill from the top count y
 * downwards.
 */
#include "mdi/MdiArrangement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "framework/WindowFlags.h"

namespace {

// Placed and sized anew; a maximized child is restored into its new place.
constexpr ULONG arrangeFlags = SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_RESTORE;
// The same, and brought to the top in the order of the records.
constexpr ULONG cascadeFlags = arrangeFlags | SWP_ZORDER;
// A maximized child stays maximized and comes to the top.
constexpr ULONG remaximizeFlags = SWP_MAXIMIZE | SWP_ZORDER | SWP_SHOW;

// Tile cuts its edges towards zero; the others round them.
LONG truncated(double value) {
    return static_cast<LONG>(value);
}

// To the nearest integer, halves away from zero.
LONG rounded(double value) {
    return static_cast<LONG>(std::lround(value));
}

SWP record(HWND child, ULONG flags, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy) {
    // SWP holds cy before cx and y before x, so the initializer runs against the order of the
    // parameters.
    return SWP{flags, cy, cx, y, x, insertBehind, child, 0, 0};
}

SWP flagsOnly(HWND child, ULONG flags) {
    return record(child, flags, 0, 0, 0, 0, 0);
}

}  // namespace

MdiArrangement::MdiArrangement(const WindowObject& client, LONG width, LONG height,
                               const WindowObject* activeChild)
    : client_(client),
      width_(width),
      height_(height),
      activeChild_(activeChild != nullptr ? activeChild->handle() : 0) {}

// ---- The children --------------------------------------------------------------------------

std::vector<MdiArrangement::Child> MdiArrangement::mdiChildren() const {
    std::vector<Child> children;
    const WindowObject* child = client_.firstChild();
    // The child count ends the walk, not a null sibling. Children that are not MDI children, have
    // no window or cannot be queried are passed over but still counted.
    for (LONG visited = 0; visited < client_.childCount(); ++visited) {
        SWP position{};
        if (child->isFlagSet(mdiChild) && child->handle() != 0 &&
            WinQueryWindowPos(child->handle(), &position)) {
            // Only the state bits are kept, because callers compare the state with a single flag
            // by equality.
            ULONG state = position.fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
            children.push_back({child->handle(), state});
        }
        child = child->nextSibling();
    }
    return children;
}

std::vector<HWND> MdiArrangement::arrangedChildren(bool all) const {
    std::vector<HWND> arranged;
    for (const Child& child : mdiChildren()) {
        // With all set, maximized children are taken too, and the SWP_RESTORE in the arranging
        // flags brings them back to normal size. Otherwise only restored ones are taken; minimized
        // children are left out either way.
        bool taken = all ? child.state != SWP_MINIMIZE : child.state == SWP_RESTORE;
        if (taken) arranged.push_back(child.handle);
    }
    return arranged;
}

bool MdiArrangement::isActive(HWND child) const {
    return activeChild_ != 0 && child == activeChild_;
}

void MdiArrangement::apply(std::vector<SWP>& records) const {
    if (records.empty()) return;
    WinSetMultWindowPos(WinQueryAnchorBlock(client_.handle()), records.data(),
                        ULONG(records.size()));
}

// ---- Arrangements --------------------------------------------------------------------------

void MdiArrangement::tile(bool all) {
    std::vector<HWND> children = arrangedChildren(all);
    LONG count = LONG(children.size());
    if (count == 0) return;
    // The row count is the whole part of the square root, and the surplus is what the even grid
    // leaves over. Seven windows give 2 rows, 3 columns and a surplus of 1; three give 1 row, 2
    // columns and a surplus of 1.
    LONG rows = truncated(std::sqrt(double(count)));
    // Three windows in one row would be too narrow: one full-height column and a column of two.
    LONG columns = count == 3 ? 2 : count / rows;
    LONG surplus = count - rows * columns;
    double columnWidth = double(width_) / columns;

    std::vector<SWP> records;
    records.reserve(children.size());
    auto next = children.begin();
    double x = -columnWidth;
    for (LONG column = 1; column <= columns; ++column) {
        x += columnWidth;
        // The rightmost columns take one extra window each. With seven windows the columns hold 2,
        // 2 and 3, so the loops use up the list of children exactly.
        bool holdsSurplus = surplus > 0 && columns - column + 1 <= surplus;
        LONG windows = rows + (holdsSurplus ? 1 : 0);
        double windowHeight = double(height_) / windows;
        // Positions run on as fractions and are cut only when stored, so the loss does not add up
        // from window to window.
        double y = height_;
        for (LONG row = 0; row < windows; ++row) {
            y -= windowHeight;
            records.push_back(record(*next++, arrangeFlags, 0, truncated(x), truncated(y),
                                     truncated(columnWidth), truncated(windowHeight)));
        }
    }
    apply(records);
}

LONG MdiArrangement::cascade(bool all, LONG step, LONG newChildPercent) {
    std::vector<Child> children = mdiChildren();
    bool anyShown = std::any_of(children.begin(), children.end(),
                                [](const Child& child) { return child.state != SWP_MINIMIZE; });
    if (!anyShown) return 0;
    // The percentage applies to both sides: 75 percent of a 640 by 480 client gives windows of 480
    // by 360.
    LONG cx = rounded(double(width_) / 100 * newChildPercent);
    LONG cy = rounded(double(height_) / 100 * newChildPercent);

    // The active child's record goes last, so that it ends on top of the others.
    std::vector<SWP> records;
    records.reserve(children.size());
    std::optional<SWP> activeRecord;
    auto add = [&](const SWP& entry) {
        if (isActive(entry.hwnd)) {
            activeRecord = entry;
        } else {
            records.push_back(entry);
        }
    };

    // Starts one step outside the top left corner, so that the first pass of the loop lands
    // exactly on it.
    LONG x = -step;
    LONG y = height_ - cy + step;
    for (HWND child : arrangedChildren(all)) {
        x += step;
        y -= step;
        // A window that would cross the right or bottom edge starts again at the top left. With
        // 480 by 360 windows in a 640 by 480 client and a step of 20, y falls from 120 to 0 at the
        // seventh window, and the eighth wraps.
        if (x + cx > width_ || y < 0) {
            x = 0;
            y = height_ - cy;
        }
        add(record(child, cascadeFlags, HWND_TOP, x, y, cx, cy));
    }
    // Maximized children were left out of the cascade in this case, so they get records of their
    // own without a new place or size.
    if (!all) {
        for (const Child& child : children) {
            if (child.state == SWP_MAXIMIZE) add(flagsOnly(child.handle, remaximizeFlags));
        }
    }
    if (activeRecord) records.push_back(*activeRecord);
    apply(records);
    // The x offset one step past the last cascaded window: three windows 20 apart without a wrap
    // end at 40 and give 60. If only maximized children were handled, x is still -step and the
    // result is 0.
    return x + step;
}

void MdiArrangement::arrangeHorizontal(bool all) {
    std::vector<HWND> children = arrangedChildren(all);
    if (children.empty()) return;
    // Strips of full width, the first child at the top. A height of 100 shared by three gives y
    // values of 67, 33 and 0, each 33 high; rounding can leave a pixel between neighbours.
    double windowHeight = double(height_) / double(children.size());
    std::vector<SWP> records;
    records.reserve(children.size());
    double y = height_ - windowHeight;
    for (HWND child : children) {
        records.push_back(
            record(child, arrangeFlags, 0, 0, rounded(y), width_, rounded(windowHeight)));
        y -= windowHeight;
    }
    apply(records);
}

void MdiArrangement::arrangeVertical(bool all) {
    std::vector<HWND> children = arrangedChildren(all);
    if (children.empty()) return;
    // Columns of full height from left to right. A width of 200 shared by three gives x values of
    // 0, 67 and 133, each 67 wide, so the last two overlap by one pixel.
    double windowWidth = double(width_) / double(children.size());
    std::vector<SWP> records;
    records.reserve(children.size());
    double x = 0;
    for (HWND child : children) {
        records.push_back(
            record(child, arrangeFlags, 0, rounded(x), 0, rounded(windowWidth), height_));
        x += windowWidth;
    }
    apply(records);
}

// A minimized window moved to the origin is placed in the platform's next free icon place.
void MdiArrangement::arrangeIcons() {
    std::vector<SWP> records;
    for (const Child& child : mdiChildren()) {
        if (child.state == SWP_MINIMIZE) records.push_back(flagsOnly(child.handle, SWP_MOVE));
    }
    apply(records);
}

void MdiArrangement::setAllStates(ULONG state) {
    // Exactly one of the three states is accepted; a combination of them or any other flag changes
    // nothing.
    if (state != SWP_MINIMIZE && state != SWP_MAXIMIZE && state != SWP_RESTORE) return;
    std::vector<SWP> records;
    for (const Child& child : mdiChildren()) records.push_back(flagsOnly(child.handle, state));
    apply(records);
}
