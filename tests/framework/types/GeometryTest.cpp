/*
 * Checks the rectangle and point templates on values where sign, wrap-around or argument order
 * matter. Rectangles take their edges as top, left, bottom, right, while points take x before y,
 * and the tests use unequal numbers so that a swap would show. Results in short are expected to
 * wrap at 16 bits, and copies must keep values exactly as they were.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "OCPoint2D.h"
#include "OCPoint3D.h"
#include "OURect.h"

namespace {

// The edges stand in the order of the rectangle's constructor.
struct EmptyCase {
    short top, left, bottom, right;
    bool empty;
};

class RectEmptiness : public testing::TestWithParam<EmptyCase> {};

TEST_P(RectEmptiness, NonEmptyOnlyWithPositiveWidthAndHeight) {
    const EmptyCase& c = GetParam();
    EXPECT_EQ(OURect<short>(c.top, c.left, c.bottom, c.right).IsEmpty(), c.empty);
}

// Both sizes must be above zero. The reversed case runs from 10 up to 2, a height of -8, and
// counts as empty although its width is 20. Negative coordinates alone do not matter: -5 to -1 is
// a size of 4.
INSTANTIATE_TEST_SUITE_P(Cases, RectEmptiness,
                         testing::Values(EmptyCase{0, 0, 0, 0, true}, EmptyCase{0, 0, 1, 1, false},
                                         EmptyCase{0, 5, 10, 5, true},    // zero width
                                         EmptyCase{10, 0, 10, 20, true},  // zero height
                                         EmptyCase{10, 0, 2, 20, true},   // reversed
                                         EmptyCase{-5, -5, -1, -1, false}));

TEST(Rect, DefaultIsZeroAndEmpty) {
    const OURect<short> r;
    EXPECT_EQ(r, OURect<short>(0, 0, 0, 0));
    EXPECT_TRUE(r.IsEmpty());
}

TEST(Rect, SizesAreSigned16BitDifferences) {
    // Width is right minus left, here 4 - 10, and the sign is kept.
    EXPECT_EQ(OURect<short>(0, 10, 0, 4).Width(), -6);
    EXPECT_EQ(OURect<short>(2, 0, 16, 0).Height(), 14);
    // A difference beyond the 16-bit range wraps.
    EXPECT_EQ(OURect<short>(0, -32768, 0, 32767).Width(), -1);
}

TEST(Rect, TopLeftIsLeftThenTop) {
    const OCPoint2D<short> p = OURect<short>(2, 63, 16, 204).TopLeft();
    EXPECT_EQ(p.x, 63);
    EXPECT_EQ(p.y, 2);
}

TEST(Rect, CopiesKeepReversedEdgesUnchanged) {
    // Top 10 lies below bottom 2 and left 20 beyond right 4. Copying must not sort the edges.
    const OURect<short> reversed(10, 20, 2, 4);
    OURect<short> set;
    set.Set(reversed);
    OURect<short> assigned(1, 1, 2, 2);
    assigned = reversed;
    EXPECT_EQ(set, reversed);
    EXPECT_EQ(assigned, reversed);
    EXPECT_EQ(OURect<short>(reversed), reversed);
}

TEST(Point, DifferenceLeavesOperandsAndWraps) {
    const OCPoint2D<short> a(10, 20);
    const OCPoint2D<short> b(3, 25);
    EXPECT_EQ(a - b, OCPoint2D<short>(7, -5));
    EXPECT_EQ(a, OCPoint2D<short>(10, 20));
    // -32768 - 1 is -32769, one below the range, and comes round to 32767.
    EXPECT_EQ(OCPoint2D<short>(-32768, 0) - OCPoint2D<short>(1, 0), OCPoint2D<short>(32767, 0));
    OCPoint2D<short> s(0, 0);
    s.Set(4, -9);
    EXPECT_EQ(s, OCPoint2D<short>(4, -9));
}

TEST(Point, AssignmentsCopyEveryCoordinate) {
    OCPoint2D<float> f;
    f = OCPoint2D<float>(1.5f, -2.25f);
    EXPECT_EQ(f, OCPoint2D<float>(1.5f, -2.25f));
    OCPoint2D<double> d;
    // -0.0 compares equal to 0.0, so the sign bit is checked separately. 1e-300 is too small for a
    // float and would turn into 0 if the copy went through one.
    d = OCPoint2D<double>(-0.0, 1e-300);
    EXPECT_TRUE(std::signbit(d.x));
    EXPECT_EQ(d.y, 1e-300);
    OCPoint3D<short> s3;
    s3 = OCPoint3D<short>(1, -2, 3);
    EXPECT_EQ(s3, OCPoint3D<short>(1, -2, 3));
    OCPoint3D<float> f3;
    f3 = OCPoint3D<float>(0.5f, 0.25f, -8.0f);
    EXPECT_EQ(f3, OCPoint3D<float>(0.5f, 0.25f, -8.0f));
}

}  // namespace
