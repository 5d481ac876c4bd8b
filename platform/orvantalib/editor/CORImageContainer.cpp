/*
 * Stores a copy of the image and returns a pointer to that copy.
 */
#include "CORImageContainer.h"

CORImage* CORImageContainer::AddImage(const CORImage& image) {
    images.push_back(image);
    return &images.back();
}
