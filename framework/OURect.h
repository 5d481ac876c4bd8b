// An axis-aligned rectangle in screen coordinates (vertical axis pointing down). bottom and right
// lie one past the last row and column; the rectangle is non-empty only when left < right and
// top < bottom. Copies keep the edges as they are, empty or reversed.
#pragma once

#include "OCPoint2D.h"
#include "OrvantaExport.h"

// Only the members instantiated below belong to the library's interface.
template <class T>
struct OURect {
    T top;
    T left;
    T bottom;
    T right;

    OURect() : top(0), left(0), bottom(0), right(0) {}
    OURect(T topEdge, T leftEdge, T bottomEdge, T rightEdge)
        : top(topEdge), left(leftEdge), bottom(bottomEdge), right(rightEdge) {}
    OURect(const OURect& other);
    OURect& operator=(const OURect& other);

    void Set(const OURect& other) { *this = other; }
    bool IsEmpty() const { return left >= right || bottom <= top; }
    // Differences are taken in T, so a short rectangle wraps like 16-bit arithmetic.
    T Width() const { return static_cast<T>(right - left); }
    T Height() const { return static_cast<T>(bottom - top); }
    OCPoint2D<T> TopLeft() const { return OCPoint2D<T>(left, top); }

    bool operator==(const OURect& other) const = default;
};

// Written out, so that the library carries them as members of their own.
template <class T>
inline OURect<T>::OURect(const OURect& other)
    : top(other.top), left(other.left), bottom(other.bottom), right(other.right) {}
template <class T>
inline OURect<T>& OURect<T>::operator=(const OURect& other) {
    top = other.top;
    left = other.left;
    bottom = other.bottom;
    right = other.right;
    return *this;
}

// The members the library exports.
extern template OR_EXPORT OURect<short>::OURect();
extern template OR_EXPORT OURect<short>::OURect(const OURect<short>&);
extern template OR_EXPORT OURect<short>& OURect<short>::operator=(const OURect<short>&);
extern template OR_EXPORT void OURect<short>::Set(const OURect<short>&);
extern template OR_EXPORT bool OURect<short>::IsEmpty() const;
extern template OR_EXPORT short OURect<short>::Width() const;
extern template OR_EXPORT short OURect<short>::Height() const;
extern template OR_EXPORT OCPoint2D<short> OURect<short>::TopLeft() const;
static_assert(sizeof(OURect<short>) == 8, "top, left, bottom, right as 16-bit values");
