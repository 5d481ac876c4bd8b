// The signal every process benchmark runs: a long stretch of program-like audio (a tone under a
// moving envelope with noise, and a loud burst now and then) at 48000 Hz. Shared with the peer
// limiter's benchmark, which is a 64-bit program of its own.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace DynaraBench {

inline std::vector<float> programAudio(std::size_t length, double phaseOffset) {
    std::vector<float> audio(length);
    std::uint32_t noise = 12345u;
    for (std::size_t i = 0; i < length; ++i) {
        const double time = static_cast<double>(i) / 48000.0;
        const double envelope = 0.25 + 0.2 * std::sin(2.0 * 3.141592653589793 * 0.7 * time + phaseOffset);
        noise = noise * 1664525u + 1013904223u;
        const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.02;
        double value = envelope * std::sin(2.0 * 3.141592653589793 * 220.0 * time + phaseOffset) + hiss;
        if ((i / 4800) % 7 == 3) value *= 3.5;  // a loud burst now and then
        audio[i] = static_cast<float>(value);
    }
    return audio;
}

}  // namespace DynaraBench
