// The drawable, hover and neighbour bases: what copying, assignment and the hover shift keep.
#include <gtest/gtest.h>

#include "CDrawable.h"
#include "CSelectable.h"
#include "OCMouseHover.h"
#include "OCNeighborable.h"

namespace {

// Makes the hover fields and the setter public, so that the tests can read and write them
// directly.
struct Hover : OCMouseHover {
    using OCMouseHover::hoverState;
    using OCMouseHover::hoverTime;
    using OCMouseHover::measureTime;
    using OCMouseHover::previousHoverState;
    using OCMouseHover::setHoverState;
};

struct Drawable : CDrawable {
    using CDrawable::drawableRect;
    using CDrawable::hidden;
    using CDrawable::refreshNeeded;
    using CDrawable::visible;
};

struct Links : OCNeighborable<CSelectable*> {
    using OCNeighborable<CSelectable*>::neighbors;
};

TEST(Hover, EveryCallShiftsTheCurrentStateIntoThePreviousOne) {
    Hover h;
    h.setHoverState(1);
    h.setHoverState(2);
    EXPECT_EQ(h.hoverState, 2);
    EXPECT_EQ(h.previousHoverState, 1);
    // Setting the same state again still shifts, so afterwards the previous and current states are
    // equal.
    h.setHoverState(2);
    EXPECT_EQ(h.hoverState, 2);
    EXPECT_EQ(h.previousHoverState, 2);
}

TEST(Hover, CopyAndAssignmentTakeAllFourFields) {
    Hover h;
    h.hoverTime = 77;
    h.setHoverState(3);
    // Two calls leave 4 as the current state and 3 as the previous one, so a copy that mixes them
    // up is noticed.
    h.setHoverState(4);
    h.SetMeasureTime(false);
    Hover copy(h);
    Hover assigned;
    assigned = h;
    // Copy construction and assignment are separate operations, so the same checks run over both
    // results.
    for (const Hover* c : {&copy, &assigned}) {
        EXPECT_EQ(c->hoverTime, 77u);
        EXPECT_EQ(c->hoverState, 4);
        EXPECT_EQ(c->previousHoverState, 3);
        EXPECT_FALSE(c->measureTime);
    }
}

TEST(Drawable, CopiesTakeTheFlagsAndTheRectangleEvenWhenEmpty) {
    Drawable d;
    d.hidden = true;
    d.visible = true;
    d.refreshNeeded = false;
    // Top and bottom are both 5, and right 3 lies before left 9. A copy that put the edges in
    // order or replaced empty rectangles would lose these numbers.
    d.drawableRect = OURect<short>(5, 9, 5, 3);  // empty and reversed
    Drawable copy(d);
    Drawable assigned;
    assigned = d;
    for (const Drawable* c : {&copy, &assigned}) {
        EXPECT_TRUE(c->hidden);
        EXPECT_TRUE(c->visible);
        EXPECT_FALSE(c->refreshNeeded);
        EXPECT_EQ(c->drawableRect, OURect<short>(5, 9, 5, 3));
    }
}

TEST(Neighbours, ResetClearsTheLinksAndAssignmentSharesTheNeighbours) {
    CSelectable a, b, c, d;
    Links links;
    CSelectable* const four[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) links.neighbors[i] = four[i];
    Links other;
    // The links are copied as pointers into a separate array, which is why the Reset() below
    // empties one side and leaves the other.
    other = links;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(other.neighbors[i], four[i]);
    links.Reset();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(links.neighbors[i], nullptr);
    EXPECT_EQ(other.neighbors[2], &c);  // the neighbours themselves are untouched
    EXPECT_EQ(c.GetMaxSelection(), b.GetMaxSelection());
}

}  // namespace
