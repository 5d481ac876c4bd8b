// Every kernel target against the plain reading of the chain, bit for bit: output samples, the
// whole state block and the whole work buffer after every call of a run of awkward block lengths,
// with guard words around the blocks, on audio-like and hostile inputs, for several coefficient
// sets and look-aheads, on separate, in-place and interleaved buffers.
#include "KernelHarness.h"
#include "KernelSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <string>

namespace {

using KernelHarness::Instance;
using KernelHarness::Path;
using KernelSignals::Kind;

// Each value names a set of changes that applyCoefs makes to the block a new Instance starts with.
// The value worked changes nothing.
enum class Coefs {
    worked,         // 48000 Hz worked example: leveler off, gate off, 0 dB
    levelerOn,      // leveler at -25 dB
    gateOn,         // gate at -40 dB
    compressing,    // high threshold -20 dB, low-level gain +12 dB, output gain -6 dB
    loudOutput,     // output gain +48 dB
    mutedLeveler,   // levelerThreshold 0
    bypass,         // dryMix 1
    narrowRelease,  // releaseIndexScale 255, output gain -48 dB
};

// In place means that the kernel gets the same addresses for input and output. Interleaved means
// that both channels share one array with a stride of 2.
enum class Buffers { separate, inPlace, interleaved, interleavedInPlace };

// One row of the test matrix. The name becomes the last part of a test name, so it must be unique
// and made of letters, digits and underscores.
struct Scenario {
    const char* name;
    Kind input;
    Coefs coefs;
    std::int32_t lookAhead;
    Buffers buffers;
};

const Scenario scenarios[] = {
    {"Program", Kind::program, Coefs::worked, 64, Buffers::separate},
    {"Silence", Kind::silence, Coefs::worked, 64, Buffers::separate},
    {"FullScale", Kind::fullScale, Coefs::worked, 64, Buffers::separate},
    {"NearGuard", Kind::nearGuard, Coefs::worked, 64, Buffers::separate},
    {"Denormals", Kind::denormals, Coefs::worked, 64, Buffers::separate},
    {"NonFinite", Kind::nonFinite, Coefs::worked, 64, Buffers::separate},
    {"Huge", Kind::huge, Coefs::worked, 64, Buffers::separate},
    {"LevelerOn", Kind::program, Coefs::levelerOn, 64, Buffers::separate},
    {"GateOn", Kind::program, Coefs::gateOn, 64, Buffers::separate},
    {"GateOnDenormals", Kind::denormals, Coefs::gateOn, 64, Buffers::separate},
    {"Compressing", Kind::program, Coefs::compressing, 64, Buffers::separate},
    {"CompressingHuge", Kind::huge, Coefs::compressing, 64, Buffers::separate},
    {"LoudOutput", Kind::fullScale, Coefs::loudOutput, 64, Buffers::separate},
    {"MutedLevelerSilence", Kind::silence, Coefs::mutedLeveler, 64, Buffers::separate},
    {"MutedLevelerNearGuard", Kind::nearGuard, Coefs::mutedLeveler, 64, Buffers::separate},
    {"MutedLevelerProgram", Kind::program, Coefs::mutedLeveler, 64, Buffers::separate},
    {"BypassNonFinite", Kind::nonFinite, Coefs::bypass, 64, Buffers::separate},
    {"NarrowRelease", Kind::program, Coefs::narrowRelease, 64, Buffers::separate},
    {"LookAhead2", Kind::program, Coefs::worked, 2, Buffers::separate},
    {"LookAhead8", Kind::program, Coefs::gateOn, 8, Buffers::separate},
    {"LookAhead128", Kind::program, Coefs::levelerOn, 128, Buffers::separate},
    {"LookAhead256", Kind::program, Coefs::compressing, 256, Buffers::separate},
    {"LookAhead256NonFinite", Kind::nonFinite, Coefs::worked, 256, Buffers::separate},
    {"LookAhead512", Kind::program, Coefs::compressing, 512, Buffers::separate},
    {"InPlace", Kind::program, Coefs::compressing, 64, Buffers::inPlace},
    {"Interleaved", Kind::program, Coefs::compressing, 64, Buffers::interleaved},
    {"InterleavedInPlace", Kind::nonFinite, Coefs::levelerOn, 64, Buffers::interleavedInPlace},
};

// Only the output gain needs the look-ahead, so the other settings ignore that argument.
void applyCoefs(DynaraCoefBlock& block, Coefs coefs, std::int32_t lookAhead) {
    using DynaraFixture::setFloat;
    using DynaraFixture::setInt;
    switch (coefs) {
        case Coefs::worked:
            break;
        case Coefs::levelerOn:
            // The threshold is 10^(-25/20), about 0.0562.
            setFloat(block, DynaraCoef::levelerThreshold, static_cast<float>(0.05623413251903491));
            setFloat(block, DynaraCoef::levelerGainRelease, static_cast<float>(0.9999903603401213));
            break;
        case Coefs::gateOn:
            // This is exactly 100 / 65536, so the float holds it without rounding.
            setFloat(block, DynaraCoef::gateScale, 0.00152587890625f);
            break;
        case Coefs::compressing: {
            // The threshold comes to 0.1 and the low-level gain to about 3.981.
            const double threshold = std::pow(10.0, -20.0 / 20.0);
            const double lowGain = std::pow(10.0, 12.0 / 20.0);
            const double lowThreshold = 0.03162277660168379;
            setFloat(block, DynaraCoef::kneeA, static_cast<float>(threshold));
            // The threshold cancels out, which leaves 0.001953125, or 1/512, apart from rounding.
            setFloat(block, DynaraCoef::termAWeight, static_cast<float>(1.0 / threshold * 0.001953125 * threshold));
            // With the numbers above this is 2.981 * 0.001953125 * 0.03162, about 0.000184.
            setFloat(block, DynaraCoef::termBWeight, static_cast<float>((lowGain - 1.0) * 0.001953125 * lowThreshold));
            setFloat(block, DynaraCoef::gateScale, 0.00152587890625f);
            DynaraFixture::setOutputGain(block, std::pow(10.0, -6.0 / 20.0), lookAhead);
            break;
        }
        case Coefs::loudOutput:
            // The gain is 10^2.4, about 251, applied to a full-scale input in the LoudOutput
            // scenario.
            DynaraFixture::setOutputGain(block, std::pow(10.0, 48.0 / 20.0), lookAhead);
            break;
        case Coefs::mutedLeveler:
            setFloat(block, DynaraCoef::levelerThreshold, 0.0f);
            break;
        case Coefs::bypass:
            setFloat(block, DynaraCoef::dryMix, 1.0f);
            break;
        case Coefs::narrowRelease:
            setInt(block, DynaraCoef::releaseIndexScale, 255);
            DynaraFixture::setOutputGain(block, std::pow(10.0, -48.0 / 20.0), lookAhead);
            break;
    }
}

// Block lengths of a run: empty and negative calls, single samples, odd lengths, lengths around
// the look-ahead and the ring, long blocks.
std::vector<std::int32_t> blockLengths(std::int32_t t) {
    // For a look-ahead of 64 the positive lengths add up to 6223 samples. The order matters as
    // well as the lengths, because each call continues from the state and ring position that the
    // calls before it left.
    return {0, 1, 2, 3, t - 1, t, t + 1, 2 * t + 1, 1, 5, -3, 4 * t + 3, 1000, 7, 3 * t + 1, 4096, 1, 1, 333};
}

// Marks output that nobody wrote. The value is a whole number that a float holds exactly, so it
// can be compared bit for bit.
constexpr float sentinel = -12345.0f;

// Holds pointers into the target and scenario tables, so both tables must outlive the registered
// tests.
struct Case {
    const DynaraFixture::Target* target;
    Path path;
    const Scenario* scenario;
};

// GoogleTest requires a unique name for each parameter, and target, path and scenario together
// provide one, for example a target's name followed by _Mono_Program.
std::string caseName(const testing::TestParamInfo<Case>& info) {
    const char* path = info.param.path == Path::mono               ? "Mono"
                       : info.param.path == Path::stereoOneChannel ? "StereoOneChannel"
                                                                   : "StereoTwoChannels";
    return std::string(info.param.target->name) + "_" + path + "_" + info.param.scenario->name;
}

// Crosses every target with 3 paths and 27 scenarios, which makes 81 cases per target. A new row
// in the scenario table is picked up here without further changes.
std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const auto& target : DynaraFixture::targets()) {
        for (Path path : {Path::mono, Path::stereoOneChannel, Path::stereoTwoChannels}) {
            for (const Scenario& scenario : scenarios) cases.push_back({&target, path, &scenario});
        }
    }
    return cases;
}

