/*
 * Builds each piece from overlapping solid rectangles, where a later fill leaves just a thin edge
 * of the earlier ones showing, so the order of the fills matters.
 */
#include "Parts.h"

#include "Canvas.h"

namespace art {

void UseColour(cairo_t* cr, const Colour& c, double alpha) { SetColour(cr, c.red, c.green, c.blue, alpha); }

void DrawRecess(cairo_t* cr, const Rect& r, const Colour& fill) {
    UseColour(cr, kEdgeDark);
    FillRect(cr, r.left - 1, r.top - 1, r.Width() + 2, r.Height() + 2);
    UseColour(cr, kEdgeLight, 0.8);
    FillRect(cr, r.left - 1, r.bottom, r.Width() + 2, 1);
    FillRect(cr, r.right, r.top - 1, 1, r.Height() + 2);
    UseColour(cr, fill);
    FillRect(cr, r.left, r.top, r.Width(), r.Height());
}

void DrawValueWindow(cairo_t* cr, const Rect& r) {
    UseColour(cr, kWindowEdge);
    FillRect(cr, r.left, r.top, r.Width(), r.Height());
    UseColour(cr, kEdgeDark);
    // One pixel short at the right and bottom, which leaves kWindowEdge visible along those two
    // sides.
    FillRect(cr, r.left, r.top, r.Width() - 1, r.Height() - 1);
    UseColour(cr, kWindow);
    FillRect(cr, r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2);
}

}  // namespace art
