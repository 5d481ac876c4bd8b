// The SSE control register around the process functions: flush-to-zero and denormals-are-zero
// only in the stereo function of the targets that set them, and the caller's register back on
// every return.
#include <gtest/gtest.h>

#include "DynaraFloatMode.h"
#include "KernelBlocks.h"
#include "KernelDll.h"

#include <xmmintrin.h>

#include <cfloat>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t statusFlags = 0x3fu;  // the sticky exception flags, set by arithmetic
constexpr std::uint32_t defaultRegister = 0x1f80u;

// One instance of the chain, with its delayed samples already in the audio delay lines.
struct Instance {
    bool stereo;
    DynaraCoefBlock coefs;
    DynaraStateBlock state = KernelBlocks::initialState(1u);
    std::vector<float> ring;
    std::vector<float> tables = KernelBlocks::releaseTables();
    std::vector<float> input;
    std::vector<float> output;

    Instance(bool isStereo, void (*tune)(DynaraCoefBlock&), float delayed, float incoming)
        : stereo(isStereo), coefs(KernelBlocks::coefficients(isStereo)), ring(KernelBlocks::initialRing(isStereo)) {
        if (tune != nullptr) tune(coefs);
        for (std::size_t i = 2 * KernelBlocks::lookAhead + 1; i < ring.size(); ++i) ring[i] = delayed;
        input.assign(2 * 64, incoming);
        output.assign(2 * 64, 1.0f);
    }

    // Calls the function on `samples` frames (two channels side by side) with the register set to
    // `mxcsr`, and returns the register as the call left it.
    std::uint32_t call(DynaraProcessFunction function, std::int32_t channelCount, std::int32_t samples,
                       std::uint32_t mxcsr) {
        ProcessChannelDesc in[2] = {{input.data(), 1, {}}, {input.data() + 64, 1, {}}};
        ProcessChannelDesc out[2] = {{output.data(), 1, {}}, {output.data() + 64, 1, {}}};
        ExternalBufferRef externals[2] = {{ring.data(), {}}, {tables.data(), {}}};
        std::int32_t processed = 0;
        const std::uint32_t saved = _mm_getcsr();
        _mm_setcsr(mxcsr);
        function(in, channelCount, samples, out, 0, &processed, &coefs, &state, externals);
        const std::uint32_t after = _mm_getcsr();
        _mm_setcsr(saved);
        return after;
    }
};

bool isDenormal(float value) { return value != 0.0f && value > -FLT_MIN && value < FLT_MIN; }

class KernelFloatMode : public testing::TestWithParam<WindowsKernelTarget> {
protected:
    void SetUp() override { ASSERT_TRUE(dll.loaded()) << dll.path() << ": LoadLibrary failed"; }
    KernelDll dll{GetParam().name};
};

TEST_P(KernelFloatMode, CallerRegisterComesBackOnEveryReturn) {
    const WindowsKernelTarget& target = GetParam();
    struct Row {
        bool stereo;
        std::int32_t channelCount;
        std::int32_t samples;
    };
    // Early returns (no samples, or a channel count the mono function refuses) and full calls.
    const Row rows[] = {{true, 2, 0},  {true, 2, -1},  {true, 1, 37}, {true, 2, 64},
                        {false, 1, 0}, {false, 3, 10}, {false, 1, 64}};
    // The default register, one that already flushes (with denormals-are-zero where the processor
    // has it: setting the bit elsewhere faults), and one rounding toward zero.
    const std::uint32_t callerFlushes =
        defaultRegister | DynaraFloatMode::flushToZeroBit |
        (DynaraFloatMode::probeDenormalsAreZero() ? DynaraFloatMode::denormalsAreZeroBit : 0u);
    const std::uint32_t starts[] = {defaultRegister, callerFlushes, defaultRegister | 0x6000u};
    for (const Row& row : rows) {
        for (std::uint32_t start : starts) {
            SCOPED_TRACE(testing::Message()
                         << (row.stereo ? "OndynSproc" : "OndynMproc") << ", " << row.channelCount << " channels, "
                         << row.samples << " samples, register 0x" << std::hex << start);
            Instance instance(row.stereo, nullptr, 0.0f, 0.25f);
            const std::uint32_t after =
                instance.call(row.stereo ? dll.stereo() : dll.mono(), row.channelCount, row.samples, start);
            EXPECT_EQ(after & ~statusFlags, start) << std::hex << "register left as 0x" << after;
            // A target that switches the register writes back exactly what it read on entry.
            if (row.stereo && target.flushToZero) {
                EXPECT_EQ(after, start) << std::hex << "register left as 0x" << after;
            }
        }
    }
}

TEST_P(KernelFloatMode, FlushesToZeroOnlyInTheStereoFunctionOfTargetsThatSetIt) {
    const WindowsKernelTarget& target = GetParam();
    // 1e-30 times a gain of about 1e-10 is a denormal product; flushed, the output is exactly 0.
    Instance stereo(true, KernelBlocks::tinyOutputGain, 1e-30f, 1e-30f);
    stereo.call(dll.stereo(), 2, 1, defaultRegister);
    for (float out : {stereo.output[0], stereo.output[64]}) {
        if (target.flushToZero) {
            EXPECT_EQ(out, 0.0f);
        } else {
            EXPECT_TRUE(isDenormal(out)) << out;
        }
    }
    Instance mono(false, KernelBlocks::tinyOutputGain, 1e-30f, 1e-30f);
    mono.call(dll.mono(), 1, 1, defaultRegister);
    EXPECT_TRUE(isDenormal(mono.output[0])) << "the mono function never flushes: " << mono.output[0];
}

TEST_P(KernelFloatMode, TreatsDenormalsAsZeroOnlyWhereTheTargetAndProcessorDo) {
    const WindowsKernelTarget& target = GetParam();
    const bool expectZero = target.denormalsAreZero && DynaraFloatMode::probeDenormalsAreZero();
    // A denormal delayed sample times a gain of 2^90 is a normal number unless the sample counts as 0.
    Instance stereo(true, KernelBlocks::hugeOutputGain, KernelBlocks::denormalSample, 0.0f);
    stereo.call(dll.stereo(), 2, 1, defaultRegister);
    for (float out : {stereo.output[0], stereo.output[64]}) {
        if (expectZero) {
            EXPECT_EQ(out, 0.0f);
        } else {
            EXPECT_GT(out, FLT_MIN);
        }
    }
    Instance mono(false, KernelBlocks::hugeOutputGain, KernelBlocks::denormalSample, 0.0f);
    mono.call(dll.mono(), 1, 1, defaultRegister);
    EXPECT_GT(mono.output[0], FLT_MIN) << "the mono function never sets denormals-are-zero";
}

INSTANTIATE_TEST_SUITE_P(WindowsKernels, KernelFloatMode, testing::ValuesIn(windowsKernelTargets), targetName);

}  // namespace
