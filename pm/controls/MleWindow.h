// The multi-line editor control (WC_MLE): the window that holds a MleDocument, shows the part of
// it that fits, and turns keyboard, mouse, scroll bar and MLM_ messages into edits, cursor
// moves and scrolling. Whatever changes, only the rows that show the change are painted again,
// the scroll bars follow and the owner hears of it.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "pm/controls/ControlWindow.h"
#include "pm/controls/MleCaret.h"
#include "pm/controls/MleDocument.h"
#include "pm/controls/MleFont.h"
#include "pm/controls/MleKeyboard.h"
#include "pm/controls/MleMetrics.h"
#include "pm/controls/MleMouse.h"
#include "pm/controls/MleRequests.h"
#include "pm/controls/MleScrollBars.h"
#include "pm/controls/MleView.h"
#include "pm/controls/MleViewWidths.h"

namespace pm::controls {

class MleWindow : public ControlWindow {
  public:
    MleWindow(HWND hwnd, const CREATESTRUCT& create);

    MleDocument& document() { return document_; }
    const MleDocument& document() const { return document_; }
    const MleMetrics& metrics() const { return metrics_; }
    const MleView& view() const { return view_; }

    // ---- The cursor and the selection --------------------------------------------------------
    void setSelection(int64_t anchor, int64_t cursor);
    // Moves the cursor, taking the anchor along unless the selection is extended.
    void moveCursor(int64_t position, bool extend);
    // Moves the cursor to another line, as near as it gets to the x it had when the vertical
    // moves began.
    void moveToLine(int64_t line, bool extend);
    bool overtype() const { return overtype_; }
    void toggleOvertype();

    // ---- Edits ---------------------------------------------------------------------------------
    // The follow-up of every edit of the document: the changed rows painted again, the cursor
    // brought into view, the scroll bars set and the owner told (MLN_CHANGE, or MLN_OVERFLOW /
    // MLN_MEMERROR for a refused edit). Answers whether the text changed.
    bool finishEdit(MleEditResult result, bool revealCursor = true);
    // Does an edit made by the person at the keyboard or mouse: a refused one beeps.
    bool userEdit(MleEditResult result);

    // ---- Scrolling -----------------------------------------------------------------------------
    void scrollTo(int64_t topLine, int64_t x);
    void scrollLines(int64_t lines) { scrollTo(view_.topLine() + lines, view_.scrollX()); }
    void scrollColumns(int64_t pixels) { scrollTo(view_.topLine(), view_.scrollX() + pixels); }
    LONG pageRows() const { return std::max<LONG>(1, view_.fullRows(metrics_) - 1); }
    // The position whose place is nearest to a point of the window.
    int64_t positionAt(POINTL point) const;

    // ---- Look ----------------------------------------------------------------------------------
    LONG backColor() const { return backColor_; }
    LONG setBackColor(LONG color);
    LONG textColor() const { return textColor_; }
    LONG setTextColor(LONG color);
    bool queryFont(FATTRS& attributes) const { return font_.query(hwnd(), attributes); }
    // Lays the text out again in the new font; false (and the old font) when it cannot be made.
    bool setFont(const FATTRS& attributes);
    void disableRefresh() { refreshDisabled_ = true; }
    void enableRefresh();

    void notify(USHORT code) { notifyOwner(code); }

  protected:
    MRESULT handle(ULONG msg, MPARAM mp1, MPARAM mp2) override;

  private:
    void create(const CREATESTRUCT& create);
    void destroy();
    void layout();
    void paint();
    void focusChanged(bool gained);
    MRESULT timer(USHORT id);
    MRESULT scrollBar(bool vertical, USHORT command, SHORT position);
    MRESULT setWindowParams(const WNDPARAMS* params);
    MRESULT queryWindowParams(WNDPARAMS* params) const;
    void measureFont(HPS hps);

    // Brings the view in line with a change: damaged rows and the rows where the selection or
    // the cursor changed since the last time are painted again, the top line stays inside the text,
    // the cursor is brought into view when asked, and the scroll bars follow.
    void settle(bool revealCursor);
    struct ShownSelection {
        MleSelection selection;
        int64_t cursorLine = 0;
        int64_t minLine = 0;
        int64_t maxLine = 0;
    };
    ShownSelection locate(const MleSelection& selection) const;
    int64_t damagedLine(const MleDamage& damage) const;
    void repaintSelectionChange(const ShownSelection& was, const ShownSelection& now);
    void noteEditWhileDisabled(const MleDamage& damage);
    void repaintChangesWhileDisabled();
    void revealCursor();
    bool applyScroll(int64_t topLine, int64_t x);
    void updateScrollBars();
    int64_t maxTopLine() const;
    int64_t maxScrollX() const;
    int64_t widestVisibleLine() const;
    // True while the refresh is off; the repaint asked for is then owed for when it comes back on.
    bool holdRepaint();
    void invalidateArea();
    // Down to the view's last row: rows below the text may still show lines an edit removed.
    static constexpr int64_t kBelowEveryRow = std::numeric_limits<int64_t>::max();
    void invalidateRows(int64_t fromLine, int64_t toLine);
    void invalidateCursor();

    MleDocument document_;
    MleMetrics metrics_;
    MleFont font_;
    MleView view_;
    MleScrollBars scrollBars_;
    MleCaret caret_;
    MleKeyboard keyboard_;
    MleMouse mouse_;
    MleRequests requests_;
    ShownSelection shown_;  // the selection as the window last showed it, with its lines
    RECTL corner_{0, 0, 0, 0};
    LONG backColor_ = SYSCLR_ENTRYFIELD;
    LONG textColor_ = SYSCLR_WINDOWTEXT;
    bool overtype_ = false;
    bool refreshDisabled_ = false;
    bool changedWhileDisabled_ = false;
    bool revealWhenEnabled_ = false;
    // While the refresh is off: a repaint that was held back, and the first position an edit
    // touched. The text before that position is as the window still shows it.
    bool repaintOwed_ = false;
    bool cursorRepaintOwed_ = false;
    std::optional<int64_t> editedFrom_;
    int64_t columnX_ = -1;  // the x vertical moves aim at; -1 when none is running
    mutable MleViewWidths widths_;
};

}  // namespace pm::controls
