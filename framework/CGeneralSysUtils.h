// System services of the framework.
#pragma once

#include "OrvantaExport.h"

class OR_EXPORT CGeneralSysUtils {
public:
    // Milliseconds since an arbitrary start; grows with time and wraps after 2^32.
    static unsigned long GetTickCount();
};
