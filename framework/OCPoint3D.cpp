// The plug-in library carries the members of the three-coordinate point instances.
#include "OCPoint3D.h"

template struct OCPoint3D<short>;
template struct OCPoint3D<float>;
