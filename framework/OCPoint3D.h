// A point with three coordinates: x, y, z.
#pragma once

#include "OrvantaExport.h"

// Only the members instantiated below belong to the library's interface.
template <class T>
struct OCPoint3D {
    T x;
    T y;
    T z;

    OCPoint3D() : x(0), y(0), z(0) {}
    OCPoint3D(T px, T py, T pz) : x(px), y(py), z(pz) {}
    OCPoint3D(const OCPoint3D& other) = default;
    OCPoint3D& operator=(const OCPoint3D& other);
    bool operator==(const OCPoint3D& other) const = default;
};

// Written out, so that the library carries it as a member of its own.
template <class T>
inline OCPoint3D<T>& OCPoint3D<T>::operator=(const OCPoint3D& other) {
    x = other.x;
    y = other.y;
    z = other.z;
    return *this;
}

// The members the library exports.
extern template OR_EXPORT OCPoint3D<short>& OCPoint3D<short>::operator=(const OCPoint3D<short>&);
extern template OR_EXPORT OCPoint3D<float>& OCPoint3D<float>::operator=(const OCPoint3D<float>&);
static_assert(sizeof(OCPoint3D<short>) == 6, "three 16-bit coordinates");
static_assert(sizeof(OCPoint3D<float>) == 12, "three floats");
