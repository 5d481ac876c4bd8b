#include "DefaultProgram.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace dynara::render {
namespace {

// A small deterministic generator (xorshift32), so the programme never depends on the library.
class NoiseSource {
public:
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<double>(state_) * 0x1p-31 - 1.0);
    }

private:
    std::uint32_t state_ = 0x2545F491u;
};

double dbToLinear(double db) { return std::pow(10.0, db / 20.0); }

// One voiced syllable: a glottal-like harmonic series under two formant bumps, with a
// raised-cosine envelope and a little breath noise. Written into both channels, the right one
// slightly quieter so the two output meters differ.
void addSyllable(AudioData& data, std::int64_t start, std::int64_t length, double pitchHz, double formant1,
                 double formant2, double levelDb, NoiseSource& noise) {
    const double rate = data.format.sampleRate;
    const double peak = dbToLinear(levelDb);
    const int channels = data.format.channels;
    const int harmonics = static_cast<int>(4000.0 / pitchHz);
    for (std::int64_t i = 0; i < length; ++i) {
        const std::int64_t frame = start + i;
        if (frame >= data.frames()) break;
        const double time = static_cast<double>(i) / rate;
        const double envelope =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(length));
        // A gentle pitch glide, as in spoken syllables.
        const double phase = 2.0 * std::numbers::pi * pitchHz * (time + 0.15 * time * time);
        double voiced = 0.0;
        for (int h = 1; h <= harmonics; ++h) {
            const double frequency = pitchHz * h;
            const double weight = std::exp(-std::pow((frequency - formant1) / 250.0, 2.0)) +
                                  0.6 * std::exp(-std::pow((frequency - formant2) / 400.0, 2.0)) + 0.05 / h;
            voiced += weight * std::sin(phase * h);
        }
        const double sample = peak * envelope * (0.3 * voiced + 0.02 * noise.next());
        data.samples[static_cast<std::size_t>(frame * channels)] += static_cast<float>(sample);
        if (channels > 1)
            data.samples[static_cast<std::size_t>(frame * channels + 1)] += static_cast<float>(0.8 * sample);
    }
}

}  // namespace

AudioData makeDefaultProgram() {
    AudioData data;
    data.format.sampleRate = defaultProgramRate;
    data.format.channels = defaultProgramChannels;
    data.format.sndfileFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    const std::int64_t rate = defaultProgramRate;
    const std::int64_t frames = rate * 11;
    data.samples.assign(static_cast<std::size_t>(frames * defaultProgramChannels), 0.0f);
    NoiseSource noise;

    // Four phrases of six syllables, each phrase at its own level, with pauses between them.
    const double phraseLevels[] = {-20.0, -8.0, -32.0, -14.0};
    const double pitches[] = {120.0, 180.0, 140.0, 210.0, 160.0, 130.0};
    const double formants[][2] = {{700, 1200}, {400, 2000}, {300, 2300}, {600, 1000}, {500, 1700}, {350, 900}};
    std::int64_t position = rate / 4;
    for (int phrase = 0; phrase < 4; ++phrase) {
        for (int syllable = 0; syllable < 6; ++syllable) {
            const std::int64_t length = rate * (140 + 30 * ((phrase + syllable) % 4)) / 1000;
            // Stressed syllables come out a few dB above the rest of the phrase.
            const double level = phraseLevels[phrase] + ((syllable % 3 == 1) ? 3.0 : -2.0);
            addSyllable(data, position, length, pitches[syllable], formants[syllable][0], formants[syllable][1], level,
                        noise);
            position += length + rate * 60 / 1000;
        }
        position += rate * 350 / 1000;
    }

    // The quiet passage: soft syllables far below the others, the material a gate should lower.
    for (int syllable = 0; syllable < 6; ++syllable) {
        const std::int64_t length = rate * 180 / 1000;
        addSyllable(data, position, length, pitches[syllable], formants[syllable][0], formants[syllable][1], -55.0,
                    noise);
        position += length + rate * 70 / 1000;
    }

    // The loud transient: a struck, fast-decaying tone with a noise burst, peaking near -0.5 dBFS.
    position += rate / 2;
    const double transientPeak = dbToLinear(-0.5);
    for (std::int64_t i = 0; i < rate / 2 && position + i < frames; ++i) {
        const double time = static_cast<double>(i) / static_cast<double>(rate);
        const double decay = std::exp(-time * 18.0);
        const double body = 0.7 * std::sin(2.0 * std::numbers::pi * 90.0 * time) + 0.3 * noise.next();
        const auto sample = static_cast<float>(transientPeak * decay * body);
        for (int channel = 0; channel < defaultProgramChannels; ++channel) {
            data.samples[static_cast<std::size_t>((position + i) * defaultProgramChannels + channel)] = sample;
        }
    }
    // The transient's body never sums above 1, but the file is integer: keep it inside full scale.
    for (float& sample : data.samples) {
        if (sample > 0.999f) sample = 0.999f;
        if (sample < -0.999f) sample = -0.999f;
    }
    return data;
}

}  // namespace dynara::render
