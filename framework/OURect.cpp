// The plug-in library carries the members of the rectangle instances the editor uses.
#include "OURect.h"

template struct OURect<short>;
template struct OURect<double>;
