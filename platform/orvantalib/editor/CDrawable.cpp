// The framework's half of a drawable.
#include "CDrawable.h"

#include "OCRegion.h"

CDrawable::CDrawable() : hidden(false), visible(false), refreshNeeded(false) {}

// Right and bottom edges are exclusive, so a rectangle ending at 10 does not overlap one starting
// at 10. A miss leaves an earlier request standing.
void CDrawable::SetRefresh(const OURect<short>& rect) {
    const bool overlaps = rect.left < drawableRect.right && drawableRect.left < rect.right &&
                          rect.top < drawableRect.bottom && drawableRect.top < rect.bottom;
    if (overlaps) refreshNeeded = true;
}

void CDrawable::SetRefresh() { refreshNeeded = true; }
bool CDrawable::NeedRefresh() const { return refreshNeeded; }
// Records only whether the region reaches the rectangle; hidden is kept apart, so a hidden
// drawable stays hidden when its region is exposed.
void CDrawable::SetVisible(const OCRegion& region, CGraphicManagerAbs&) { visible = region.Intersects(drawableRect); }

// Showing needs a redraw, while hiding leaves the refresh flag as it was.
void CDrawable::SetVisible(bool show) {
    hidden = !show;
    if (show) refreshNeeded = true;
}

void CDrawable::SetDrawableRect(const OURect<short>& rect) {
    drawableRect = rect;
    refreshNeeded = true;
}

bool CDrawable::IsHidden() const { return hidden; }
bool CDrawable::IsVisible() const { return visible && !hidden; }
const OURect<short>& CDrawable::GetDrawableRect() const { return drawableRect; }
void CDrawable::ClearRefresh() { refreshNeeded = false; }
