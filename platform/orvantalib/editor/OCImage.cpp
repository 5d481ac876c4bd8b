/*
 * Starts an image with zero width, height and handle.
 */
#include "OCImage.h"

OCImage::OCImage() : width(0), height(0), handle(0) {}
OCImage::~OCImage() {}
