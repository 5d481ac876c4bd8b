// What a process call needs, built the way the plug-in's algorithm builds it: the coefficient
// block (the worked values at 48000 Hz, or sized for another look-ahead), the initial state block,
// the work buffer and the release tables; and the kernel libraries, loaded by path.
#pragma once

#include "DynaraPlainChain.h"
#include "DynaraProcessLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DynaraFixture {

// The block sizes that follow from a look-ahead of t samples.
struct Sizes {
    std::int32_t lookAhead;  // t
    std::int32_t lookAheadLog2;
    std::int32_t boxcarLength1;  // d1 = floor(0.422 t + 0.5)
    std::int32_t boxcarLength2;  // m = t + 1 - d1
    std::int32_t gainShift;      // e, the smallest with 2^e >= m d1 (as the algorithm rounds it)
    double gainCorrection;       // 2^e / (m d1)
};
Sizes sizesFor(std::int32_t lookAhead);

std::int32_t ringLengthFor(std::int32_t lookAhead, bool stereo);

// Coefficients of the worked example at 48000 Hz (leveler off, gate off, 0 dB output gain) for
// the mono or the stereo layout, with the sizes of another look-ahead when t is not 64.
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

// One loaded kernel library.
class KernelLibrary {
public:
    explicit KernelLibrary(const std::string& name);
    ~KernelLibrary();
    KernelLibrary(const KernelLibrary&) = delete;
    KernelLibrary& operator=(const KernelLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr && mono_ != nullptr && stereo_ != nullptr; }
    const std::string& error() const { return error_; }
    DynaraProcessFunction mono() const { return mono_; }
    DynaraProcessFunction stereo() const { return stereo_; }
    std::string path() const;

private:
    std::string name_;
    void* handle_ = nullptr;
    DynaraProcessFunction mono_ = nullptr;
    DynaraProcessFunction stereo_ = nullptr;
    std::string error_;
};

// The kernel targets and their settings.
struct Target {
    const char* name;
    DynaraPlain::TargetSettings settings;
    bool standalone;  // shipped as its own library (and exporting the string revision)
};
const std::vector<Target>& targets();

std::string kernelDirectory();

}  // namespace DynaraFixture
