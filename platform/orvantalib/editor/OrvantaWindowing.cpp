/*
 * Free functions that check the window for null and then forward to it.
 */
#include "OrvantaWindowing.h"

#include "OCRegion.h"
#include "OCWindow.h"
#include "OrvantaErrors.h"

long WMGetVisibleRegion(OCWindow* window, OCRegion& region) {
    region.Clear();
    if (window == nullptr) return kOrvantaNullArgument;
    const long result = window->GetVisibleRegion(region);
    // Whatever a failed call left in the region is dropped, so the caller gets an empty one with
    // the error.
    if (result != kOrvantaNoError) region.Clear();
    return result;
}

long GMBind2RC(OCWindow* window, bool bind) {
    return window != nullptr ? window->BindRenderingContext(bind) : kOrvantaNullArgument;
}

long GMSwapBuffers(OCWindow* window) { return window != nullptr ? window->SwapBuffers() : kOrvantaNullArgument; }
