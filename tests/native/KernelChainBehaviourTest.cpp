// What the chain does, seen from outside in every kernel target: the look-ahead window of the
// sliding minimum, the dither generator, the dry mix, the steady boxcar filter, the one-channel
// stereo path against the mono function, and the linked stereo gain.
#include "KernelHarness.h"
#include "KernelSignals.h"
#include "KernelTargets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using DynaraFixture::KernelLibrary;
using DynaraFixture::Target;
using KernelHarness::bitsOf;
using KernelHarness::Instance;
using KernelHarness::Path;

using KernelTargets::allPaths;
using KernelTargets::forEachTarget;

// Gives the value the delay line is expected to hold for an input sample. In targets with the
// guard, 1e-30 is lost in rounding at audio levels (0.25 stays 0.25) but shows on tiny samples:
// 1e-30 becomes about 2e-30.
float guarded(const Target& target, float x) { return target.settings.inputGuard ? x + 1e-30f : x; }

// Gain term A falls with the level (knee 0.1), so one loud sample among quiet ones gives one low
// gain candidate. The held gain takes a lower windowed minimum at once, so it shows the window.
TEST(KernelSlidingMinimum, OneLowCandidateLowersTheGainForExactlyTheLookAhead) {
    forEachTarget([&](const Target&, const KernelLibrary& library) {
        for (Path path : {Path::mono, Path::stereoTwoChannels}) {
            for (std::int32_t t : {8, 64}) {
                SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << " t " << t);
                Instance instance(KernelHarness::stereoLayout(path), t);
                DynaraFixture::setFloat(instance.coefs, DynaraCoef::kneeA, 0.1f);
                // 200 quiet samples come first, more than the longer look-ahead of 64, so the
                // window holds only quiet candidates when the loud one arrives. The 400 samples
                // also leave room to see it go: 200 + 64 = 264.
                const std::int32_t spike = 200;
                std::vector<float> input(400, 0.001f);
                input[spike] = 0.9f;
                std::vector<float> held;
                float outLeft = 0.0f, outRight = 0.0f;
                std::int32_t processed = 0;
                // One sample per call, because the held gain can be read only from the state after
                // a call. This makes held[n] the gain right after sample n.
                for (std::size_t n = 0; n < input.size(); ++n) {
                    instance.run(KernelHarness::functionFor(library, path), path, &input[n], &input[n], &outLeft,
                                 &outRight, 1, &processed);
                    held.push_back(instance.stateFloat(DynaraState::heldGain));
                }
                const float low = held[spike];
                EXPECT_LT(low, held[spike - 1]);
                // The low candidate has to stay in the window for t samples, its own included.
                // With t = 8 the gain equals low from sample 200 to 207 and differs at 208; a
                // window one sample too short or too long fails one of these two checks.
                for (std::int32_t n = spike; n < spike + t; ++n) EXPECT_EQ(held[static_cast<std::size_t>(n)], low) << n;
                EXPECT_NE(held[static_cast<std::size_t>(spike + t)], low);
            }
        }
    });
}

TEST(KernelDither, SeedZeroGivesTheFirstValuesOfTheGenerator) {
    forEachTarget([&](const Target&, const KernelLibrary& library) {
        for (Path path : allPaths) {
            Instance instance(KernelHarness::stereoLayout(path), 64, 0u);
            const float input[2] = {0.1f, 0.1f};
            float outLeft = 0.0f, outRight = 0.0f;
            std::int32_t processed = 0;
            instance.run(KernelHarness::functionFor(library, path), path, input, input + 1, &outLeft, &outRight, 1,
                         &processed);
            EXPECT_EQ(instance.stateInt(DynaraState::ditherSeed), 10368890);
            // Near 0.0024 neighbouring floats are about 2.3e-10 apart, so a tolerance of 1e-10
            // lets at most one float pass. The two expected values differ by 5e-10, which means
            // that swapped values fail as well.
            EXPECT_NEAR(instance.stateFloat(DynaraState::ditherValue0), 0.0024141956, 1e-10);
            EXPECT_NEAR(instance.stateFloat(DynaraState::ditherValue1), 0.0024141951, 1e-10);
        }
    });
}

