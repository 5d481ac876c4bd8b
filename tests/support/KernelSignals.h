// Input signals for process calls: program-like audio and hostile sample values.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace KernelSignals {

enum class Kind {
    program,    // tones under a moving envelope, noise, bursts above full scale, gaps of silence
    silence,    // exact zeros
    fullScale,  // runs of +1, -1 and alternating full-scale samples
    nearGuard,  // values around +-1e-30, where the guard cancels or doubles a sample
    denormals,  // subnormal samples of both signs among tiny normal ones
    nonFinite,  // program audio with NaN and infinite samples, one run longer than the look-ahead
    huge,       // samples up to the largest float
};

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_;
    }
    double uniform() { return static_cast<double>(next() >> 8) / 16777216.0; }  // [0, 1)

private:
    std::uint32_t state_;
};

inline std::vector<float> programAudio(std::size_t length, std::uint32_t seed) {
    std::vector<float> audio(length);
    Noise noise(seed);
    const double phase = static_cast<double>(seed % 97u) * 0.1;
    for (std::size_t i = 0; i < length; ++i) {
        const double time = static_cast<double>(i) / 48000.0;
        const double envelope = 0.3 + 0.25 * std::sin(2.0 * 3.141592653589793 * 3.0 * time + phase);
        double value =
            envelope * std::sin(2.0 * 3.141592653589793 * 440.0 * time + phase) + (noise.uniform() - 0.5) * 0.05;
        const std::size_t section = (i / 700) % 9;
        if (section == 4) value *= 4.0;   // above full scale
        if (section == 7) value = 0.0;    // digital silence
        if (section == 8) value *= 1e-3;  // quiet passage
        audio[i] = static_cast<float>(value);
    }
    return audio;
}

// The signal every process benchmark runs (the peer limiter's 64-bit one too): a long stretch of
// program-like audio at 48000 Hz, a tone under a slowly moving envelope with hiss and a loud burst
// now and then; the phase offset tells the channels apart.
inline std::vector<float> benchmarkAudio(std::size_t length, double phaseOffset) {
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

// One sample of channel 0 or 1 at frame n of phrases of 97 samples, each a tone with noise at one
// of six levels from silence to above full scale: every level within 582 samples, for short runs
// of calls.
inline float phrasedMusicSample(int channel, long n) {
    const double time = static_cast<double>(n) / 48000.0;
    const long phrase = (n / 97) % 6;
    static const double levels[6] = {0.9, 0.05, 0.0, 0.4, 1.6, 0.003};
    std::uint32_t noise = static_cast<std::uint32_t>(n) * 2654435761u + static_cast<std::uint32_t>(channel) * 40503u;
    noise ^= noise >> 13;
    const double hiss = (static_cast<double>(noise % 2001) - 1000.0) / 1000.0;
    const double tone = std::sin(2.0 * 3.141592653589793 * (220.0 + 110.0 * channel) * time) +
                        0.3 * std::sin(2.0 * 3.141592653589793 * 3130.0 * time);
    return static_cast<float>(levels[phrase] * (0.8 * tone + 0.2 * hiss));
}

inline std::vector<float> signal(Kind kind, std::size_t length, std::uint32_t seed, std::size_t lookAhead) {
    Noise noise(seed * 7919u + 17u);
    std::vector<float> samples(length, 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    switch (kind) {
        case Kind::program:
            return programAudio(length, seed);
        case Kind::silence:
            return samples;
        case Kind::fullScale:
            for (std::size_t i = 0; i < length; ++i) {
                const std::size_t section = (i / 300) % 3;
                samples[i] = section == 0 ? 1.0f : section == 1 ? -1.0f : (i % 2 == 0 ? 1.0f : -1.0f);
            }
            return samples;
        case Kind::nearGuard: {
            const float values[] = {1e-30f,
                                    -1e-30f,
                                    2e-30f,
                                    -2e-30f,
                                    0.0f,
                                    -0.0f,
                                    std::nextafter(-1e-30f, 0.0f),
                                    std::nextafter(-1e-30f, -1.0f),
                                    3e-31f};
            for (std::size_t i = 0; i < length; ++i) {
                samples[i] = (i / 500) % 2 == 0 ? -1e-30f : values[noise.next() % 9u];
            }
            return samples;
        }
        case Kind::denormals: {
            const float values[] = {
                std::numeric_limits<float>::denorm_min(), -1e-40f, 1e-39f, -5e-45f, 1e-20f, -1e-38f, 0.0f};
            for (std::size_t i = 0; i < length; ++i) samples[i] = values[noise.next() % 7u];
            return samples;
        }
        case Kind::nonFinite: {
            samples = programAudio(length, seed);
            const float values[] = {nan, -nan, inf, -inf};
            for (std::size_t i = 0; i < length; ++i) {
                if (noise.next() % 61u == 0) samples[i] = values[noise.next() % 4u];
            }
            for (std::size_t i = length / 2; i < length / 2 + lookAhead + 5 && i < length; ++i) samples[i] = nan;
            return samples;
        }
        case Kind::huge: {
            samples = programAudio(length, seed);
            const float values[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1e30f,
                                    -3e38f};
            for (std::size_t i = 0; i < length; ++i) {
                if (noise.next() % 37u == 0) samples[i] = values[noise.next() % 4u];
            }
            return samples;
        }
    }
    return samples;
}

}  // namespace KernelSignals
