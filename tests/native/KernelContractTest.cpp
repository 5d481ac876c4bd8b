// The call contract of the process functions in every kernel target: what is written when nothing
// is processed, how channel counts are taken, how the ring position moves, the SSE control
// register around the stereo function, and what silence, a muted leveler and non-finite samples do.
#include "KernelHarness.h"
#include "KernelSignals.h"
#include "KernelTargets.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using DynaraFixture::KernelLibrary;
using DynaraFixture::Target;
using KernelHarness::bitsOf;
using KernelHarness::Instance;
using KernelHarness::Path;

using KernelTargets::allPaths;
using KernelTargets::forEachTarget;
// Fills output buffers before a call. It lies far outside the range of audio samples, so an output
// that still holds it was not written.
constexpr float sentinel = -12345.0f;

std::vector<float> program(std::size_t length, std::uint32_t seed) { return KernelSignals::programAudio(length, seed); }

TEST(KernelCallContract, NothingButProcessedChangesWithoutSamplesOrWithAWrongMonoChannelCount) {
    struct Call {
        bool stereoFunction;
        std::int32_t channelCount;
        std::int32_t sampleCount;
    };
    // The mono function gets no samples with a right channel count, then 64 samples with the wrong
    // counts 0, 2 and -1. The stereo function appears only without samples, since it accepts every
    // channel count.
    const Call calls[] = {
        {false, 1, 0},   {false, 1, -1}, {false, 1, INT_MIN}, {false, 0, 64}, {false, 2, 64},
        {false, -1, 64}, {true, 1, 0},   {true, 2, 0},        {true, 2, -5},  {true, 0, INT_MIN},
    };
    forEachTarget([&](const Target&, const KernelLibrary& library) {
        for (const Call& call : calls) {
            SCOPED_TRACE(testing::Message() << (call.stereoFunction ? "OndynSproc" : "OndynMproc") << " channels "
                                            << call.channelCount << " samples " << call.sampleCount);
            Instance instance(call.stereoFunction, 64);
            // A full copy from before the call. Comparing whole areas, guard words included, also
            // shows a write just outside the state or the ring.
            const Instance before = instance;
            const std::vector<float> input = program(64, 3u);
            std::vector<float> outLeft(64, sentinel), outRight(64, sentinel);
            // The descriptor wants a pointer to non-const samples, hence the cast. Both entries
            // are filled in for every case, so a channel count of 2 has two valid descriptors
            // behind it.
            const ProcessChannelDesc inputs[2] = {{const_cast<float*>(input.data()), 1, {}},
                                                  {const_cast<float*>(input.data()), 1, {}}};
            const ProcessChannelDesc outputs[2] = {{outLeft.data(), 1, {}}, {outRight.data(), 1, {}}};
            // Differs from every sample count in the table, so a function that leaves the count
            // unwritten is noticed.
            std::int32_t processed = 12345;
            instance.call(call.stereoFunction ? library.stereo() : library.mono(), inputs, call.channelCount,
                          call.sampleCount, outputs, &processed);
            // The requested count comes back even when nothing was done: -5 stays -5, and a mono
            // call with two channels reports 64. A caller cannot use this value to find out
            // whether audio was processed.
            EXPECT_EQ(processed, call.sampleCount);
            EXPECT_EQ(instance.stateArea(), before.stateArea());
            EXPECT_EQ(instance.ringArea(), before.ringArea());
            EXPECT_EQ(outLeft, std::vector<float>(64, sentinel));
            EXPECT_EQ(outRight, std::vector<float>(64, sentinel));
        }
    });
}

TEST(KernelCallContract, StereoFunctionTakesEveryChannelCountButOneAsTwoChannels) {
    forEachTarget([&](const Target&, const KernelLibrary& library) {
        const std::vector<float> left = program(300, 4u);
        const std::vector<float> right = program(300, 5u);
        Instance reference(true, 64);
        std::vector<float> refLeft(300), refRight(300);
        std::int32_t processed = 0;
        reference.run(library.stereo(), Path::stereoTwoChannels, left.data(), right.data(), refLeft.data(),
                      refRight.data(), 300, &processed);
        // Only two descriptors exist, whatever the count says. With 5, 6 or INT_MAX the function
        // must not read a third one, and 0 and -1 must not lead to an early return while there are
        // samples.
        for (std::int32_t channels : {0, 5, 6, -1, INT_MAX}) {
            SCOPED_TRACE(channels);
            Instance instance(true, 64);
            std::vector<float> outLeft(300), outRight(300);
            const ProcessChannelDesc inputs[2] = {{const_cast<float*>(left.data()), 1, {}},
                                                  {const_cast<float*>(right.data()), 1, {}}};
            const ProcessChannelDesc outputs[2] = {{outLeft.data(), 1, {}}, {outRight.data(), 1, {}}};
            instance.call(library.stereo(), inputs, channels, 300, outputs, &processed);
            EXPECT_EQ(outLeft, refLeft);
            EXPECT_EQ(outRight, refRight);
            // State and ring must match too, or a difference between the counts could stay hidden
            // until a later call.
            EXPECT_EQ(instance.stateArea(), reference.stateArea());
            EXPECT_EQ(instance.ringArea(), reference.ringArea());
        }
    });
}