class KernelMatchesPlainChain : public testing::TestWithParam<Case> {};

// Calls the kernel on the scenario's buffer arrangement and hands back the output samples of
// both channels as separate arrays (sentinels where a channel was not written).
void callArranged(Instance& instance, DynaraProcessFunction function, Path path, Buffers buffers, const float* left,
                  const float* right, std::int32_t count, std::vector<float>& outLeft, std::vector<float>& outRight,
                  std::int32_t* processed) {
    // A negative count sizes the buffers as 0, but the kernel still receives the count as it was
    // given.
    const std::size_t n = static_cast<std::size_t>(count > 0 ? count : 0);
    const bool twoChannels = path == Path::stereoTwoChannels;
    switch (buffers) {
        case Buffers::separate:
            instance.run(function, path, left, right, outLeft.data(), outRight.data(), count, processed);
            return;
        case Buffers::inPlace: {
            // Works on copies because the kernel overwrites its input here, while the caller's
            // arrays belong to the signal of the whole run and are needed afterwards for
            // comparison.
            std::vector<float> l(left, left + n);
            std::vector<float> r(right, right + n);
            instance.run(function, path, l.data(), r.data(), l.data(), r.data(), count, processed);
            // Copies n values only, so the extra last element of outLeft keeps its sentinel.
            std::copy(l.begin(), l.end(), outLeft.begin());
            // A one-channel path leaves the second buffer as it was.
            for (std::size_t i = 0; i < n; ++i) {
                if (twoChannels) {
                    outRight[i] = r[i];
                } else {
                    // A failed ASSERT leaves this helper only. The calling test goes on to its own
                    // comparisons, so one fault may be reported more than once.
                    ASSERT_EQ(KernelHarness::bitsOf(r[i]), KernelHarness::bitsOf(right[i]));
                }
            }
            return;
        }
        case Buffers::interleaved:
        case Buffers::interleavedInPlace: {
            std::vector<float> in(2 * n);
            for (std::size_t i = 0; i < n; ++i) {
                in[2 * i] = left[i];
                in[2 * i + 1] = right[i];
            }
            std::vector<float> separateOut(2 * n, sentinel);
            // In the in-place arrangement, out is the input array itself, so the kernel reads and
            // writes the same interleaved samples.
            std::vector<float>& out = buffers == Buffers::interleaved ? separateOut : in;
            // The second channel starts one float after the first and both step by 2, so left
            // samples sit at even indices and right samples at odd ones.
            const ProcessChannelDesc inputs[2] = {{in.data(), 2, {}}, {in.data() + 1, 2, {}}};
            const ProcessChannelDesc outputs[2] = {{out.data(), 2, {}}, {out.data() + 1, 2, {}}};
            // Both descriptors are filled in for every path, and the channel count tells the
            // kernel how many of them to use.
            instance.call(function, inputs, KernelHarness::channelsOf(path), count, outputs, processed);
            for (std::size_t i = 0; i < n; ++i) {
                outLeft[i] = out[2 * i];
                if (twoChannels) {
                    outRight[i] = out[2 * i + 1];
                } else {
                    // On a one-channel path the odd slots must keep what they held before the
                    // call: the sentinel in a separate output array, the right input when working
                    // in place.
                    const float expected = buffers == Buffers::interleaved ? sentinel : right[i];
                    ASSERT_EQ(KernelHarness::bitsOf(out[2 * i + 1]), KernelHarness::bitsOf(expected));
                }
            }
            return;
        }
    }
}

