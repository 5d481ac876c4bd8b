/*
 * Keeps a region as a plain list of rectangles that are neither merged nor sorted. Adding filters
 * out empty rectangles, and the queries then test the list one rectangle at a time. Edges are
 * half-open: left and top belong to a rectangle, right and bottom do not.
 */
#include "OCRegion.h"

#include <algorithm>

namespace {
bool Overlap(const OURect<short>& a, const OURect<short>& b) {
    // Rectangles that merely touch do not overlap: 0 to 10 and 10 to 20 share no pixel.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
}  // namespace

OCRegion::OCRegion() {}
OCRegion::OCRegion(const OURect<short>& rect) { Add(rect); }
OCRegion::OCRegion(const OCRegion& other) : rects(other.rects) {}
OCRegion& OCRegion::operator=(const OCRegion& other) {
    rects = other.rects;
    return *this;
}
OCRegion::~OCRegion() {}

bool OCRegion::IsEmpty() const { return rects.empty(); }
void OCRegion::Clear() { rects.clear(); }

void OCRegion::Add(const OURect<short>& rect) {
    if (!rect.IsEmpty()) rects.push_back(rect);
}

void OCRegion::OffsetBy(const OCPoint2D<short>& delta) {
    for (OURect<short>& r : rects) {
        r.top = static_cast<short>(r.top + delta.y);
        r.bottom = static_cast<short>(r.bottom + delta.y);
        r.left = static_cast<short>(r.left + delta.x);
        r.right = static_cast<short>(r.right + delta.x);
    }
}

bool OCRegion::Intersects(const OURect<short>& rect) const {
    // Needed because a zero-width rectangle at 5 would pass the overlap test against 0 to 10.
    if (rect.IsEmpty()) return false;
    return std::any_of(rects.begin(), rects.end(), [&](const OURect<short>& r) { return Overlap(r, rect); });
}

bool OCRegion::Contains(const OCPoint2D<short>& p) const {
    return std::any_of(rects.begin(), rects.end(), [&](const OURect<short>& r) {
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    });
}

OURect<short> OCRegion::GetBounds() const {
    if (rects.empty()) return OURect<short>();
    // Starts from a real rectangle, since a default one could pull the bounds towards its own
    // corner.
    OURect<short> bounds = rects.front();
    for (const OURect<short>& r : rects) {
        bounds.top = std::min(bounds.top, r.top);
        bounds.left = std::min(bounds.left, r.left);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
        bounds.right = std::max(bounds.right, r.right);
    }
    return bounds;
}

const std::vector<OURect<short>>& OCRegion::GetRects() const { return rects; }
