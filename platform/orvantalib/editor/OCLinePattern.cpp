/*
 * Starts a line pattern at factor 1 with 32 bits set.
 */
#include "OCLinePattern.h"

OCLinePattern::OCLinePattern() : factor(1), pattern(0xFFFFFFFFul) {}
OCLinePattern::~OCLinePattern() {}
