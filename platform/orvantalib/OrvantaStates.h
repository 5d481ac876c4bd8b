// A parameter's state: its place on the parameter's scale, from 0 at one end to kOrvantaMaxState
// at the other, whatever the scale's type. Hosts, controls and meters speak of parameters in
// states; the scale functions turn them into real-world values.
#pragma once

inline constexpr double kOrvantaMaxState = 1000.0;

// The nearest state on the scale.
inline constexpr double OrvantaClampState(double state) {
    return state < 0.0 ? 0.0 : state > kOrvantaMaxState ? kOrvantaMaxState : state;
}
