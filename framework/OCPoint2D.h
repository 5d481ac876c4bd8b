// A point in editor or vertex coordinates: x, then y.
#pragma once

#include "OrvantaExport.h"

// Only the members instantiated below belong to the library's interface.
template <class T>
struct OCPoint2D {
    T x;
    T y;

    OCPoint2D() : x(0), y(0) {}
    OCPoint2D(T px, T py) : x(px), y(py) {}
    OCPoint2D(const OCPoint2D& other) = default;
    OCPoint2D& operator=(const OCPoint2D& other);

    void Set(T px, T py) {
        x = px;
        y = py;
    }
    // Each difference is taken in T (a short point wraps like 16-bit arithmetic).
    OCPoint2D operator-(const OCPoint2D& o) const {
        return OCPoint2D(static_cast<T>(x - o.x), static_cast<T>(y - o.y));
    }
    bool operator==(const OCPoint2D& other) const = default;
};

// Written out, so that the library carries it as a member of its own.
template <class T>
inline OCPoint2D<T>& OCPoint2D<T>::operator=(const OCPoint2D& other) {
    x = other.x;
    y = other.y;
    return *this;
}

// The members the library exports.
extern template OR_EXPORT OCPoint2D<short>::OCPoint2D(short, short);
extern template OR_EXPORT void OCPoint2D<short>::Set(short, short);
extern template OR_EXPORT OCPoint2D<short>& OCPoint2D<short>::operator=(const OCPoint2D<short>&);
extern template OR_EXPORT OCPoint2D<short> OCPoint2D<short>::operator-(const OCPoint2D<short>&) const;
extern template OR_EXPORT OCPoint2D<float>& OCPoint2D<float>::operator=(const OCPoint2D<float>&);
extern template OR_EXPORT OCPoint2D<double>& OCPoint2D<double>::operator=(const OCPoint2D<double>&);
static_assert(sizeof(OCPoint2D<short>) == 4, "two 16-bit coordinates");
static_assert(sizeof(OCPoint2D<float>) == 8, "two floats");
