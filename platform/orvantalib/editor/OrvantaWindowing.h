// The window and graphic-manager services the editor entry points call, on the window in the
// instance record. A null window is refused with kOrvantaNullArgument; otherwise the window's
// own result.
#pragma once

#include "OrvantaExport.h"

class OCRegion;
class OCWindow;

// Fills the region with the window's visible region (window coordinates); empty on failure.
OR_EXPORT long WMGetVisibleRegion(OCWindow* window, OCRegion& region);
// Binds (true) or releases (false) the window's rendering context.
OR_EXPORT long GMBind2RC(OCWindow* window, bool bind);
OR_EXPORT long GMSwapBuffers(OCWindow* window);
