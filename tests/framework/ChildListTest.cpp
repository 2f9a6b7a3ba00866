// The circular child list of window objects: adding, removing, walking, and what becomes of
// children when their parent goes.
#include <gtest/gtest.h>

#include <vector>

#include "framework/WindowObject.h"

namespace {

// The least a window object needs to exist. It never makes a window, so these tests see the list
// handling by itself, with no platform behind it.
class Node : public WindowObject {
  public:
    // The base constructor joins the parent's list before id_ is set, so windowId() gives the
    // right answer only once construction is complete.
    explicit Node(WindowObject* parent, LONG id = -1) : WindowObject(parent), id_(id) {}
    bool create() override { return false; }
    void closeWindow() override {}
    PCSZ className() const override { return "Node"; }
    LONG windowId() const override { return id_; }

  private:
    LONG id_;
};

std::vector<WindowObject*> childrenOf(WindowObject& parent) {
    std::vector<WindowObject*> children;
    parent.forEachChild([&](WindowObject* child) { children.push_back(child); });
    return children;
}

TEST(ChildListTest, NewObjectIsItsOwnSiblingAndFirstChildJoinsAnEmptyList) {
    Node parent(nullptr);
    EXPECT_EQ(parent.nextSibling(), &parent);
    EXPECT_EQ(parent.lastChild(), nullptr);
    // Children declared after their parent are destroyed before it, so the parent's list is empty
    // again by the time the parent goes.
    Node child(&parent);
    EXPECT_EQ(parent.lastChild(), &child);
    EXPECT_EQ(child.nextSibling(), &child);
    EXPECT_EQ(parent.childCount(), 1);
}

TEST(ChildListTest, ChildrenJoinAtTheEndAndTheLastPointsBackToTheFirst) {
    // The parent is known to the list only by its last child; the first one is reached through the
    // last one's sibling link, third to first here.
    Node parent(nullptr);
    Node first(&parent), second(&parent), third(&parent);
    EXPECT_EQ(childrenOf(parent), (std::vector<WindowObject*>{&first, &second, &third}));
    EXPECT_EQ(parent.lastChild(), &third);
    EXPECT_EQ(third.nextSibling(), &first);
    EXPECT_EQ(parent.childCount(), 3);
}

TEST(ChildListTest, RemovingCases) {
    Node parent(nullptr);
    Node first(&parent), second(&parent), third(&parent);
    Node stranger(nullptr);

    // An object that is not in the list, or none at all, must leave both the links and the count
    // untouched.
    parent.removeChild(&stranger);
    parent.removeChild(nullptr);
    EXPECT_EQ(childrenOf(parent), (std::vector<WindowObject*>{&first, &second, &third}));
    EXPECT_EQ(parent.childCount(), 3);

    // Taking out the last child is the case where the parent's own pointer has to step back, to
    // second, and the ring has to be closed again from there to first.
    parent.removeChild(&third);
    EXPECT_EQ(parent.lastChild(), &second);
    EXPECT_EQ(second.nextSibling(), &first);
    EXPECT_EQ(third.nextSibling(), &first) << "the removed child's own fields stay as they were";

    parent.removeChild(&first);
    EXPECT_EQ(childrenOf(parent), (std::vector<WindowObject*>{&second}));

    parent.removeChild(&second);
    EXPECT_EQ(parent.lastChild(), nullptr);
    EXPECT_EQ(parent.childCount(), 0);
    EXPECT_TRUE(childrenOf(parent).empty());

    // The link left in first still points to second, from before its removal. Joining an empty
    // list has to overwrite it, or a walk would run into an object that is no longer a child.
    parent.addChild(&first);
    EXPECT_EQ(first.nextSibling(), &first);
    EXPECT_EQ(parent.lastChild(), &first);
}

TEST(ChildListTest, ForEachChildSurvivesAProcedureThatFreesTheChildItIsGiven) {
    Node parent(nullptr);
    for (LONG id = 1; id <= 4; ++id) new Node(&parent, id);
    std::vector<LONG> visited;
    // Once the procedure returns, the child it was given is gone, so its sibling link cannot be
    // read any more. The walk must have found its next step, and where it ends, before the call.
    parent.forEachChild([&](WindowObject* child) {
        visited.push_back(child->windowId());
        delete child;
    });
    EXPECT_EQ(visited, (std::vector<LONG>{1, 2, 3, 4}));
    EXPECT_EQ(parent.childCount(), 0);
    EXPECT_EQ(parent.lastChild(), nullptr);
}

TEST(ChildListTest, FirstChildThatAndChildWithIdSearchFromFirstToLast) {
    Node parent(nullptr);
    EXPECT_EQ(parent.childWithId(1), nullptr);
    // Two children share identifier 7, which shows that both searches stop at the earlier one.
    Node a(&parent, 5), b(&parent, 7), c(&parent, 7);
    EXPECT_EQ(parent.childWithId(7), &b);
    EXPECT_EQ(parent.childWithId(9), nullptr);
    EXPECT_EQ(parent.firstChildThat([](WindowObject* child) { return child->windowId() > 5; }), &b);
}

// Children without a window outlive their parent; freeing them later must not reach it.
TEST(ChildListTest, ChildrenLeftWhenTheParentIsFreedHaveNoParent) {
    // Both objects are on the heap so that the test can free the parent first, the reverse of what
    // local variables would do.
    auto* parent = new Node(nullptr);
    auto* child = new Node(parent);
    delete parent;
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->nextSibling(), child);
    delete child;
}

TEST(ChildListTest, FlagsAreSetAndClearedByBits) {
    Node node(nullptr);
    node.setFlag(frameClient | hoverNotify, true);
    // Asking for several bits is true only when all of them are set: frameClient with hoverNotify
    // passes, while frameClient with mdiChild fails although one of the two is there.
    EXPECT_TRUE(node.isFlagSet(frameClient));
    EXPECT_TRUE(node.isFlagSet(frameClient | hoverNotify));
    EXPECT_FALSE(node.isFlagSet(frameClient | mdiChild));
    node.setFlag(frameClient, false);
    EXPECT_EQ(node.flags(), ULONG(hoverNotify));
}

TEST(ChildListTest, ClassFlagsAreInPlaceWhenTheParentTakesTheChild) {
    // Stands in as a parent to record the child's flags at the moment it joins, before the child's
    // constructor has finished.
    struct Watcher : Node {
        Watcher() : Node(nullptr) {}
        void addChild(WindowObject* child) override {
            flagsSeen = child->flags();
            Node::addChild(child);
        }
        ULONG flagsSeen = 0;
    } parent;
    struct Bar : WindowObject {
        // The flag goes in through the base constructor because joining the parent happens there.
        // Set in this constructor's body it would come too late for the parent to see.
        explicit Bar(WindowObject* parent) : WindowObject(parent, frameControl) {}
        bool create() override { return false; }
        void closeWindow() override {}
        PCSZ className() const override { return "Bar"; }
    } bar(&parent);
    EXPECT_EQ(parent.flagsSeen, ULONG(frameControl));
}

}  // namespace
