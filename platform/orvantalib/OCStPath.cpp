// The framework's file-system paths.
#include "OCStPath.h"

namespace orFM {

OCStPath::OCStPath() {}

OCStPath::OCStPath(const char* path) : text(path != nullptr ? path : "") {}

// Joins the two parts with one separator: "a" or "a/" with "b" or "/b" gives "a/b". A null or
// empty relative part leaves a plain copy of the base.
OCStPath::OCStPath(const OCStPath& base, const char* relative) : text(base.text) {
    if (relative == nullptr || *relative == '\0') return;
    // With an empty base neither test passes, so "/b" keeps its leading slash.
    if (!text.empty() && text.back() != '/') text += '/';
    if (!text.empty() && *relative == '/') ++relative;  // one separator between the parts
    text += relative;
}

OCStPath& OCStPath::operator=(const OCStPath& other) {
    text = other.text;
    return *this;
}

OCStPath::~OCStPath() {}

const char* OCStPath::c_str() const { return text.c_str(); }

bool OCStPath::empty() const { return text.empty(); }

bool OCStPath::operator==(const OCStPath& other) const { return text == other.text; }

}  // namespace orFM
