/*
 * Emits the compiled members that the header's extern template lines promise to every including
 * unit; drop one here and callers may not link.
 */
#include "OCPoint2D.h"

// The members of the point instances that the library exports.
template OR_EXPORT OCPoint2D<short>::OCPoint2D(short, short);
template OR_EXPORT void OCPoint2D<short>::Set(short, short);
template OR_EXPORT OCPoint2D<short>& OCPoint2D<short>::operator=(const OCPoint2D<short>&);
// With shorts, 32767 minus -1 comes out as -32768.
template OR_EXPORT OCPoint2D<short> OCPoint2D<short>::operator-(const OCPoint2D<short>&) const;
template OR_EXPORT OCPoint2D<float>& OCPoint2D<float>::operator=(const OCPoint2D<float>&);
template OR_EXPORT OCPoint2D<double>& OCPoint2D<double>::operator=(const OCPoint2D<double>&);
