// Fixtures of a process call, computed with the formulas the plug-in's algorithm uses for block
// sizes, coefficients, initial states and release tables.
#include "DynaraKernelFixture.h"

#include "DynaraKernelTargetRows.h"

#include <cmath>
#include <cstring>
#include <dlfcn.h>

namespace DynaraFixture {
namespace {

// Builds the memory a process function expects, namely coefficients, state, ring and release
// tables, and loads the kernel libraries to run on it. The look-ahead length ties the pieces
// together: sizesFor derives the boxcar lengths and the gain shift from it, and the coefficients,
// the initial state and the initial ring all scale by that shift. They must be made with one and
// the same look-ahead, or their fixed-point levels disagree. Values go into the blocks by word
// index, as raw bit patterns.
constexpr double kTimeBase = 0.367879441;

// The one-pole factor of a time constant of tau ms.
double factorForMs(double tauMs, double sampleRate) { return std::pow(kTimeBase, 1.0 / (sampleRate * tauMs * 0.001)); }

}  // namespace

// A look-ahead of 48 gives a log2 of 6 (64 is the first power of two to reach it), boxcars of 20
// and 29, a product of 580, a shift of 10 and a correction of 1024 / 580, about 1.766. The two
// boxcars in a row span 20 + 29 - 1 = 48 samples. The look-ahead must be at least 2: at 1 the
// first boxcar would have length 0 and the product no logarithm.
Sizes sizesFor(std::int32_t lookAhead) {
    Sizes s{};
    s.lookAhead = lookAhead;
    s.lookAheadLog2 = 0;
    while ((1 << s.lookAheadLog2) < lookAhead) ++s.lookAheadLog2;
    s.boxcarLength1 = static_cast<std::int32_t>(std::floor(lookAhead * 0.422 + 0.5));
    s.boxcarLength2 = lookAhead + 1 - s.boxcarLength1;
    const std::int32_t product = s.boxcarLength2 * s.boxcarLength1;
    // The casts through float are part of the result, as they can tip the ceil at a power of two:
    // for a product of 2, ln 2 rounds up in float and the shift becomes 2, not 1.
    const float level = static_cast<float>(std::log(static_cast<double>(static_cast<float>(product))));
    s.gainShift = static_cast<std::int32_t>(std::ceil(static_cast<double>(level) / std::log(2.0)));
    s.gainCorrection = static_cast<double>(1 << s.gainShift) / product;
    return s;
}

// For a look-ahead of 48 this is 145 words in mono and 193 in stereo.
std::int32_t ringLengthFor(std::int32_t lookAhead, bool stereo) { return lookAhead * (stereo ? 4 : 3) + 1; }

void setFloat(DynaraCoefBlock& block, int index, float value) { std::memcpy(&block.words[index], &value, 4); }

void setInt(DynaraCoefBlock& block, int index, std::int32_t value) { std::memcpy(&block.words[index], &value, 4); }

// Splits the scaled gain into a mantissa of at most 1 and a power of two, with mantissa x 2^shift
// equal to the scaled gain. At gain 1 and a look-ahead of 48, x is about 903.9, and ten halvings
// leave 0.883 with a shift of 10. The shift is at least 1, since a gain that is already small is
// halved once too. The gain must be finite, or the loop would not end.
void setOutputGain(DynaraCoefBlock& block, double gain, std::int32_t lookAhead) {
    double x = gain * sizesFor(lookAhead).gainCorrection * 512.0;
    std::int32_t shift = 0;
    if (x > 1.0) {
        while (x > 1.0) {
            x *= 0.5;
            ++shift;
        }
    } else {
        x *= 0.5;
        shift = 1;
    }
    setFloat(block, DynaraCoef::outputGainMantissa, static_cast<float>(x));
    setInt(block, DynaraCoef::outputGainShift, shift);
}

DynaraCoefBlock coefficients48k(bool stereo, std::int32_t lookAhead) {
    DynaraCoefBlock block{};
    const Sizes s = sizesFor(lookAhead);
    setFloat(block, DynaraCoef::envAttack, static_cast<float>(0.9997082591844758));
    setFloat(block, DynaraCoef::envRelease, static_cast<float>(0.9999660036240011));
    setFloat(block, DynaraCoef::levelerThreshold, 1.0f);
    setFloat(block, DynaraCoef::levelerGainRelease, 0.0f);
    setFloat(block, DynaraCoef::levelerGainAttack, static_cast<float>(0.9997916883664515));
    setInt(block, DynaraCoef::ringLength, ringLengthFor(lookAhead, stereo));
    setFloat(block, DynaraCoef::kneeA, 1.0f);
    setFloat(block, DynaraCoef::gateRelease, static_cast<float>(0.9998397564300415));
    setFloat(block, DynaraCoef::gateScale, -0.5f);
    setFloat(block, DynaraCoef::termAWeight, 0.001953125f);
    setFloat(block, DynaraCoef::kneeB, static_cast<float>(0.03162277660168379));
    setFloat(block, DynaraCoef::termBWeight, 0.0f);
    setInt(block, DynaraCoef::lookAheadLog2, s.lookAheadLog2);
    setFloat(block, DynaraCoef::minSmoothDown, static_cast<float>(0.9995834201266397));
    setFloat(block, DynaraCoef::minSmoothUp, static_cast<float>(0.9999734533004645));
    setInt(block, DynaraCoef::boxcarLength1, s.boxcarLength1);
    // The second length is stored as its distance from the first: 29 - 20 = 9 for a look-ahead of
    // 48.
    setInt(block, DynaraCoef::boxcarStep2, s.boxcarLength2 - s.boxcarLength1);
    setInt(block, DynaraCoef::releaseIndexScale, 255 * 512);
    setInt(block, DynaraCoef::dspBoxcarLength1, s.boxcarLength1);
    setFloat(block, DynaraCoef::gainQuantScale, static_cast<float>(1.0 / static_cast<double>(1 << s.gainShift)));
    setInt(block, DynaraCoef::lookAhead, lookAhead);
    setOutputGain(block, 1.0, lookAhead);
    setFloat(block, DynaraCoef::ditherAmplitude, static_cast<float>(std::pow(2.0, -23.0)));
    setFloat(block, DynaraCoef::dryMix, 0.0f);
    return block;
}

std::vector<float> releaseTables(double sampleRate) {
    constexpr int n = DynaraExternal::releaseTableEntries;
    // Turns the time of a fall to one tenth into a time constant, as exp(-t / tau) is 0.1 at t =
    // tau x ln 10. A fall of 150 ms thus has a time constant of about 65 ms.
    const double lambda = 1.0 / std::log(10.0);
    double t1[n];
    double t2[n];
    const double m = -std::log(0.1) / sampleRate;
    for (int i = 0; i < n; ++i) {
        const double p = std::pow(1.0 - static_cast<double>(i) / n, 4.0);
        // The time constant falls from 1 s at entry 0 along a fourth power, and the floor m keeps
        // the last entries from dropping towards zero. At the floor the factor is about 0.648 at
        // any sample rate.
        const double tau = m > p ? m : p;
        t2[i] = std::pow(kTimeBase, 1.0 / (tau * 1000.0 * sampleRate * 0.001));
    }
    const int top = n - 1;
    const int k3 = static_cast<int>(std::floor(std::sqrt(0.5) * top + 0.5));
    const int k2 = static_cast<int>(std::floor(0.5 * top + 0.5));
    const int k1 = static_cast<int>(std::floor(0.25 * top + 0.5));
    const double r2 = factorForMs(30.0 * lambda, sampleRate) / t2[k2];
    const double r1 = factorForMs(150.0 * lambda, sampleRate) / t2[k1];
    const double r3 = factorForMs(0.5 * lambda, sampleRate) / t2[k3];
    int i = top;
    // The first table is filled from the top down by four loops that share i, so their order
    // matters. Each sloping piece is geometric, with a constant ratio between neighbours: the
    // table is 1 below k1, reaches r1 at k2 - 1, r2 at k3 - 1 and r3 at the top. The knots must be
    // distinct, or a piece would divide by zero.
    for (; i >= k3; --i) t1[i] = r2 * std::pow(r3 / r2, static_cast<double>(i - k3 + 1) / (n - k3));
    for (; i >= k2; --i) t1[i] = r1 * std::pow(r2 / r1, static_cast<double>(i - k2 + 1) / (k3 - k2));
    for (; i >= k1; --i) t1[i] = std::pow(r1, static_cast<double>(i - k1 + 1) / (k2 - k1));
    for (; i >= 0; --i) t1[i] = 1.0;
    std::vector<float> tables(2 * n);
    for (int j = 0; j < n; ++j) {
        tables[j] = static_cast<float>(t1[j]);
        tables[n + j] = static_cast<float>(t2[j]);
    }
    return tables;
}

DynaraStateBlock initialState(std::uint32_t seed, std::int32_t lookAhead, double sampleRate) {
    DynaraStateBlock block{};
    const Sizes s = sizesFor(lookAhead);
    const auto put = [&block](int index, float value) { std::memcpy(&block.words[index], &value, 4); };
    block.words[DynaraState::ditherSeed] = seed;
    put(DynaraState::levelerGain, 1.0f);
    put(DynaraState::smoothedMin, 1.0f);
    put(DynaraState::releaseFactor, static_cast<float>(std::pow(kTimeBase, 1.0 / (sampleRate * 0.001))));
    put(DynaraState::heldGain, 1.0f);
    // This is the product of the boxcar lengths times the unity level that initialRing writes, so
    // the boxcars start as if they had long been running at unity gain. For a look-ahead of 48 it
    // is 580 x 2097152 = 1216348160.
    const double integrator =
        static_cast<double>(s.boxcarLength2 * s.boxcarLength1) / static_cast<double>(1 << s.gainShift) * 2147483648.0;
    // Each of these doubles fills two words, the indexed one and the next.
    std::memcpy(&block.words[DynaraState::boxcarOut2], &integrator, 8);
    std::memcpy(&block.words[DynaraState::boxcarOut1], &integrator, 8);
    put(DynaraState::minGain, 1.0f);
    return block;
}

// With 145 words and a look-ahead of 48, words 0 to 47 are 1, words 48 to 96 hold the fixed-point
// unity and the last 48 stay silent. A stereo ring leaves twice as many silent words.
std::vector<float> initialRing(std::int32_t lookAhead, std::size_t words) {
    const Sizes s = sizesFor(lookAhead);
    std::vector<float> ring(words, 0.0f);
    const float unity = static_cast<float>(2147483648.0 / static_cast<double>(1 << s.gainShift));
    for (std::size_t i = 0; i < words; ++i) {
        const auto at = static_cast<std::int32_t>(i);
        if (at < lookAhead) {
            ring[i] = 1.0f;
        } else if (at <= 2 * lookAhead) {
            ring[i] = unity;
        }
    }
    return ring;
}

std::string kernelDirectory() { return DYNARA_KERNEL_DIR; }

KernelLibrary::KernelLibrary(const std::string& name) : name_(name) {
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a process call.
    // RTLD_LOCAL lets several kernels that export the same names be open together.
    handle_ = dlopen(path().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // dlerror clears its message when read, so it is called once and kept; a null result must
        // not reach the string.
        const char* why = dlerror();
        error_ = why != nullptr ? why : "dlopen failed";
        return;
    }
    mono_ = reinterpret_cast<DynaraProcessFunction>(dlsym(handle_, "OndynMproc"));
    stereo_ = reinterpret_cast<DynaraProcessFunction>(dlsym(handle_, "OndynSproc"));
    if (mono_ == nullptr || stereo_ == nullptr) error_ = name + " lacks a process function";
}

KernelLibrary::~KernelLibrary() {
    // The process functions live in the library's code, so no pointer to them may be used after
    // this object is gone.
    if (handle_ != nullptr) dlclose(handle_);
}

std::string KernelLibrary::path() const { return kernelDirectory() + "/" + name_ + ".so"; }

// The build's target table; a target with a Windows DLL is a stand-alone library.
const std::vector<Target>& targets() {
    // Built on the first call and kept until the program ends, so callers may hold on to
    // references into it.
    static const std::vector<Target> all = [] {
        std::vector<Target> rows;
        for (const DynaraKernelTargetRow& row : dynaraKernelTargetRows) {
            rows.push_back(
                {row.name, {row.inputGuard, row.flushToZero, row.denormalsAreZero}, row.windowsResource[0] != '\0'});
        }
        return rows;
    }();
    return all;
}

}  // namespace DynaraFixture
