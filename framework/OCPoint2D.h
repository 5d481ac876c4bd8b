// A point in editor or vertex coordinates: x, then y.
#pragma once

#include "OrvantaExport.h"

template <class T>
struct OR_EXPORT OCPoint2D {
    T x;
    T y;

    OCPoint2D() : x(0), y(0) {}
    OCPoint2D(T px, T py) : x(px), y(py) {}
    OCPoint2D(const OCPoint2D& other) = default;
    OCPoint2D& operator=(const OCPoint2D& other) = default;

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

extern template struct OCPoint2D<short>;
extern template struct OCPoint2D<float>;
extern template struct OCPoint2D<double>;
static_assert(sizeof(OCPoint2D<short>) == 4, "two 16-bit coordinates");
static_assert(sizeof(OCPoint2D<float>) == 8, "two floats");
