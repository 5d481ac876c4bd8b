// An integer that always lies inside an inclusive range carried with it. Every change of value or
// range clamps the value back into the range, testing the lower bound first.
#pragma once

#include <type_traits>

#include "OrvantaExport.h"

template <class T>
class OR_EXPORT TRanged {
public:
    TRanged() : minimum(0), maximum(0), value(0) {}
    TRanged(const TRanged& other);
    // A reversed range (min > max) is refused: the object becomes (0, 0, 0).
    TRanged(T min, T max, T initial) : minimum(0), maximum(0), value(0) {
        if (min > max) return;
        minimum = min;
        maximum = max;
        value = Clamp(initial);
    }
    // Takes the other's range and value, like the copy constructor.
    TRanged& operator=(const TRanged& other);

    T Value() const { return value; }
    operator T() const { return value; }
    T RangeMin() const { return minimum; }
    T RangeMax() const { return maximum; }
    bool InRange(T v) const { return minimum <= v && v <= maximum; }

    TRanged& operator++() { return Step(1); }
    TRanged operator++(int) {
        TRanged before(*this);
        Step(1);
        return before;
    }
    TRanged& operator+=(T d) { return Step(static_cast<Wide>(d)); }
    TRanged& operator--() { return Step(-1); }
    TRanged operator--(int) {
        TRanged before(*this);
        Step(-1);
        return before;
    }
    TRanged& operator-=(T d) { return Step(-static_cast<Wide>(d)); }

    TRanged& SetValue(T v) {
        value = Clamp(v);
        return *this;
    }
    TRanged& operator=(T v) { return SetValue(v); }

    // Takes r's range (not its value) and clamps the own value into it.
    TRanged& SetRange(const TRanged& r) {
        minimum = r.minimum;
        maximum = r.maximum;
        value = Clamp(value);
        return *this;
    }
    // Grows the range to the smallest one holding both ranges (gap included).
    TRanged& WidenRange(const TRanged& r) {
        if (r.minimum < minimum) minimum = r.minimum;
        if (r.maximum > maximum) maximum = r.maximum;
        return *this;
    }
    // Shrinks the range to the intersection, but only when r has a bound inside the own range;
    // otherwise (no overlap, or r enclosing the range) nothing changes, so it never becomes empty.
    TRanged& NarrowRange(const TRanged& r) {
        if (!InRange(r.minimum) && !InRange(r.maximum)) return *this;
        if (r.minimum > minimum) minimum = r.minimum;
        if (r.maximum < maximum) maximum = r.maximum;
        value = Clamp(value);
        return *this;
    }

private:
    // Steps are computed in a wider type so that a step past the ends of T's range clamps
    // instead of overflowing.
    using Wide = std::conditional_t<(sizeof(T) < sizeof(long long)), long long, T>;

    template <class V>
    OR_INTERNAL T Clamp(V v) const {
        if (v < static_cast<V>(minimum)) return minimum;
        if (v > static_cast<V>(maximum)) return maximum;
        return static_cast<T>(v);
    }
    OR_INTERNAL TRanged& Step(Wide d) {
        value = Clamp(static_cast<Wide>(value) + d);
        return *this;
    }

    T minimum;  // lower bound, inclusive
    T maximum;  // upper bound, inclusive
    T value;    // always within [minimum, maximum]
};

// Defined out of the class so that the library carries them as members of their own.
template <class T>
inline TRanged<T>::TRanged(const TRanged& other) = default;
template <class T>
inline TRanged<T>& TRanged<T>::operator=(const TRanged& other) = default;

extern template class TRanged<long>;
static_assert(sizeof(TRanged<long>) == 12, "minimum, maximum and value, 32 bits each");
