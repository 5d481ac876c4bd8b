// Where the editor puts the moving parts, so that grooves, ticks and scales on the base picture
// line up with the thumbs and the lit meter rows (the mapping the layout's note describes).
#pragma once

#include "LayoutReader.h"

#include <cmath>

namespace art {

inline constexpr int kThumbHeight = 23;

// Top row of a slider's thumb at a state from 0 (bottom) to 1000 (top).
inline int ThumbTop(const Rect& slider, double state) {
    return slider.top + static_cast<int>(std::lround((1000.0 - state) * (slider.Height() - kThumbHeight) / 1000.0));
}

// The row through the middle of the thumb at that state.
inline int ThumbCentreRow(const Rect& slider, double state) { return ThumbTop(slider, state) + kThumbHeight / 2; }

// The topmost lit row of a meter at a state from 0 (dark) to 1000 (fully lit).
inline int MeterTopLitRow(const Rect& meter, double state) {
    return meter.bottom - static_cast<int>(std::lround(meter.Height() * state / 1000.0));
}

// The thumb's cap, in thumb columns [first, last]: centred on the value window, as wide as the
// window plus a margin, and kept off any meter that the slider overlaps.
struct Cap {
    int first;
    int last;
    int Centre() const { return (first + last) / 2; }
};

inline Cap ThumbCap(const SliderLayout& slider, const EditorLayout& layout) {
    const int windowFirst = slider.textRelative.left;
    const int windowLast = slider.textRelative.right - 1;
    int margin = 5;
    margin = std::min(margin, windowFirst);
    margin = std::min(margin, slider.rect.Width() - 1 - windowLast);
    for (const MeterLayout& meter : layout.meters) {
        const int first = meter.rect.left - slider.rect.left;
        const int last = meter.rect.right - 1 - slider.rect.left;
        if (last < 0 || first >= slider.rect.Width()) continue;
        if (last < windowFirst) margin = std::min(margin, windowFirst - last - 1);
        if (first > windowLast) margin = std::min(margin, first - windowLast - 1);
    }
    return Cap{windowFirst - margin, windowLast + margin};
}

}  // namespace art
