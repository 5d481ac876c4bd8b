// A region of a window: a union of rectangles (which may overlap), in window or editor
// coordinates. The visible part of a window is handed to the editor as one.
#pragma once

#include <vector>

#include "OCPoint2D.h"
#include "OURect.h"
#include "OrvantaExport.h"

class OR_EXPORT OCRegion {
public:
    OCRegion();
    explicit OCRegion(const OURect<short>& rect);
    OCRegion(const OCRegion& other);
    OCRegion& operator=(const OCRegion& other);
    ~OCRegion();

    bool IsEmpty() const;
    void Clear();
    // Adds the rectangle; an empty one adds nothing.
    void Add(const OURect<short>& rect);
    // Moves every rectangle by the point, 16-bit and wrapping.
    void OffsetBy(const OCPoint2D<short>& delta);
    bool Intersects(const OURect<short>& rect) const;
    bool Contains(const OCPoint2D<short>& point) const;
    // The smallest rectangle holding the region; empty for an empty region.
    OURect<short> GetBounds() const;
    const std::vector<OURect<short>>& GetRects() const;

private:
    std::vector<OURect<short>> rects;  // none of them empty
};
