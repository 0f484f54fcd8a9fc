/*
 * Checks the base View's own behaviour with no frame or window around it. Hit tests and overlap
 * treat every edge of the rectangle as inside. refresh paints only when the redraw query answers
 * true, and it asks an overridden query. setBounds leaves the view dirty. Reference counting
 * destroys the view when the count reaches zero. The base turns down drops and wheel turns.
 */
#include <gtest/gtest.h>

#include "toolkit/View.h"

namespace {

class CountingView : public View {
 public:
  // The flag pointer is optional and not owned; setting it in the destructor lets a test see
  // release() delete the view.
  explicit CountingView(Rect bounds, bool* destroyed = nullptr) : View(bounds), destroyed_(destroyed) {}
  ~CountingView() override {
    if (destroyed_) *destroyed_ = true;
  }
  void paint(Canvas*) override { paints++; }
  int32_t paints = 0;

 private:
  bool* destroyed_;
};

TEST(View, HitTestsIncludeEveryEdgeAndOverlapCountsTouchingCorners) {
  View view({10, 10, 20, 20});
  // The right and bottom edges are inside: (20, 20) is the corner, while x = 21 is one past it.
  EXPECT_TRUE(view.containsPoint({20, 20}));
  EXPECT_FALSE(view.containsPoint({21, 15}));
  // Sharing only the point (20, 10) already counts as overlapping.
  EXPECT_TRUE(view.overlaps({20, 0, 30, 10}));
  EXPECT_FALSE(view.overlaps({21, 0, 30, 30}));
}

TEST(View, RefreshPaintsOnlyADirtyViewAndOnlyOnce) {
  CountingView view({0, 0, 5, 5});
  view.refresh(nullptr);
  EXPECT_EQ(view.paints, 0);
  view.markForRedraw(true);
  view.refresh(nullptr);
  view.refresh(nullptr);
  EXPECT_EQ(view.paints, 1);
  EXPECT_FALSE(view.needsRedraw());
}

TEST(View, RefreshAsksTheOverriddenRedrawQuery) {
  struct AlwaysDirty : CountingView {
    using CountingView::CountingView;
    bool needsRedraw() override { return true; }
  } view({0, 0, 5, 5});
  view.refresh(nullptr);
  view.refresh(nullptr);
  EXPECT_EQ(view.paints, 2);
}

TEST(View, SetBoundsLeavesTheViewDirty) {
  View view({0, 0, 5, 5});
  view.setBounds({1, 1, 6, 6});
  EXPECT_TRUE(view.needsRedraw());
  EXPECT_EQ(view.bounds.right, 6);
}

TEST(View, ReleaseDestroysAtZeroAndRetainKeepsItAlive) {
  bool destroyed = false;
  // The count starts at 1: retain takes it to 2, the first release back to 1, and the second to 0,
  // which destroys the view.
  View* view = new CountingView({0, 0, 1, 1}, &destroyed);
  view->retain();
  view->release();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(view->retainCount(), 1);
  view->release();
  EXPECT_TRUE(destroyed);
}

TEST(View, TheBaseDeclinesDropsAndWheelTurnsAndHasNoEditorUnattached) {
  View view({0, 0, 1, 1});
  EXPECT_FALSE(view.onDropItems(nullptr, 0, 0, {0, 0}));
  EXPECT_FALSE(view.onWheelTurn(nullptr, {0, 0}, 1.0f));
  EXPECT_EQ(view.ownerEditor(), nullptr);
}

}  // namespace
