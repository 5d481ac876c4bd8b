// A point with three coordinates: x, y, z.
#pragma once

#include "OrvantaExport.h"

template <class T>
struct OR_EXPORT OCPoint3D {
    T x;
    T y;
    T z;

    OCPoint3D() : x(0), y(0), z(0) {}
    OCPoint3D(T px, T py, T pz) : x(px), y(py), z(pz) {}
    OCPoint3D(const OCPoint3D& other) = default;
    OCPoint3D& operator=(const OCPoint3D& other) = default;
    bool operator==(const OCPoint3D& other) const = default;
};

extern template struct OCPoint3D<short>;
extern template struct OCPoint3D<float>;
static_assert(sizeof(OCPoint3D<short>) == 6, "three 16-bit coordinates");
static_assert(sizeof(OCPoint3D<float>) == 12, "three floats");
