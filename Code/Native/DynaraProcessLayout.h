// The contract between the algorithm, which fills the data areas, and the process functions,
// which run audio through them: the call, the channel and external-buffer records, and the word
// layout of the coefficient and state blocks.
//
// Every block is an array of 32-bit words. A "float" word holds an IEEE single, an "int" word a
// two's-complement integer, and a "double" takes two consecutive words (low half first).
#pragma once

#include <cstdint>
#include <cstring>

// One input or output channel of a process call (20 bytes).
struct ProcessChannelDesc {
    float* samples;           // first sample of the channel in this call
    std::int32_t stride;      // distance between consecutive samples, in samples
    std::uint32_t runner[3];  // the runner's own words; never read by the process code
};
static_assert(sizeof(ProcessChannelDesc) == 20, "channel records are five 32-bit words");

// One external buffer of a process call (16 bytes).
struct ExternalBufferRef {
    void* data;               // first word of the buffer
    std::uint32_t runner[3];  // the runner's own words; never read by the process code
};
static_assert(sizeof(ExternalBufferRef) == 16, "external-buffer records are four 32-bit words");

// External buffers, in the order of the records handed to the process functions.
namespace DynaraExternal {
enum : int {
    workBuffer = 0,     // cyclic work buffer: minimum pyramid, gain delay line, audio delay lines
    releaseTables = 1,  // two release tables of 256 floats, back to back
};
inline constexpr int releaseTableEntries = 256;
}  // namespace DynaraExternal

// Coefficient block: 25 words, read once at the start of every call.
namespace DynaraCoef {
enum : int {
    envAttack = 0,            // float: envelope one-pole factor while the level rises
    envRelease = 1,           // float: envelope one-pole factor otherwise
    levelerThreshold = 2,     // float: k of g1 = k / (env * (1 - k) + k); 1 off, 0 mutes
    levelerGainRelease = 3,   // float: leveler gain smoothing while the target lies above it
    levelerGainAttack = 4,    // float: leveler gain smoothing otherwise
    ringLength = 5,           // int: N, work-buffer words in use (signal processor: N - 1)
    kneeA = 6,                // float: knee of gain term A
    gateRelease = 7,          // float: decay of the gate's peak hold (signal processor: 1 - tau)
    gateScale = 8,            // float: gate = min(1, hold * gateScale * 65536); negative: off
    termAWeight = 9,          // float: weight of gain term A
    kneeB = 10,               // float: knee of gain term B
    termBWeight = 11,         // float: weight of gain term B
    lookAheadLog2 = 12,       // int: log2 of lookAhead (signal processor only)
    minSmoothDown = 13,       // float: smoothing of the windowed minimum while it falls
    minSmoothUp = 14,         // float: smoothing of the windowed minimum otherwise
    boxcarLength1 = 15,       // int: d1, length of the first boxcar
    boxcarStep2 = 16,         // int: d2, step from the first to the second filter tap
    releaseIndexScale = 17,   // int: S, scale of the release-table indices
    dspBoxcarLength1 = 18,    // int: d1 again (signal processor only)
    gainQuantScale = 19,      // float: 2^-e, scale of the quantised gain
    lookAhead = 20,           // int: t, look-ahead and audio delay in samples, a power of two
    outputGainMantissa = 21,  // float: m of the output gain (1 << (n & 31)) * m
    outputGainShift = 22,     // int: n of the output gain
    ditherAmplitude = 23,     // float: scale of the dither
    dryMix = 24,              // float: share of the delayed dry input (1 in the bypass set)
    count = 25,
};
}  // namespace DynaraCoef

// State block: 22 words for the mono function, 23 for the stereo function.
namespace DynaraState {
enum : int {
    ditherSeed = 0,      // int: dither generator state
    ditherValue0 = 1,    // float: last dither value of channel 0
    ditherValue1 = 2,    // float: last dither value of channel 1
    envelope = 3,        // float: envelope follower
    levelerGain = 5,     // float: smoothed leveler gain (meter channel 5)
    ringPos = 7,         // int: position in the work buffer where the next sample starts
    gateHold = 8,        // float: peak-held level driving the gate (meter channel 8)
    smoothedMin = 10,    // float: smoothed windowed minimum of the gain
    releaseFactor = 12,  // float: release factor chosen at the previous sample
    heldGain = 13,       // float: release-limited gain
    dspAuxAddress = 15,  // int: release-table address (signal processor only)
    boxcarOut2 = 16,     // double (words 16-17): gain filter output two samples back
    boxcarOut1 = 18,     // double (words 18-19): gain filter output one sample back
    minGain = 20,        // float: lowest filtered gain since the last meter reading (meter 20)
    peak0 = 21,          // float: highest abs(output) of channel 0 (meter 21)
    peak1 = 22,          // float: highest abs(output) of channel 1, stereo only (meter 22)
    monoCount = 22,
    stereoCount = 23,
};
}  // namespace DynaraState

struct DynaraCoefBlock {
    std::uint32_t words[DynaraCoef::count];
};
static_assert(sizeof(DynaraCoefBlock) == 100, "the coefficient block is 25 words");

// Sized for the stereo function; the mono function never touches the last word.
struct DynaraStateBlock {
    std::uint32_t words[DynaraState::stereoCount];
};
static_assert(sizeof(DynaraStateBlock) == 92, "the stereo state block is 23 words");

// Word access without aliasing assumptions: blocks arrive as raw 32-bit words.
namespace DynaraWords {
inline float loadFloat(const std::uint32_t* words, int index) {
    float value;
    std::memcpy(&value, words + index, sizeof value);
    return value;
}
inline std::int32_t loadInt(const std::uint32_t* words, int index) {
    std::int32_t value;
    std::memcpy(&value, words + index, sizeof value);
    return value;
}
inline double loadDouble(const std::uint32_t* words, int index) {
    double value;
    std::memcpy(&value, words + index, sizeof value);
    return value;
}
inline void storeFloat(std::uint32_t* words, int index, float value) {
    std::memcpy(words + index, &value, sizeof value);
}
inline void storeInt(std::uint32_t* words, int index, std::int32_t value) {
    std::memcpy(words + index, &value, sizeof value);
}
inline void storeDouble(std::uint32_t* words, int index, double value) {
    std::memcpy(words + index, &value, sizeof value);
}
}  // namespace DynaraWords

// The process functions, exported under their plain names with the C calling convention.
extern "C" {
void OndynMproc(const ProcessChannelDesc* inputs, std::int32_t channelCount, std::int32_t sampleCount,
                const ProcessChannelDesc* outputs, std::uint32_t reserved, std::int32_t* processed,
                const DynaraCoefBlock* coefs, DynaraStateBlock* states, const ExternalBufferRef* externals);
void OndynSproc(const ProcessChannelDesc* inputs, std::int32_t channelCount, std::int32_t sampleCount,
                const ProcessChannelDesc* outputs, std::uint32_t reserved, std::int32_t* processed,
                const DynaraCoefBlock* coefs, DynaraStateBlock* states, const ExternalBufferRef* externals);
}

using DynaraProcessFunction = decltype(&OndynMproc);
