// The blocks of a process call from the plug-in's computations, written in the native word forms
// the framework's converters use: a fraction as a float, an integer as a 32-bit int, a double
// fraction as a double over two words.
#include "DynaraProcessBlocks.h"

#include "DynaraInitialStates.h"
#include "DynaraReleaseTables.h"
#include "DynaraWordList.h"
#include "SplitGainMantissaShift.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace DynaraFixture {
namespace {

// Narrows to float before storing, so the value is rounded to 24 significant bits. The return
// value is the number of bytes written, as in the two functions below. The bytes are copied
// because a char pointer promises no alignment.
long storeFraction(double value, char* destination) {
    const auto word = static_cast<float>(value);
    std::memcpy(destination, &word, sizeof word);
    return sizeof word;
}
long storeInteger(long value, char* destination) {
    const auto word = static_cast<std::int32_t>(value);
    std::memcpy(destination, &word, sizeof word);
    return sizeof word;
}
// Fills eight bytes, two words, and has no use for the last argument, which is there to match the
// converter's signature.
long storeDoubleFraction(double value, char* destination, long) {
    std::memcpy(destination, &value, sizeof value);
    return sizeof value;
}
constexpr DynaraWordConverters nativeForms{storeFraction, storeInteger, storeDoubleFraction};

template <std::size_t count>
void writeWords(std::uint32_t* words, int first, const std::array<DynaraWord, count>& values) {
    // The array's count is one of list entries, while a double fraction takes two words, so the
    // stretch written from first on can be longer than count. The block must have room for it.
    WriteDynaraWords(values.data(), count, nativeForms, reinterpret_cast<char*>(words + first));
}

}  // namespace

DynaraBlockSizes blockSizesFor(std::int32_t lookAhead, bool stereo) {
    // The look-ahead is one millisecond rounded up to a power of two: t kHz gives t samples.
    const DynaraBlockSizes sizes = ComputeDynaraBlockSizes(lookAhead * 1000, stereo ? 2 : 1);
    // Passing the look-ahead as kHz gives it back only if it is already a power of two: 64 becomes
    // 64000 Hz and 64 samples, but 48 becomes 48000 Hz, which rounds up to 64, and the program
    // ends.
    if (sizes.blockSize != lookAhead) {
        std::fprintf(stderr, "DynaraFixture: a look-ahead of %d is not a power of two from 2 up\n",
                     static_cast<int>(lookAhead));
        std::abort();
    }
    return sizes;
}

std::int32_t ringLengthFor(std::int32_t lookAhead, bool stereo) { return blockSizesFor(lookAhead, stereo).ringLength; }

void setFloat(DynaraCoefBlock& block, int index, float value) { std::memcpy(&block.words[index], &value, 4); }

void setInt(DynaraCoefBlock& block, int index, std::int32_t value) { std::memcpy(&block.words[index], &value, 4); }

// One gain is spread over two words that belong together, so both are written here. The gain is
// linear, not in dB, and carries the correction for the look-ahead, which must be the one the rest
// of the block was made with.
void setOutputGain(DynaraCoefBlock& block, double gain, std::int32_t lookAhead) {
    double mantissa = gain * blockSizesFor(lookAhead, false).gainCorrection * 512.0;
    long shift = 0;
    // Works in place: mantissa goes in as the scaled gain and both variables hold the parts
    // afterwards.
    SplitGainMantissaShift(mantissa, shift);
    setFloat(block, DynaraCoef::outputGainMantissa, static_cast<float>(mantissa));
    setInt(block, DynaraCoef::outputGainShift, static_cast<std::int32_t>(shift));
}

// Fields not set here, the sample rate among them, keep the defaults of ChainSettings.
ChainSettings workedExample48k(std::int32_t lookAhead) {
    ChainSettings settings;
    settings.lookAhead = lookAhead;
    settings.leveler.envelopeAttackMs = 71.4;
    settings.leveler.envelopeReleaseMs = 612.8;
    settings.leveler.gainAttackMs = 100.0;
    settings.dynamics.gateThresholdDb = -96.0;  // at the bottom of its range: the gate is off
    settings.dynamics.gateReleaseMs = 130.0;
    settings.dynamics.lowThresholdGain = 0.03162277660168379;  // -30 dB
    settings.dynamics.peakReleaseMs = 1807.0;
    return settings;
}

