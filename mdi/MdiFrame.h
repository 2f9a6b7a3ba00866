// The main window of a multiple-document program: a frame with menu bar and accelerator table
// whose client is an MdiClient. It makes and inserts the MDI children, gives them unique titles,
// lists them in the Window pull-down, in a pop-up and in a dialog, and turns the Window commands
// into operations of the client.
#pragma once

#include <memory>

#include "framework/Menu.h"
#include "framework/PopupMenu.h"
#include "mdi/FrameWindow.h"
#include "mdi/MdiClientFrameInterface.h"
#include "mdi/MdiFrameInterface.h"
#include "mdi/WindowMenu.h"

class MdiClient;

class MdiFrame : public FrameWindow, public MdiFrameInterface, public MdiClientFrameInterface {
  public:
    // The identifier of the frame, and of the menu, accelerator table and icon loaded for it.
    static constexpr ULONG resourceId = 3841;
    // The Window pull-down's item in the menu bar.
    static constexpr USHORT windowMenuId = 800;

    MdiFrame(WindowObject* parent, PCSZ title);

    // Overridden operations, in slot order.
    ~MdiFrame() override;
    void setupWindow() override;
    void saveApplication() override;

    // The operations MdiFrame adds, in slot order.
    virtual void createWindowListMenu();
    virtual void destroyWindowListMenu();
    // No child left: the Window pull-down is disabled; the first child: enabled again.
    void enableWindowMenu(LONG count) override;
    // The child the new-window command inserts; a derived program makes its own kind.
    virtual FrameWindow* createChild();
    void makeTitleUnique(FrameWindow* child, HeapText& title) override;
    // Takes the child in as an MDI child, places it and makes its window; answers the child, or
    // none when there is no child or its window could not be made.
    virtual FrameWindow* insertChild(FrameWindow* child);

    // The numbered entries of the Window pull-down for the n-th MDI child (from 1).
    void appendWindowEntry(FrameWindow* child, LONG n) override;
    // The entries as they stand for the client's current number of children, or for another
    // number (the client removes them for the number it had before a child left).
    void removeWindowEntries() override;
    void removeWindowEntries(LONG childCount) override;
    void rebuildWindowEntries() override;
    void moveWindowMenu(LONG places) override { windowMenu_.move(places); }
    // The window list as a pop-up at the pointer, when there is more than one child to choose.
    void showWindowListPopup(LONG count) override;

    bool mergeMaximized() const override { return mergeMaximized_; }
    bool autoArranges() const override { return isFlagSet(autoArrange); }
    bool keepsRightDistance() const override { return isFlagSet(keepRightDistance); }
    bool keepsTopDistance() const override { return isFlagSet(keepTopDistance); }

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

    MdiClient* mdiClient() const;
    // The width of the frame's system menu: the step between cascaded children.
    LONG cascadeStep() const override;

    LONG windowMenuPos() const { return windowMenu_.position(); }
    void setWindowMenuPos(LONG position) { windowMenu_.setPosition(position); }
    Menu* menuBar() const override { return menuBar_.get(); }
    PopupMenu* windowListPopup() const { return windowListPopup_.get(); }
    bool popupShown() const { return popupShown_; }
    USHORT checkedWindowId() const { return windowMenu_.checkedId(); }
    LONG cascadeOffset() const { return cascadeOffset_; }
    void setCascadeOffset(LONG offset) override { cascadeOffset_ = offset; }
    Arrangement lastArrangement() const override { return lastArrangement_; }
    LONG newChildPercent() const override { return newChildPercent_; }
    void setNewChildPercent(LONG percent) { newChildPercent_ = percent; }
    void setMergeMaximized(bool on) { mergeMaximized_ = on; }
    bool drawShadows() const override { return drawShadows_; }
    void setDrawShadows(bool on) { drawShadows_ = on; }
    LONG shadowOffsetX() const override { return shadowOffsetX_; }
    LONG shadowOffsetY() const override { return shadowOffsetY_; }
    void setShadowOffsets(LONG x, LONG y) {
        shadowOffsetX_ = x;
        shadowOffsetY_ = y;
    }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void cmNewChild(Message& message);
    void cmTile(Message& message);
    void cmCascade(Message& message);
    void cmArrangeIcons(Message& message);
    void cmCloseAll(Message& message);
    void cmMinimizeAll(Message& message);
    void cmMaximizeAll(Message& message);
    void cmRestoreAll(Message& message);
    void cmHorizontal(Message& message);
    void cmVertical(Message& message);
    void cmMoreWindows(Message& message);
    void cmChildCommand(Message& message);
    void wmInitMenu(Message& message);
    void wmMenuEnd(Message& message);
    void wmMenuSelect(Message& message);
    void wmCommand(Message& message);

    void placeInCascade(FrameWindow& child);
    bool isUnique(const FrameWindow* child, PCSZ title) const;
    LONG activeChildPlace() const;

    std::unique_ptr<Menu> menuBar_;
    WindowMenu windowMenu_{menuBar_.get()};
    LONG cascadeOffset_ = 0;
    Arrangement lastArrangement_ = Arrangement::cascade;
    LONG newChildPercent_ = 75;
    bool mergeMaximized_ = true;
    bool drawShadows_ = true;
    LONG shadowOffsetX_ = 10;
    LONG shadowOffsetY_ = 10;
    std::unique_ptr<PopupMenu> windowListPopup_;
    bool popupShown_ = false;
};
