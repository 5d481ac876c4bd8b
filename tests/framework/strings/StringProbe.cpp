// A function of the stand-in plug-in library that compares two texts with the library's own
// string class, to show which compare a call made inside the library reaches.
#include "OCFixedString.h"

extern "C" __attribute__((visibility("default"))) int dynara_probe_compare(const char* left, const char* right) {
    const OCFixedString<15> a(left);
    const OCFixedString<15> b(right);
    return a.compare(b);
}
