// The framework's name for a result code: a NUL-terminated text that stays valid for the life of
// the program. 0 is "no error"; a code the framework does not know gets a generic name.
#pragma once

#include "OrvantaExport.h"

OR_EXPORT char* OTErrName(long error);
