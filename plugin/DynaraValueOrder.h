// Comparisons by pointer, as the parameter and meter code use them. Both keep a value that is not a
// number as the comparisons leave it.
#pragma once

// low when low > v; otherwise high when v > high; otherwise v.
double ClampValue(const double* low, const double* high, const double* v);

// *a when *b > *a, otherwise *b (the second value on a tie or when either is not a number).
double MinByValue(const double* a, const double* b);
