// The plug-in library carries every member of the 32-bit flag word.
#include "TBitVector.h"

template class TBitVector<unsigned long>;