TEST(KernelCallContract, RingPositionWalksOneWordBackwardsPerSample) {
    forEachTarget([&](const Target&, const KernelLibrary& library) {
        for (Path path : allPaths) {
            for (std::int32_t t : {2, 64, 256}) {
                SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << " t " << t);
                Instance instance(KernelHarness::stereoLayout(path), t);
                // The ring length depends on the look-ahead and on the layout, so the expected
                // position is worked out separately for each combination.
                const std::int32_t n = DynaraFixture::ringLengthFor(t, KernelHarness::stereoLayout(path));
                const std::vector<float> input = program(5000, 6u);
                std::vector<float> out(5000);
                std::int32_t processed = 0;
                std::int64_t walked = 0;
                // The lengths cover a single sample, exactly one look-ahead, a little more than
                // two, and a long block. For t = 64 the total walked is 1, 3, 67, 198 and 4198.
                for (std::int32_t length : {1, 2, t, 2 * t + 3, 4000}) {
                    instance.run(KernelHarness::functionFor(library, path), path, input.data(), input.data(),
                                 out.data(), out.data() + 1, length, &processed);
                    walked += length;
                    if (walked == 1) {
                        // The position starts at 0, so the first step backwards wraps to the last
                        // word of the ring.
                        EXPECT_EQ(instance.stateInt(DynaraState::ringPos), n - 1);
                    }
                    // The outer remainder turns n into 0 when the walk ends on a whole number of
                    // rounds. In a ring of 100 words, for example, 198 samples would give 198 %
                    // 100 = 98 and position 2.
                    EXPECT_EQ(instance.stateInt(DynaraState::ringPos), static_cast<std::int32_t>((n - walked % n) % n));
                }
            }
        }
    });
}

TEST(KernelControlRegister, RestoredAfterEveryCallAndUntouchedByTheMonoFunction) {
    forEachTarget([&](const Target& target, const KernelLibrary& library) {
        // The test's own register value. It is put back right after each reading, before the
        // expectations run, so the test code does not go on in a changed floating-point mode.
        const std::uint32_t saved = DynaraPlain::readControlRegister();
        // The default value, then with flush-to-zero (0x8000), with denormals-are-zero (0x40), and
        // with both. A function that handed back a fixed default would fail for the last three.
        for (std::uint32_t caller : {0x1f80u, 0x1f80u | 0x8000u, 0x1f80u | 0x40u, 0x1f80u | 0x8040u}) {
            // 0 and -1 take the way out without processing, where the register has to be restored
            // just as after a full run.
            for (std::int32_t samples : {0, -1, 1, 100}) {
                for (Path path : allPaths) {
                    Instance instance(KernelHarness::stereoLayout(path), 64);
                    const std::vector<float> input = program(100, 7u);
                    std::vector<float> outLeft(100), outRight(100);
                    std::int32_t processed = 0;
                    DynaraPlain::writeControlRegister(caller);
                    instance.run(KernelHarness::functionFor(library, path), path, input.data(), input.data(),
                                 outLeft.data(), outRight.data(), samples, &processed);
                    const std::uint32_t after = DynaraPlain::readControlRegister();
                    DynaraPlain::writeControlRegister(saved);
                    // Arithmetic may raise the sticky exception flags (bits 0-5) where the register is
                    // left alone; a stereo function that switches modes hands back exactly what it found.
                    const bool switches = KernelHarness::stereoLayout(path) && target.settings.flushToZero;
                    // If an inexact result raises flag 0x20, 0x1f80 becomes 0x1fa0. That passes
                    // where the register is left alone, as the low six bits are masked out, but
                    // not where the function saves and restores it.
                    const std::uint32_t compared = switches ? ~0u : ~0x3fu;
                    EXPECT_EQ(after & compared, caller & compared) << "caller register " << caller << ", " << samples
                                                                   << " samples, path " << static_cast<int>(path);
                }
            }
        }
    });
}

