// A parameter's state: its place on the parameter's scale, from 0 at one end to kOrvantaMaxState
// at the other, whatever the scale's type. Hosts, controls and meters speak of parameters in
// states; the scale functions turn them into real-world values.
#pragma once

inline constexpr double kOrvantaMaxState = 1000.0;
