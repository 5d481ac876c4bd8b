#include "OCPoint3D.h"

// The members of the three-coordinate point instances that the library exports.
template OR_EXPORT OCPoint3D<short>& OCPoint3D<short>::operator=(const OCPoint3D<short>&);
template OR_EXPORT OCPoint3D<float>& OCPoint3D<float>::operator=(const OCPoint3D<float>&);
