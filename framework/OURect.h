// An axis-aligned rectangle in screen coordinates (vertical axis pointing down). bottom and right
// lie one past the last row and column; the rectangle is non-empty only when left < right and
// top < bottom. Copies keep the edges as they are, empty or reversed.
#pragma once

#include "OCPoint2D.h"
#include "OrvantaExport.h"

template <class T>
struct OR_EXPORT OURect {
    T top;
    T left;
    T bottom;
    T right;

    OURect() : top(0), left(0), bottom(0), right(0) {}
    OURect(T topEdge, T leftEdge, T bottomEdge, T rightEdge)
        : top(topEdge), left(leftEdge), bottom(bottomEdge), right(rightEdge) {}
    OURect(const OURect& other) = default;
    OURect& operator=(const OURect& other) = default;

    void Set(const OURect& other) { *this = other; }
    bool IsEmpty() const { return left >= right || bottom <= top; }
    // Differences are taken in T, so a short rectangle wraps like 16-bit arithmetic.
    T Width() const { return static_cast<T>(right - left); }
    T Height() const { return static_cast<T>(bottom - top); }
    OCPoint2D<T> TopLeft() const { return OCPoint2D<T>(left, top); }

    bool operator==(const OURect& other) const = default;
};

extern template struct OURect<short>;
extern template struct OURect<double>;
static_assert(sizeof(OURect<short>) == 8, "top, left, bottom, right as 16-bit values");
