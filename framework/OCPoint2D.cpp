// The plug-in library carries the members of the point instances the editor and graphs use.
#include "OCPoint2D.h"

template struct OCPoint2D<short>;
template struct OCPoint2D<float>;
template struct OCPoint2D<double>;
