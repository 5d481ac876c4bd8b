// Drawing pieces that several pictures share, so that equal things look equal.
#pragma once

#include "LayoutReader.h"
#include "Palette.h"

#include <cairo.h>

namespace art {

void UseColour(cairo_t* cr, const Colour& c, double alpha = 1.0);

// A recessed slot just outside `r`: dark rim above and left, lit rim below and right, `fill` inside.
void DrawRecess(cairo_t* cr, const Rect& r, const Colour& fill);

// A value window: drawn entirely inside `r` and the same wherever it stands, so that its erase
// bitmap is a copy of it.
void DrawValueWindow(cairo_t* cr, const Rect& r);

}  // namespace art
