// The client window of the MDI frame, the parent of the MDI children: frames flagged mdiChild
// that move, clip and minimize inside it. It counts them and knows the active one, sends the
// Ctrl key commands to that one, paints its background with a drop shadow under every child,
// keeps the children's distance from its top edge when it is resized, and repeats the frame's
// last arrangement whenever children come, go or change state (when the frame arranges
// automatically). While the active child is maximized, its system menu and buttons are lent to
// the main menu bar, and what is chosen there acts on the child.
#pragma once

#include "framework/Window.h"
#include "mdi/FrameWindow.h"
#include "mdi/MdiClientFrameInterface.h"
#include "mdi/MdiClientInterface.h"
#include "mdi/MergedMenuBar.h"
#include "pm/pmgpi.h"

class MdiArrangement;

class MdiClient : public Window, public MdiClientInterface {
  public:
    // The frame is the client's parent, and what the client asks of it goes to the interface.
    MdiClient(WindowObject* frame, MdiClientFrameInterface& mdiFrame);

    // Overridden operations, in slot order.
    void defaultChildNotify(Message& message) override;
    void createChildren() override;
    PCSZ className() const override;
    void removeChild(WindowObject* child) override;
    void paint(HPS hps, const RECTL& rectangle) override;

    // The operations MdiClient adds, in slot order.
    FrameWindow* setActiveChild(FrameWindow* child) override;
    virtual void paintShadows(HPS hps);
    virtual void tile(bool all);
    virtual void cascade(bool all);
    virtual void arrangeIcons();
    // Closes every MDI child unless one refuses; then nothing is closed and the answer is false.
    virtual bool closeAll();
    virtual void minimizeAll();
    virtual void maximizeAll();
    virtual void restoreAll();
    virtual void arrangeHorizontal(bool all);
    virtual void arrangeVertical(bool all);
    // The frame's last arrangement again, when the frame arranges automatically.
    virtual void rearrange(bool all);
    // The command reaches the active child's platform frame procedure directly, as if it came
    // from the child's own menu; nothing without an active child.
    virtual void sendSysCommand(USHORT command);
    virtual void sendCommand(USHORT command);
    virtual void closeActiveChild();
    virtual void restoreActiveChild();
    virtual void nextChild();
    virtual void moveActiveChild();
    virtual void sizeActiveChild();
    virtual void minimizeActiveChild();
    virtual void maximizeActiveChild();
    virtual void hideActiveChild();
    // The frame hands its menu messages here, for the maximized child's items merged into the
    // menu bar; each ends in the frame's default processing unless it carried a choice out.
    virtual void initMergedMenu(Message& message);
    virtual void endMergedMenu(Message& message);
    virtual void selectMergedMenu(Message& message);
    // With no presentation space given, the client gets one of its own.
    virtual void drawShadow(FrameWindow* child, HPS hps, bool eraseOld);
    void childShown(FrameWindow* child, bool shown) override;
    void beforeWindowPos(Message& message, FrameWindow* child) override;
    void afterWindowPos(Message& message, FrameWindow* child) override;
    virtual void leaveMaximized();
    // Lends the child's system menu and buttons to the menu bar; the child's position record
    // loses what the client's height loses to a taller menu bar meanwhile.
    virtual void enterMaximized(SWP& position, FrameWindow* child);
    virtual void childMinimized(FrameWindow* child);
    virtual void childRestored(FrameWindow* child);
    virtual void childMaximized(FrameWindow* child);
    void beforeFramePos(Message& message, FrameWindow* child) override;
    void afterFramePos(Message& message, FrameWindow* child) override;

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

    // The MDI frame counts the child in and flags it before it makes the child's window.
    void adoptMdiChild(FrameWindow* child);
    // The index-th MDI child (from 0) in child-list order, or none.
    FrameWindow* mdiChildAt(LONG index) const;
    // The place of the child among the MDI children (from 1), or 0 when it is none of them.
    LONG placeOf(const FrameWindow* child) const;
    template <typename Procedure>
    void forEachMdiChild(Procedure&& procedure);

    LONG mdiChildCount() const { return mdiChildCount_; }
    FrameWindow* activeChild() const { return activeChild_; }
    bool maximizedMode() const { return mergedMenuBar_.maximizedMode(); }
    bool mergedMenuOpen() const { return mergedMenuBar_.menuOpen(); }
    bool closingAll() const { return underWay_.closingAll; }
    // None once the frame's object has gone: the client asks nothing more of it then.
    MdiClientFrameInterface* mdiFrame() const { return mdiFrame_; }
    void forgetFrame() { mdiFrame_ = nullptr; }

  private:
    struct Placement {
        LONG x = 0;
        LONG y = 0;
        LONG cx = 0;
        LONG cy = 0;
    };

    static const DispatchTable::Entry dispatchEntries[];
    void wmSize(Message& message);
    void wmChord(Message& message);
    void wmContextMenu(Message& message);
    void wmSetFocus(Message& message);

    MdiArrangement arrangement() const;
    void activateTopChild();
    template <typename Arrange>
    void arrangeChildren(Arrange&& arrange);
    void setAllStates(ULONG state);
    void keepDistances(LONG deltaCx, LONG deltaCy);
    void resizeMaximizedChildren(LONG deltaCx, LONG deltaCy);
    void invalidateShadow(const Placement& placement);

    MdiClientFrameInterface* mdiFrame_;
    LONG mdiChildCount_ = 0;
    FrameWindow* activeChild_ = nullptr;
    // Where the child was before the platform moves it: its old shadow is erased from there.
    Placement previousRect_;
    MergedMenuBar mergedMenuBar_{*this};
    // What the client is in the middle of: what its children report meanwhile is its own doing.
    struct OperationsUnderWay {
        // The client moves its children itself: what they report needs no answer.
        bool arranging = false;
        // The client answers a child's change of state: the moves that the merged menu bar
        // causes meanwhile are no new changes.
        bool answeringChildState = false;
        // Every child is being closed: the set is not arranged and no child takes the focus
        // while the others go.
        bool closingAll = false;
    };
    OperationsUnderWay underWay_;
};

template <typename Procedure>
void MdiClient::forEachMdiChild(Procedure&& procedure) {
    forEachChild([&](WindowObject* child) {
        auto* frame = child->isFlagSet(mdiChild) ? dynamic_cast<FrameWindow*>(child) : nullptr;
        if (frame != nullptr) procedure(frame);
    });
}
