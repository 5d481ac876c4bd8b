// The window an editor draws in, as the host hands it over in the instance record. A window
// system derives from it: it answers the visible region, binds its rendering context for drawing
// and shows what was drawn (SwapBuffers).
#pragma once

#include "OrvantaExport.h"

class OCRegion;

class OR_EXPORT OCWindow {
public:
    OCWindow();
    OCWindow(const OCWindow&) = delete;
    OCWindow& operator=(const OCWindow&) = delete;
    virtual ~OCWindow();

    // The part of the window that can be seen, in window coordinates.
    virtual long GetVisibleRegion(OCRegion& region) = 0;
    // Makes the window's rendering context the current one (or lets go of it for false).
    virtual long BindRenderingContext(bool bind) = 0;
    virtual long SwapBuffers() = 0;
};