TEST(KernelDryMix, OneGivesEachChannelItsGuardedInputOfTheLookAheadBefore) {
    forEachTarget([&](const Target& target, const KernelLibrary& library) {
        for (Path path : allPaths) {
            SCOPED_TRACE(static_cast<int>(path));
            const std::int32_t t = 64;
            Instance instance(KernelHarness::stereoLayout(path), t);
            DynaraFixture::setFloat(instance.coefs, DynaraCoef::dryMix, 1.0f);
            std::vector<float> left = KernelSignals::programAudio(1500, 10u);
            std::vector<float> right = KernelSignals::programAudio(1500, 11u);
            // With the guard these two become about 2e-30 and 7e-31; without it they must come out
            // unchanged. Ordinary audio samples could not tell the two kinds of target apart.
            left[100] = 1e-30f;  // tiny values show the guard
            right[101] = -3e-31f;
            std::vector<float> outLeft(1500), outRight(1500);
            std::int32_t processed = 0;
            // Blocks of 300 make the delay cross call borders: output 300 is input 236, which the
            // call before stored. State and ring therefore have to carry over from call to call.
            for (std::size_t offset = 0; offset < 1500; offset += 300) {
                instance.run(KernelHarness::functionFor(library, path), path, left.data() + offset,
                             right.data() + offset, outLeft.data() + offset, outRight.data() + offset, 300, &processed);
            }
            for (std::size_t n = 0; n < 1500; ++n) {
                const bool delayed = n >= static_cast<std::size_t>(t);
                // The first 64 outputs are zero because the delay line starts empty. Comparing
                // bits also tells 0 from -0 and leaves no room for a trace of the gain or the
                // dither in the output.
                ASSERT_EQ(bitsOf(outLeft[n]), bitsOf(delayed ? guarded(target, left[n - t]) : 0.0f)) << n;
                if (path == Path::stereoTwoChannels) {
                    ASSERT_EQ(bitsOf(outRight[n]), bitsOf(delayed ? guarded(target, right[n - t]) : 0.0f)) << n;
                }
            }
        }
    });
}

// A gain law that is 1 everywhere keeps the quantised gain at 2^(31 - e) from the initial state.
TEST(KernelGainFilter, BoxcarOutputsStayAtTheirStartValueWhileTheQuantisedGainIsUnity) {
    forEachTarget([&](const Target&, const KernelLibrary& library) {
        for (Path path : allPaths) {
            for (std::int32_t t : {8, 64, 256}) {
                SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << " t " << t);
                Instance instance(KernelHarness::stereoLayout(path), t);
                DynaraFixture::setFloat(instance.coefs, DynaraCoef::termAWeight, 1.0f);
                const double start = instance.stateDouble(DynaraState::boxcarOut1);
                // Only the look-ahead of 64 is tied to an absolute number. The other lengths are
                // compared with their own start value, read before the first call.
                if (t == 64) {
                    EXPECT_EQ(start, 1075838976.0);
                }
                const std::vector<float> input(3000, 0.25f);
                std::vector<float> out(3000);
                std::int32_t processed = 0;
                for (std::size_t offset = 0; offset < 3000; offset += 500) {
                    instance.run(KernelHarness::functionFor(library, path), path, input.data() + offset,
                                 input.data() + offset, out.data() + offset, out.data() + offset, 500, &processed);
                    // The comparison is exact, so even a rounding error that builds up slowly
                    // would fail. The 3000 samples are more than eleven times the longest
                    // look-ahead of 256, enough for every start value in the window to be replaced
                    // by a processed one.
                    EXPECT_EQ(instance.stateDouble(DynaraState::boxcarOut1), start);
                    EXPECT_EQ(instance.stateDouble(DynaraState::boxcarOut2), start);
                }
            }
        }
    });
}

