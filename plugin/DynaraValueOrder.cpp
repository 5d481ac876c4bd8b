/*
 * Picks one of its arguments with strict comparisons, so a tie or a NaN falls through to the last
 * return.
 */
#include "DynaraValueOrder.h"

double ClampValue(const double* low, const double* high, const double* v) {
    if (*low > *v) {
        return *low;
    }
    if (*v > *high) {
        return *high;
    }
    return *v;
}

double MinByValue(const double* a, const double* b) { return *b > *a ? *a : *b; }
