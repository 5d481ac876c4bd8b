// Images held by value, destroyed with the container from the first to the last.
#pragma once

#include <vector>

#include "CORImage.h"
#include "OrvantaExport.h"

class OR_EXPORT CORImageContainer {
public:
    CORImageContainer() {}
    ~CORImageContainer() { images.clear(); }
    CORImageContainer(const CORImageContainer& other) : images(other.images) {}
    // Elements on both sides are assigned, further ones copied, surplus ones destroyed.
    CORImageContainer& operator=(const CORImageContainer& other) {
        images = other.images;
        return *this;
    }

    const std::vector<CORImage>* GetImageVec() const { return &images; }

    // Framework: appends a copy and returns the container's own image (valid until the next add).
    CORImage* AddImage(const CORImage& image);

private:
    std::vector<CORImage> images;
};