TEST(KernelStereoFunction, OneChannelPathMatchesTheMonoFunction) {
    forEachTarget([&](const Target&, const KernelLibrary& library) {
        Instance mono(false, 64);
        Instance stereo(true, 64);
        const std::vector<float> input = KernelSignals::programAudio(5000, 12u);
        std::vector<float> monoOut(5000), stereoOut(5000), unused(5000);
        std::int32_t processed = 0;
        for (std::size_t offset = 0; offset < 5000; offset += 1000) {
            mono.run(library.mono(), Path::mono, input.data() + offset, nullptr, monoOut.data() + offset, nullptr, 1000,
                     &processed);
            // The one-channel path gets no right input, and its right output goes to a separate
            // buffer that is not compared. Both instances get the same block lengths, so their
            // states can be matched at the end.
            stereo.run(library.stereo(), Path::stereoOneChannel, input.data() + offset, nullptr,
                       stereoOut.data() + offset, unused.data(), 1000, &processed);
        }
        EXPECT_EQ(0, std::memcmp(monoOut.data(), stereoOut.data(), 5000 * 4));
        for (int word = 0; word < DynaraState::monoCount; ++word) {
            // The ring length depends on the layout as well as on the look-ahead, so the two
            // positions may differ after the same number of samples. The other words of the mono
            // state must match bit for bit.
            if (word == DynaraState::ringPos) continue;
            EXPECT_EQ(mono.stateWordsData()[word], stereo.stateWordsData()[word]) << "state word " << word;
        }
        // The second peak meter keeps its zero, because the one-channel path must not meter a
        // right channel.
        EXPECT_EQ(stereo.stateFloat(DynaraState::peak1), 0.0f);
    });
}

// Without dither, outputs are the delayed inputs times the one shared gain: a right channel at half
// the left's level comes out at exactly half the left's output, however different its own level.
TEST(KernelStereoFunction, BothChannelsShareTheGainOfTheLouderInput) {
    forEachTarget([&](const Target&, const KernelLibrary& library) {
        const std::size_t length = 6000;
        std::vector<float> loud = KernelSignals::programAudio(length, 13u);
        for (float& sample : loud) sample *= 2.0f;
        std::vector<float> half(length);
        // Multiplying by 0.5 is exact for floats in the normal range. The same gain on both
        // channels then gives outputs that are exactly a factor of two apart, which is why the
        // check below needs no tolerance.
        for (std::size_t n = 0; n < length; ++n) half[n] = loud[n] * 0.5f;

        Instance linked(true, 64);
        // Dither is added after the gain and does not scale with the channel's level, so any
        // amount of it would break the exact factor of two.
        DynaraFixture::setFloat(linked.coefs, DynaraCoef::ditherAmplitude, 0.0f);
        DynaraFixture::setFloat(linked.coefs, DynaraCoef::kneeA, 0.1f);
        // Both copies are taken before the first run, so the three instances start with equal
        // coefficients, state and ring, and differ only in the input they get.
        Instance swapped = linked;
        Instance alone = linked;
        std::vector<float> outLoud(length), outHalf(length), swapLoud(length), swapHalf(length), outAlone(length);
        std::int32_t processed = 0;
        linked.run(library.stereo(), Path::stereoTwoChannels, loud.data(), half.data(), outLoud.data(), outHalf.data(),
                   static_cast<std::int32_t>(length), &processed);
        swapped.run(library.stereo(), Path::stereoTwoChannels, half.data(), loud.data(), swapHalf.data(),
                    swapLoud.data(), static_cast<std::int32_t>(length), &processed);
        alone.run(library.stereo(), Path::stereoOneChannel, half.data(), nullptr, outAlone.data(), nullptr,
                  static_cast<std::int32_t>(length), &processed);

        std::size_t differentAlone = 0;
        // The first 64 outputs come from the empty delay line and say nothing about the gain. From
        // there on, output n belongs to input n - 64.
        for (std::size_t n = 64; n < length; ++n) {
            if (loud[n - 64] == 0.0f) continue;  // both channels then hold the guard alone
            ASSERT_EQ(outHalf[n], outLoud[n] * 0.5f) << n;
            differentAlone += outAlone[n] != outHalf[n] ? 1u : 0u;
        }
        EXPECT_GT(differentAlone, length / 2) << "on its own the quieter channel gets another gain";
        // Swapping the inputs must swap the outputs and change nothing else. A gain taken from the
        // left channel alone would pass the check for half the output but fail here.
        EXPECT_EQ(swapLoud, outLoud);
        EXPECT_EQ(swapHalf, outHalf);
    });
}

}  // namespace
