// The values a scale is labelled with: round values of the parameter's range, kept apart far
// enough to be read.
#pragma once

#include "LayoutReader.h"

#include <string>
#include <vector>

namespace art {

// A parameter's state (0 to 1000) for a real-world value of its scale.
double StateOf(const Scale& scale, double value);
// The real-world value a state shows.
double ValueOf(const Scale& scale, double state);

struct Mark {
    double value;
    double state;
};

// Candidate values inside the range, both ends always kept, others dropped when they would lie
// closer than `minimumGap` pixels to a kept one on a travel of `travel` pixels.
std::vector<Mark> ScaleMarks(const Scale& scale, double travel, double minimumGap);

// "0", "\u22126", "12": a mark's label, negative values with a minus sign.
std::string MarkLabel(double value);

}  // namespace art
