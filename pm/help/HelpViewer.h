// The client of the help window: shows one panel of a library (its title large, its paragraphs
// wrapped, links blue and underlined) and moves between panels. A click on a link follows it;
// Tab and Shift+Tab select the next or previous link and Enter follows the selected one; the
// Back button, Backspace and Alt+B return to the panel shown before, the Index button and
// Alt+I show the index; Esc closes the window. The text scrolls by its scroll bar, the wheel
// and the arrow and page keys.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pm/help/HelpLibrary.h"
#include "pm/help/PanelLayout.h"
#include "pm/pmwin.h"

namespace pm::help {

struct HelpViewerSettings {
    std::shared_ptr<const HelpLibrary> library;
    std::string windowTitle;  // the frame shows it before the panel's title
    bool showPanelId = false;
};

class HelpViewer {
  public:
    static constexpr PCSZ kClassName = "PM_HelpViewer";
    static constexpr USHORT kBackButton = 1;
    static constexpr USHORT kIndexButton = 2;
    static constexpr USHORT kScrollBar = 3;

    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    // Makes the viewer of a new help window's client, with its buttons and scroll bar.
    static std::shared_ptr<HelpViewer> attach(HWND client, HelpViewerSettings settings);
    static std::shared_ptr<HelpViewer> of(HWND client);

    HelpViewer(HWND client, HelpViewerSettings settings);

    // Shows the panel; the panel shown until now is remembered for Back.
    void show(USHORT panel);
    // Shows the panel shown before the current one; false when there is none.
    bool back();
    void followLink(size_t link);
    void selectLink(std::optional<size_t> link);

    USHORT panel() const { return panel_; }
    std::optional<size_t> selectedLink() const { return selectedLink_; }
    size_t historyDepth() const { return history_.size(); }
    // The panel as laid out for the window's width now.
    const PanelLayout& layout();
    // Where a link's first piece shows, in the client's coordinates; none when it is scrolled
    // out of sight.
    std::optional<RECTL> linkRect(size_t link);

  private:
    MRESULT handle(ULONG msg, MPARAM mp1, MPARAM mp2);
    void createChildren();
    void placeChildren();
    void paint();
    void paintLine(HPS hps, const LayoutLine& line, LONG baseline, const class HelpFonts& fonts);
    void paintButtonStrip(HPS hps, const RECTL& client);
    MRESULT key(MPARAM mp1, MPARAM mp2);
    bool moveKey(USHORT virtualKey);
    MRESULT buttonDown(MPARAM mp1);
    MRESULT command(USHORT id);
    MRESULT scroll(MPARAM mp2);
    void stepLink(int direction);
    void scrollTo(LONG top);
    void scrollIntoView(size_t link);
    void panelChanged();
    void updateTitle();
    void updateScrollBar();

    RECTL textArea() const;
    LONG viewHeight() const;
    LONG maxScroll();
    // The content's y (from its top) of a client y, and the client y of a content y.
    LONG contentY(LONG clientY) const;
    LONG clientY(LONG contentY) const;

    HWND hwnd_;
    HelpViewerSettings settings_;
    USHORT panel_ = 0;
    std::vector<USHORT> history_;
    std::optional<PanelLayout> layout_;
    LONG layoutWidth_ = -1;
    LONG scroll_ = 0;
    std::optional<size_t> selectedLink_;
};

}  // namespace pm::help
