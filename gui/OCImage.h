// A small image handle of the framework: three words that its image code fills. Copies take
// them over unchanged.
#pragma once

#include "OrvantaExport.h"

class OR_EXPORT OCImage {
public:
    OCImage();
    OCImage(const OCImage& other) : width(other.width), height(other.height), handle(other.handle) {}
    OCImage& operator=(const OCImage& other) {
        width = other.width;
        height = other.height;
        handle = other.handle;
        return *this;
    }
    virtual ~OCImage();

protected:
    unsigned long width;   // framework state
    unsigned long height;  // framework state
    unsigned long handle;  // framework state
};

static_assert(sizeof(OCImage) == 16, "table pointer and three 32-bit fields");
