// What a process call needs, made by the plug-in's own computations (block sizes, coefficient
// words, initial states and work buffer, release tables) and stored in the native word forms: the
// coefficient block of the worked example at 48000 Hz, or sized for another look-ahead, the initial
// state block, the work buffer and the release tables.
#pragma once

#include "DynaraBlockSizes.h"
#include "DynaraDynamicsCoefs.h"
#include "DynaraLevelerCoefs.h"
#include "DynaraProcessLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace DynaraFixture {

// The block sizes of a look-ahead of t samples (a power of two from 2 up), for the mono or the
// stereo layout.
DynaraBlockSizes blockSizesFor(std::int32_t lookAhead, bool stereo);

std::int32_t ringLengthFor(std::int32_t lookAhead, bool stereo);

// What a coefficient block is computed from: the leveler's and the dynamics' settings as the
// algorithm passes them on, the sample rate of the time constants and the look-ahead of the sizes.
struct ChainSettings {
    DynaraLevelerSettings leveler;
    DynaraDynamicsSettings dynamics;
    std::int32_t sampleRate = 48000;
    std::int32_t lookAhead = 64;
};

// The worked example at 48000 Hz: leveler off, gate off, compressor off, 0 dB output gain.
ChainSettings workedExample48k(std::int32_t lookAhead = 64);
// Everything on at 48000 Hz, so that envelope, leveler, gate, both gain terms, the sliding minimum
// and both release tables all move on program audio.
ChainSettings everythingMoving48k();

// The coefficient block of the settings for the mono or the stereo layout, with the algorithm's
// dither amplitude and no dry signal.
DynaraCoefBlock coefficients(const ChainSettings& settings, bool stereo);

// Coefficients of the worked example for the mono or the stereo layout, with the sizes of another
// look-ahead when t is not 64.
DynaraCoefBlock coefficients48k(bool stereo, std::int32_t lookAhead = 64);

void setFloat(DynaraCoefBlock& block, int index, float value);
void setInt(DynaraCoefBlock& block, int index, std::int32_t value);
// The output gain words for a linear gain x (mantissa and shift, times the boxcar correction).
void setOutputGain(DynaraCoefBlock& block, double gain, std::int32_t lookAhead);

// Both release tables at a sample rate, first table then second, 512 floats.
std::vector<float> releaseTables(double sampleRate);

// The initial state words, for a seed and a look-ahead, at a sample rate.
DynaraStateBlock initialState(std::uint32_t seed, std::int32_t lookAhead, double sampleRate = 48000.0);

// The initial work buffer of the given size in words.
std::vector<float> initialRing(std::int32_t lookAhead, std::size_t words);

// Native sizes of the work buffer that the process-code descriptions request.
inline constexpr std::size_t monoRingWords = 772;
inline constexpr std::size_t stereoRingWords = 1028;

}  // namespace DynaraFixture
