/*
 * Starts hover tracking at zero with time measuring switched on.
 */
#include "OCMouseHover.h"

OCMouseHover::OCMouseHover() : hoverTime(0), hoverState(0), previousHoverState(0), measureTime(true) {}
long OCMouseHover::GetHoverState() const { return hoverState; }
