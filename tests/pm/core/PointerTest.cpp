// The system's pointers: their handles, the pointer shown on the screen, and the pointer each
// window chooses while the mouse moves over it.
#include "CoreFixture.h"
#include "pm/pmctls.h"
#include "pm/pmframe.h"

namespace pm::testing {
namespace {

using display::PointerShape;

class PointerTest : public CoreTest {
  protected:
    PointerShape shown() const { return user->screen().pointerShape(); }
    static HPOINTER system(LONG id) { return WinQuerySysPointer(HWND_DESKTOP, id, FALSE); }
    void moveOver(HWND hwnd) {
        user->moveTo(hwnd, 5, 5);
        user->runUntilIdle();
    }
    void TearDown() override {
        WinSetPointer(HWND_DESKTOP, system(SPTR_ARROW));
        CoreTest::TearDown();
    }
};

TEST_F(PointerTest, EachSystemPointerShowsInItsShape) {
    const std::pair<LONG, PointerShape> cases[] = {
        {SPTR_WAIT, PointerShape::Wait},         {SPTR_TEXT, PointerShape::Text},
        {SPTR_MOVE, PointerShape::Move},         {SPTR_SIZEWE, PointerShape::SizeWE},
        {SPTR_SIZENS, PointerShape::SizeNS},     {SPTR_SIZENWSE, PointerShape::SizeNWSE},
        {SPTR_SIZENESW, PointerShape::SizeNESW}, {SPTR_ARROW, PointerShape::Arrow},
    };
    for (const auto& [id, shape] : cases) {
        SCOPED_TRACE(id);
        const HPOINTER pointer = system(id);
        ASSERT_NE(pointer, 0u);
        EXPECT_EQ(system(id), pointer) << "the system's own handle is shared";
        EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, pointer));
        EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), pointer);
        EXPECT_EQ(shown(), shape);
    }
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, 999, FALSE), 0u);

    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, 0));
    EXPECT_EQ(shown(), PointerShape::Hidden);
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), 0u);
}

// Nobody can destroy the shared handle; a copy is the caller's, and destroying it while it shows
// brings the arrow back rather than leaving a handle that names nothing.
TEST_F(PointerTest, ACopyIsTheCallersAndTheSharedHandleStays) {
    EXPECT_FALSE(WinDestroyPointer(system(SPTR_WAIT)));
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, system(SPTR_WAIT)));

    const HPOINTER copy = WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, TRUE);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, system(SPTR_TEXT));
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, copy));
    EXPECT_EQ(shown(), PointerShape::Text);
    EXPECT_TRUE(WinDestroyPointer(copy));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), system(SPTR_ARROW));
    EXPECT_EQ(shown(), PointerShape::Arrow);
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, copy)) << "a dead handle shows nothing";
    EXPECT_EQ(shown(), PointerShape::Arrow);
}

// A window that sets a pointer while the mouse moves over it keeps it; one that sets none shows
// the arrow, whatever the window before chose; an editor shows the text pointer unless its owner
// answers another.
TEST_F(PointerTest, AWindowShowsThePointerItChoosesOnAMouseMove) {
    const HWND top = make(HWND_DESKTOP, 100, 100, 400, 300);
    const HWND busy = make(top, 10, 10, 100, 100);
    const HWND plain = make(top, 150, 10, 100, 100);
    const HWND editor = WinCreateWindow(top, WC_MLE, "", WS_VISIBLE, 10, 150, 200, 100, top,
                                        HWND_TOP, 7, nullptr, nullptr);
    ASSERT_NE(editor, 0u);
    on(busy, WM_MOUSEMOVE, [](HWND, MPARAM, MPARAM) -> std::optional<MRESULT> {
        WinSetPointer(HWND_DESKTOP, system(SPTR_WAIT));
        return MRFROMLONG(TRUE);
    });
    user->runUntilIdle();

    moveOver(busy);
    EXPECT_EQ(shown(), PointerShape::Wait);
    moveOver(plain);
    EXPECT_EQ(shown(), PointerShape::Arrow);
    moveOver(editor);
    EXPECT_EQ(shown(), PointerShape::Text);

    USHORT askedFor = 0;
    on(top, WM_CONTROLPOINTER, [&](HWND, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        askedFor = SHORT1FROMMP(mp1);
        return MRFROMLONG(LONG(system(SPTR_MOVE)));
    });
    moveOver(plain);
    moveOver(editor);
    EXPECT_EQ(askedFor, 7);
    EXPECT_EQ(shown(), PointerShape::Move);
}

}  // namespace
}  // namespace pm::testing