// A denormal delayed sample passes a dry mix of 1 unchanged unless the call flushes it; a denormal
// peak meter survives a zero output unless the call takes denormal operands as zero.
TEST(KernelControlRegister, FlushToZeroAndDenormalsAreZeroOnlyInTheStereoFunctionOfTheTargetsThatSetThem) {
    const bool processorHasDaz = DynaraPlain::processorHasDenormalsAreZero();
    // Below the smallest normal float, about 1.18e-38, so it is stored as a denormal.
    const float denormal = 1e-40f;
    forEachTarget([&](const Target& target, const KernelLibrary& library) {
        for (Path path : allPaths) {
            const bool stereo = KernelHarness::stereoLayout(path);
            const bool flushes = stereo && target.settings.flushToZero;
            const bool zeroesOperands = stereo && target.settings.denormalsAreZero && processorHasDaz;
            SCOPED_TRACE(static_cast<int>(path));

            Instance instance(stereo, 64);
            DynaraFixture::setFloat(instance.coefs, DynaraCoef::dryMix, 1.0f);
            // Puts the denormal where the first sample reads its delayed input at a look-ahead of
            // 64, so one processed sample is enough. The stereo layout gets a second one at word
            // 256.
            instance.ring()[3 * 64] = denormal;
            if (stereo) instance.ring()[4 * 64] = denormal;
            const float input[2] = {0.5f, 0.5f};
            float outLeft[2] = {sentinel, sentinel}, outRight[2] = {sentinel, sentinel};
            std::int32_t processed = 0;
            instance.run(KernelHarness::functionFor(library, path), path, input, input + 1, outLeft, outRight, 1,
                         &processed);
            // Either mode alone is enough for a zero: one flushes the denormal result, the other
            // takes the denormal operand as zero.
            EXPECT_EQ(bitsOf(outLeft[0]), bitsOf(flushes || zeroesOperands ? 0.0f : denormal));

            // A fresh instance with an empty delay line, so the output is 0 and cannot raise the
            // meter by itself. The expected peak depends on denormals-are-zero alone, because
            // flush-to-zero acts on the results of arithmetic and not on a value that is merely
            // compared and kept.
            Instance meter(stereo, 64);
            DynaraFixture::setFloat(meter.coefs, DynaraCoef::dryMix, 1.0f);
            meter.setState(DynaraState::peak0, bitsOf(denormal));
            meter.run(KernelHarness::functionFor(library, path), path, input, input + 1, outLeft, outRight, 1,
                      &processed);
            EXPECT_EQ(bitsOf(outLeft[0]), bitsOf(0.0f));
            EXPECT_EQ(bitsOf(meter.stateFloat(DynaraState::peak0)), bitsOf(zeroesOperands ? 0.0f : denormal));
        }
    });
}

// Looks at every word of both areas as a float, including state words that hold integers such as
// the seed. Guard words are left out because they are not samples or state.
bool anyNaN(const Instance& instance) {
    for (std::uint32_t word : instance.stateArea()) {
        if (word != KernelHarness::guardWord && std::isnan(KernelHarness::floatOf(word))) return true;
    }
    for (std::uint32_t word : instance.ringArea()) {
        if (word != KernelHarness::guardWord && std::isnan(KernelHarness::floatOf(word))) return true;
    }
    return false;
}

// Counts by bit pattern, so 0 and -0 are different values here. It goes through the whole ring
// area and not just one delay line.
std::size_t wordsEqualTo(const Instance& instance, float value) {
    std::size_t count = 0;
    for (std::uint32_t word : instance.ringArea()) count += word == bitsOf(value) ? 1u : 0u;
    return count;
}

TEST(KernelSilence, MulticoreKeepsExactZerosInTheDelayLinesWhereTheOthersStoreTheGuard) {
    forEachTarget([&](const Target& target, const KernelLibrary& library) {
        for (Path path : allPaths) {
            Instance instance(KernelHarness::stereoLayout(path), 64);
            const std::vector<float> silence(1000, 0.0f);
            std::vector<float> outLeft(1000), outRight(1000);
            std::int32_t processed = 0;
            instance.run(KernelHarness::functionFor(library, path), path, silence.data(), silence.data(),
                         outLeft.data(), outRight.data(), 1000, &processed);
            if (target.settings.inputGuard) {
                // After 1000 silent samples a delay line of 64 words has been overwritten many
                // times, so at least 64 words must hold the guard. It is a lower bound because
                // other parts of the ring may hold the same value.
                EXPECT_GE(wordsEqualTo(instance, 1e-30f), 64u);
            } else {
                EXPECT_EQ(wordsEqualTo(instance, 1e-30f), 0u);
                EXPECT_EQ(instance.stateFloat(DynaraState::envelope), 0.0f);
                EXPECT_EQ(instance.stateFloat(DynaraState::gateHold), 0.0f);
            }
            EXPECT_FALSE(anyNaN(instance));
        }
    });
}

