// A switch parameter is on when its real-world value, truncated toward zero, is not 0. Decided by
// comparison, so that a value no integer can hold (a huge or not-a-number value from a loaded
// setup) is judged without converting it.
#pragma once

inline bool DynaraSwitchIsOn(double realWorld) { return realWorld >= 1.0 || realWorld <= -1.0; }
