// The plug-in library carries every member of the 32-bit ranged integer.
#include "TRanged.h"

template class TRanged<long>;