// An envelope of exactly 0 under a muted leveler: digital silence in the target without the guard,
// an input of -1e-30 (which the guard turns into 0) in the others.
TEST(KernelMutedLeveler, GivesTheGainZeroAndNoNaNOnAnEnvelopeOfZero) {
    forEachTarget([&](const Target& target, const KernelLibrary& library) {
        for (Path path : allPaths) {
            SCOPED_TRACE(static_cast<int>(path));
            Instance instance(KernelHarness::stereoLayout(path), 64);
            DynaraFixture::setFloat(instance.coefs, DynaraCoef::levelerThreshold, 0.0f);
            // -1e-30 plus the guard of 1e-30 is exactly 0, so both kinds of target reach the same
            // envelope of 0.
            const std::vector<float> input(500, target.settings.inputGuard ? -1e-30f : 0.0f);
            std::vector<float> outLeft(500), outRight(500);
            std::int32_t processed = 0;
            float previousGain = instance.stateFloat(DynaraState::levelerGain);
            // The input is constant, so each call can reuse the first 100 samples of the buffers.
            // The gain must have fallen after every one of the five calls, starting from its
            // initial value.
            for (int call = 0; call < 5; ++call) {
                instance.run(KernelHarness::functionFor(library, path), path, input.data(), input.data(),
                             outLeft.data(), outRight.data(), 100, &processed);
                ASSERT_EQ(instance.stateFloat(DynaraState::envelope), 0.0f);
                const float gain = instance.stateFloat(DynaraState::levelerGain);
                EXPECT_LT(gain, previousGain) << "the leveler gain falls toward 0";
                previousGain = gain;
                // Threshold and envelope are both 0, and a quotient of the two would be NaN. Once
                // in the state or the ring, it could carry over into later samples, so both are
                // searched after each call.
                ASSERT_FALSE(anyNaN(instance));
                for (float sample : outLeft) ASSERT_TRUE(std::isfinite(sample));
            }
        }
    });
}

TEST(KernelNonFiniteInput, ANaNOrInfiniteSampleBehavesExactlyLikeSilence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    forEachTarget([&](const Target&, const KernelLibrary& library) {
        for (Path path : allPaths) {
            SCOPED_TRACE(static_cast<int>(path));
            std::vector<float> left = program(2000, 8u);
            std::vector<float> right = program(2000, 9u);
            std::vector<float> silencedLeft = left, silencedRight = right;
            const float hostile[] = {nan, -nan, inf, -inf};
            // The step of 97 is 1 modulo 4, so the four values take turns: +infinity at 10,
            // -infinity at 107, NaN at 204. The right channel is hit three samples later with the
            // next value in the list, so mostly only one channel is bad at a time.
            for (std::size_t i = 10; i < 2000; i += 97) {
                left[i] = hostile[i % 4];
                right[i + 3 < 2000 ? i + 3 : i] = hostile[(i + 1) % 4];
                silencedLeft[i] = 0.0f;
                silencedRight[i + 3 < 2000 ? i + 3 : i] = 0.0f;
            }
            // 100 NaN samples in a row on the left, longer than the look-ahead of 64, so for a
            // while the left delay line is filled from bad samples alone.
            for (std::size_t i = 1000; i < 1100; ++i) {
                left[i] = nan;
                silencedLeft[i] = 0.0f;
            }
            Instance poisoned(KernelHarness::stereoLayout(path), 64);
            Instance silenced = poisoned;
            std::vector<float> outA(2000), outB(2000), outC(2000), outD(2000);
            std::int32_t processed = 0;
            const DynaraProcessFunction function = KernelHarness::functionFor(library, path);
            poisoned.run(function, path, left.data(), right.data(), outA.data(), outB.data(), 2000, &processed);
            silenced.run(function, path, silencedLeft.data(), silencedRight.data(), outC.data(), outD.data(), 2000,
                         &processed);
            EXPECT_EQ(0, std::memcmp(outA.data(), outC.data(), 2000 * 4));
            EXPECT_EQ(0, std::memcmp(outB.data(), outD.data(), 2000 * 4));
            // Equal outputs are not enough: a bad value kept in the state or the ring could still
            // come out in a later call.
            EXPECT_EQ(poisoned.stateArea(), silenced.stateArea());
            EXPECT_EQ(poisoned.ringArea(), silenced.ringArea());
            // The bitwise comparison above would also accept the same NaN in both runs, so finite
            // output needs its own check.
            for (float sample : outA) ASSERT_TRUE(std::isfinite(sample));
        }
    });
}

}  // namespace