// Switches on the leveler and the gate and sets the low threshold gain too, so that these stages
// all act. Units are mixed: gateThresholdDb is in dB, while the fields ending in Gain are linear,
// so the leveler's 0.3 is about -10.5 dB.
ChainSettings everythingMoving48k() {
    ChainSettings settings;
    DynaraLevelerSettings& leveler = settings.leveler;
    leveler.envelopeAttackMs = 5.0;
    leveler.envelopeReleaseMs = 300.0;
    leveler.gainAttackMs = 200.0;
    leveler.gainReleaseMs = 800.0;
    leveler.thresholdGain = 0.3;
    leveler.levelerOn = true;
    DynaraDynamicsSettings& dynamics = settings.dynamics;
    dynamics.highThresholdGain = 0.1;  // -20 dB
    dynamics.gateOn = true;
    dynamics.gateThresholdDb = -60.0;
    dynamics.gateOpenGain = 1000.0;  // +60 dB
    dynamics.gateReleaseMs = 100.0;
    dynamics.lowThresholdGain = 0.01;      // -40 dB
    dynamics.lowGain = 3.981071705534972;  // +12 dB
    dynamics.peakReleaseMs = 50.0;
    return settings;
}

DynaraCoefBlock coefficients(const ChainSettings& settings, bool stereo) {
    // Starts from zero, so a word that none of the steps below writes is 0.
    DynaraCoefBlock block{};
    const DynaraBlockSizes sizes = blockSizesFor(settings.lookAhead, stereo);
    writeWords(block.words, kDynaraLevelerFirstWord, ComputeLevelerWords(settings.leveler, settings.sampleRate));
    // The sizes must come from the same look-ahead and channel count as the call the block is for,
    // since the dynamics words are computed from them.
    const DynaraDynamicsResult dynamics =
        ComputeDynamicsWords(settings.dynamics, sizes, settings.sampleRate, true, DynaraSetupRow{});
    writeWords(block.words, kDynaraDynamicsFirstWord, dynamics.words);
    // The algorithm's own two words: dither of one step of a 24-bit word, no dry signal.
    setFloat(block, DynaraCoef::ditherAmplitude, static_cast<float>(std::pow(2.0, -23.0)));
    setFloat(block, DynaraCoef::dryMix, 0.0f);
    return block;
}

DynaraCoefBlock coefficients48k(bool stereo, std::int32_t lookAhead) {
    return coefficients(workedExample48k(lookAhead), stereo);
}

// Puts both tables in one array, t1 at 0 to n - 1 and t2 at n to 2n - 1. The rate is cut to a
// whole number first.
std::vector<float> releaseTables(double sampleRate) {
    constexpr int n = DynaraExternal::releaseTableEntries;
    const DynaraReleaseTables tables = ComputeReleaseTables(static_cast<std::int32_t>(sampleRate), n);
    std::vector<float> words(2 * n);
    for (int i = 0; i < n; ++i) {
        words[static_cast<std::size_t>(i)] = static_cast<float>(tables.t1[i]);
        words[static_cast<std::size_t>(n + i)] = static_cast<float>(tables.t2[i]);
    }
    return words;
}

DynaraStateBlock initialState(std::uint32_t seed, std::int32_t lookAhead, double sampleRate) {
    DynaraStateBlock block{};
    DynaraStateInputs inputs;
    // The cast keeps the 32 bits of the seed, so one from 0x80000000 up arrives as a negative
    // number.
    inputs.ditherSeed = static_cast<std::int32_t>(seed);
    writeWords(
        block.words, 0,
        ComputeInitialStateWords(inputs, blockSizesFor(lookAhead, false), static_cast<std::int32_t>(sampleRate), true));
    return block;
}

// The caller chooses the length; it isn't taken from the ring length for this look-ahead. Each
// word's start value depends on its index and the block sizes.
std::vector<float> initialRing(std::int32_t lookAhead, std::size_t words) {
    const DynaraBlockSizes sizes = blockSizesFor(lookAhead, false);
    std::vector<float> ring(words);
    for (std::size_t i = 0; i < words; ++i) {
        ring[i] = static_cast<float>(DynaraWorkBufferStartValue(static_cast<long>(i), sizes, true));
    }
    return ring;
}

}  // namespace DynaraFixture
