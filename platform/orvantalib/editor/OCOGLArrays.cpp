/*
 * Starts the array record with its draw words at zero.
 */
#include "OCOGLArrays.h"

OCOGLArrays::OCOGLArrays() : drawWords{} {}
OCOGLArrays::~OCOGLArrays() {}