TEST_P(KernelMatchesPlainChain, OutputsStateAndWorkBufferAreIdentical) {
    const Case& c = GetParam();
    const Scenario& scenario = *c.scenario;
    DynaraFixture::KernelLibrary library(c.target->name);
    ASSERT_TRUE(library.loaded()) << library.error();
    const DynaraProcessFunction function = KernelHarness::functionFor(library, c.path);

    // The shipped instance is run through the library's function and the plain one through
    // runPlain, on the same input and in the same order of calls.
    Instance shipped(KernelHarness::stereoLayout(c.path), scenario.lookAhead);
    applyCoefs(shipped.coefs, scenario.coefs, scenario.lookAhead);
    // Copied after the coefficients are set, so both instances start with equal coefficients,
    // state and work buffer. A later change to only one of them would show up as a false mismatch.
    Instance plain = shipped;

    const std::vector<std::int32_t> lengths = blockLengths(scenario.lookAhead);
    std::size_t total = 0;
    for (std::int32_t length : lengths) total += static_cast<std::size_t>(length > 0 ? length : 0);
    const std::size_t t = static_cast<std::size_t>(scenario.lookAhead);
    const std::vector<float> left = KernelSignals::signal(scenario.input, total, 1u, t);
    std::vector<float> right = KernelSignals::signal(scenario.input, total, 2u, t);
    // The right channel goes quiet for a while under a loud left one, and the other way round.
    for (std::size_t i = 0; i < total; ++i) {
        // Silences the second of every four stretches of 1500 samples. In a run of 6223 samples
        // this covers samples 1500 to 2999.
        if ((i / 1500) % 4 == 1) right[i] = 0.0f;
    }

    std::size_t offset = 0;
    int callIndex = 0;
    for (std::int32_t length : lengths) {
        SCOPED_TRACE("call " + std::to_string(callIndex++) + " of " + std::to_string(length) + " samples");
        const std::size_t n = static_cast<std::size_t>(length > 0 ? length : 0);
        // The arrays hold one element more than the block. It starts as the sentinel in both
        // pairs, so a separate output written one sample too far fails the comparison. It also
        // keeps data() valid for empty blocks.
        std::vector<float> expectedLeft(n + 1, sentinel), expectedRight(n + 1, sentinel);
        std::vector<float> actualLeft(n + 1, sentinel), actualRight(n + 1, sentinel);
        // Both counts start from the same arbitrary value, so a call that leaves the count
        // unwritten has to do so on both sides to pass.
        std::int32_t expectedProcessed = 77, actualProcessed = 77;

        plain.runPlain(c.target->settings, c.path, left.data() + offset, right.data() + offset, expectedLeft.data(),
                       expectedRight.data(), length, &expectedProcessed);
        // Read after the plain run, so that a difference can come only from the kernel call.
        const std::uint32_t controlBefore = DynaraPlain::readControlRegister();
        callArranged(shipped, function, c.path, scenario.buffers, left.data() + offset, right.data() + offset, length,
                     actualLeft, actualRight, &actualProcessed);
        // The sticky exception flags (bits 0-5) are no part of the result.
        ASSERT_EQ(DynaraPlain::readControlRegister() & ~0x3fu, controlBefore & ~0x3fu)
            << "control register not restored";

        ASSERT_EQ(actualProcessed, expectedProcessed);
        // Compares bytes because float comparison would reject equal NaNs and accept -0 for +0.
        // The factor 4 is the size of a float.
        ASSERT_EQ(0, std::memcmp(actualLeft.data(), expectedLeft.data(), (n + 1) * 4)) << "channel 0 output";
        ASSERT_EQ(0, std::memcmp(actualRight.data(), expectedRight.data(), (n + 1) * 4)) << "channel 1 output";
        // State and work buffer are checked after each call rather than at the end, so the trace
        // names the first call that diverges, even if its output samples still agree.
        ASSERT_EQ(shipped.stateArea(), plain.stateArea()) << "state block";
        ASSERT_EQ(shipped.ringArea(), plain.ringArea()) << "work buffer";
        ASSERT_TRUE(shipped.guardsIntact());
        // Advances by n and not by length, so that the call with -3 does not move the position
        // back.
        offset += n;
    }
}

INSTANTIATE_TEST_SUITE_P(AllTargets, KernelMatchesPlainChain, testing::ValuesIn(allCases()), caseName);

}  // namespace
