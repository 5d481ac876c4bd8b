// The host shell driving the built plug-in library directly: instances, update buffers, setups,
// bypass, meters and their resets, and the failures it must refuse cleanly.
#include "DynaraProcessLayout.h"
#include "HostInstance.h"
#include "PluginLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace {

using namespace dynara::host;

// Words come back as raw 32 bits, and copying them keeps the pattern where a cast would convert
// the number: 0x3F800000 becomes 1.0, not 1065353216.
float floatWord(std::uint32_t word) {
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// The output gain the coefficient block carries: mantissa times 2^shift.
double outputGain(ProcessRunner& runner) {
    const float mantissa = floatWord(runner.coefficientWord(DynaraCoef::outputGainMantissa).value());
    // The shift is signed but travels in an unsigned word: 0xFFFFFFFF must be read as -1, which
    // halves the mantissa. A mantissa of 0.5 with shift 1 gives a gain of 1.
    const auto shift = static_cast<std::int32_t>(runner.coefficientWord(DynaraCoef::outputGainShift).value());
    return std::ldexp(static_cast<double>(mantissa), shift);
}

// Interleaved samples with the same value in each channel; frame 3, channel 1 of a stereo tone is
// at index 7. A period lasts about 126 frames, so even a block of 480 contains several full swings
// up to the level.
std::vector<float> tone(int frames, int channels, float level) {
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            samples[static_cast<std::size_t>(i * channels + c)] = level * std::sin(0.05f * static_cast<float>(i));
        }
    }
    return samples;
}

class HostShell : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so tests may dereference the
        // library without a check.
        library_ = PluginLibrary::open(DYNARA_PLUGIN_PATH, error);
        ASSERT_NE(library_, nullptr) << error;
    }
    // The array reference accepts only literals of four characters plus the terminator, so a code
    // of another length does not compile. ASSERT cannot be used in a function that returns a
    // value, hence the callers check for null themselves.
    std::unique_ptr<HostInstance> make(const char (&subComponent)[5], int rate) {
        HostError error;
        auto instance = HostInstance::create(*library_, OUFourCC(subComponent), rate, error);
        EXPECT_NE(instance, nullptr) << error.message;
        return instance;
    }
    // Instances are locals of the test bodies and are gone before the fixture releases the library
    // they were created from.
    std::unique_ptr<PluginLibrary> library_;
};

TEST_F(HostShell, ReportsTheLookAheadAsLatencyForEveryLayoutAndRate) {
    for (const int rate : {44100, 48000, 96000, 192000}) {
        for (const bool stereo : {false, true}) {
            auto instance = make(stereo ? "RI2S" : "RI2M", rate);
            ASSERT_NE(instance, nullptr);
            EXPECT_EQ(instance->channels(), stereo ? 2 : 1);
            // The host's figure is compared with the word the process code itself works from, then
            // with fixed numbers. These keep the delay at about 1.33 ms for the higher rates: 64
            // frames at 48000, 128 at 96000, 256 at 192000.
            const auto lookAhead = instance->runner().coefficientWord(DynaraCoef::lookAhead).value();
            EXPECT_EQ(instance->latency(), static_cast<int>(lookAhead)) << rate;
            EXPECT_EQ(instance->latency(), rate <= 64000 ? 64 : rate <= 128000 ? 128 : 256) << rate;
        }
    }
}

TEST_F(HostShell, HandsEachParameterChangeToTheProcessCode) {
    auto instance = make("RI2S", 48000);
    ASSERT_NE(instance, nullptr);
    // Comparing a ratio makes the test independent of the gain the instance starts with.
    const double before = outputGain(instance->runner());
    HostError error;
    double applied = 0.0;
    ASSERT_TRUE(instance->setParameter("PARAM_OUTPUT_GAIN", -6.0, applied, error)) << error.message;
    EXPECT_NEAR(applied, -6.0, 0.05);
    // Uses the applied value, since the parameter may settle slightly off the request. Exactly -6
    // dB would give a ratio of about 0.501.
    EXPECT_NEAR(outputGain(instance->runner()) / before, std::pow(10.0, applied / 20.0), 1e-6);
}

TEST_F(HostShell, KeepsEachSetupsCoefficientsApart) {
    auto instance = make("RI2M", 48000);
    ASSERT_NE(instance, nullptr);
    HostError error;
    double applied = 0.0;
    // Read before any change, as this is what setup B must still hold after A has been lowered.
    const double neutral = outputGain(instance->runner());
    ASSERT_TRUE(instance->setParameter("PARAM_OUTPUT_GAIN", -12.0, applied, error)) << error.message;
    const double lowered = outputGain(instance->runner());
    ASSERT_LT(lowered, neutral);

    ASSERT_TRUE(instance->setActiveSetup('B', error)) << error.message;
    EXPECT_EQ(instance->activeSetup(), 'B');
    // Exact equality is meant here: switching should bring back the same stored words, not
    // recompute something close.
    EXPECT_DOUBLE_EQ(outputGain(instance->runner()), neutral);
    ASSERT_TRUE(instance->setActiveSetup('A', error)) << error.message;
    EXPECT_DOUBLE_EQ(outputGain(instance->runner()), lowered);
    EXPECT_FALSE(instance->setActiveSetup('C', error));
}

TEST_F(HostShell, BypassRunsTheDryMixAndBackAgain) {
    auto instance = make("RI2S", 48000);
    ASSERT_NE(instance, nullptr);
    HostError error;
    ASSERT_TRUE(instance->setBypass(true, error)) << error.message;
    // No audio is processed in between, so the coefficient must already be in place when setBypass
    // returns.
    EXPECT_EQ(floatWord(instance->runner().coefficientWord(DynaraCoef::dryMix).value()), 1.0f);
    ASSERT_TRUE(instance->setBypass(false, error)) << error.message;
    EXPECT_EQ(floatWord(instance->runner().coefficientWord(DynaraCoef::dryMix).value()), 0.0f);
}

TEST_F(HostShell, MeterReadingTakesThePeakAndRestartsItsWord) {
    auto instance = make("RI2M", 48000);
    ASSERT_NE(instance, nullptr);
    // At the default interval of 2400 frames, refreshes would fall due within the 4800 processed
    // here and clear the peak word before it is compared.
    instance->setMeterInterval(0);  // refreshed here alone
    const std::vector<float> input = tone(4800, 1, 0.5f);
    std::vector<float> output(input.size());
    HostError error;
    // 4800 frames in blocks of 512 make nine full blocks and a last one of 192, so the peak also
    // has to carry across a short block.
    ASSERT_TRUE(instance->process(input.data(), output.data(), 4800, 512, error)) << error.message;
    float peak = 0.0f;
    for (float sample : output) peak = std::max(peak, std::fabs(sample));
    // The word has to be read before refreshMeters, which clears it.
    EXPECT_EQ(floatWord(instance->runner().stateWord(DynaraState::peak0).value()), peak);

    ASSERT_TRUE(instance->refreshMeters(error)) << error.message;
    // Read with reset: the word starts again from -1, below any peak.
    EXPECT_EQ(floatWord(instance->runner().stateWord(DynaraState::peak0).value()), -1.0f);
    const auto meters = instance->meters();
    ASSERT_FALSE(meters.empty());
    EXPECT_EQ(meters.front().name, "output peak left");
    // The hold value keeps in decibels what the word has just lost: a peak of 0.5 reads about
    // -6.02.
    EXPECT_NEAR(meters.front().holdDb, 20.0 * std::log10(peak), 0.001);
    for (const auto& meter : meters) EXPECT_NE(meter.name, "output peak right") << "a mono instance has one output";
}

TEST_F(HostShell, RefreshesTheMetersBetweenBlocksAsTheyFallDue) {
    // A refresh reads the peak word with reset; the word is -1 until the next block.
    struct Case {
        const char* what;
        // In frames, not milliseconds; 2400 frames at 48000 are 50 ms, or five of the blocks used
        // here.
        std::int64_t interval;
        std::vector<int> calls;  // frames of each process call, in blocks of 480
        // Whether the peak word is still at its reset value after the last call, meaning that no
        // block followed the latest refresh.
        bool refreshedLast;
        bool refreshed;  // at all: the output meter holds the tone's level
    };
    // In the fourth case the refresh falls due after five blocks, at 2400 frames. The sixth block
    // then writes a new peak, so the word is no longer -1 although the meter has been read. The
    // third case reaches 2400 as 960 plus 1440, which works only if the count survives between
    // calls.
    const Case cases[] = {
        {"due with the last block", 2400, {2400}, true, true},
        {"not yet due", 2400, {1920}, false, false},
        {"counted across calls", 2400, {960, 1440}, true, true},
        {"due inside a call, not at its end", 2400, {2880}, false, true},
        {"left to explicit refreshes", 0, {4800}, false, false},
    };
    for (const Case& c : cases) {
        auto instance = make("RI2M", 48000);
        ASSERT_NE(instance, nullptr);
        // Checked before the case's own interval replaces the default.
        EXPECT_EQ(instance->meterInterval(), 2400) << "twenty times a second of audio";
        instance->setMeterInterval(c.interval);
        HostError error;
        for (const int frames : c.calls) {
            const std::vector<float> input = tone(frames, 1, 0.5f);
            std::vector<float> output(input.size());
            ASSERT_TRUE(instance->process(input.data(), output.data(), frames, 480, error)) << error.message;
        }
        const float peakWord = floatWord(instance->runner().stateWord(DynaraState::peak0).value());
        // A peak is an absolute value and cannot be negative, so -1 is never mistaken for a
        // measured level.
        EXPECT_EQ(peakWord == -1.0f, c.refreshedLast) << c.what;
        // The limit sits well below the tone, whose level of 0.5 is about -6 dB, so it tells a
        // meter that has seen the tone from one that has not.
        EXPECT_EQ(instance->meters().front().holdDb > -20.0, c.refreshed)
            << c.what << ": " << instance->meters().front().holdDb;
    }
}

TEST_F(HostShell, RefusesWhatItCannotDrive) {
    std::string error;
    // This library exists but lacks the plug-in's entry points, so the error names the missing
    // symbol. The path after it fails one step earlier, at loading.
    EXPECT_EQ(PluginLibrary::open(std::string(DYNARA_KERNEL_DIR) + "/kernel_generic.so", error), nullptr);
    EXPECT_NE(error.find("OP_CreateInstance"), std::string::npos) << error;
    EXPECT_EQ(PluginLibrary::open("/nonexistent/Dynara.so", error), nullptr);
    EXPECT_NE(error.find("cannot load"), std::string::npos) << error;

    for (const int rate : {1000, 384000}) {
        HostError refused;
        // The error object is new for each rate, so the kind and code checked below cannot be left
        // over from the rate before.
        EXPECT_EQ(HostInstance::create(*library_, OUFourCC("RI2S"), rate, refused), nullptr) << rate;
        EXPECT_EQ(refused.kind, HostError::pluginRefused) << rate;
        EXPECT_NE(refused.code, 0) << rate;
    }
    // The first edition ships no process code for a native host.
    HostError refused;
    EXPECT_EQ(HostInstance::create(*library_, OUFourCC("ONDS"), 48000, refused), nullptr);
    EXPECT_NE(refused.message.find("process code"), std::string::npos) << refused.message;
}

TEST_F(HostShell, RunsManyInstancesSideBySideAndOneAfterAnother) {
    // Two instances at once keep their own memory: the same input gives the same output.
    auto first = make("RI2S", 48000);
    // Created while the first is still alive, so shared state between the two would show up in the
    // outputs.
    auto second = make("RI2S", 48000);
    ASSERT_TRUE(first && second);
    const std::vector<float> input = tone(2048, 2, 0.3f);
    std::vector<float> a(input.size());
    std::vector<float> b(input.size());
    HostError error;
    ASSERT_TRUE(first->process(input.data(), a.data(), 2048, 256, error));
    ASSERT_TRUE(second->process(input.data(), b.data(), 2048, 256, error));
    // Dither seeds differ per instance, so compare loosely.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5f) << i;
    // Both are released first, so the cycles below start with no instance alive in this test.
    first.reset();
    second.reset();
    // Each instance is a temporary that dies with its statement, so this creates and destroys
    // thirty in a row, stereo on even cycles and mono on odd ones.
    for (int cycle = 0; cycle < 30; ++cycle) ASSERT_NE(make(cycle % 2 ? "RI2M" : "RI2S", 44100), nullptr);
}

TEST_F(HostShell, ReadersWaitForTheProcessLockThatGuardsEveryChange) {
    auto instance = make("RI2S", 48000);
    ASSERT_NE(instance, nullptr);
    // The lock is taken through the plug-in's own entry point, so the readers meet the real lock
    // and not a wrapper of the host.
    const PluginEntryPoints& op = library_->entryPoints();
    // Held as a host holds it while it changes the instance from another thread.
    ASSERT_EQ(op.OP_ProcessFunctionLock(&instance->record(), true), 0);
    std::atomic<int> done{0};
    // Each reader gets its own thread, since one that waits would otherwise keep the rest from
    // being tried.
    const std::vector<std::function<void()>> readers = {
        [&] { instance->parameters(); },      [&] { instance->findParameter("PARAM_OUTPUT_GAIN"); },
        [&] { instance->parameterValue(7); }, [&] { instance->meters(); },
        [&] { instance->activeSetup(); },     [&] { instance->latency(); },
    };
    std::vector<std::thread> threads;
    for (const auto& reader : readers) {
        // The reference to the reader stays valid because the list outlives the threads, which are
        // joined below.
        threads.emplace_back([&reader, &done] {
            reader();
            ++done;
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // EXPECT rather than ASSERT: returning here would leave the lock held and the threads
    // unjoined.
    EXPECT_EQ(done, 0);
    ASSERT_EQ(op.OP_ProcessFunctionLock(&instance->record(), false), 0);
    for (std::thread& thread : threads) thread.join();
    // Once the lock is free each reader must finish, which shows that they were waiting and not
    // stuck.
    EXPECT_EQ(done, static_cast<int>(readers.size()));
}

TEST_F(HostShell, TakesParameterChangesAndMeterReadsWhileAudioRuns) {
    auto instance = make("RI2S", 48000);
    ASSERT_NE(instance, nullptr);
    std::atomic<bool> running{true};
    std::atomic<int> failures{0};
    std::thread audio([&] {
        const std::vector<float> input = tone(512, 2, 0.4f);
        std::vector<float> output(input.size());
        // The audio thread has its own error object, so the two threads share only the instance
        // and the atomics.
        HostError error;
        while (running) {
            if (!instance->process(input.data(), output.data(), 512, 512, error)) ++failures;
        }
    });
    HostError error;
    for (int i = 0; i < 200; ++i) {
        double applied = 0.0;
        // The threshold steps from 0 down to -47 and starts over, a little more than four sweeps
        // in 200 rounds, so nearly every call is a real change.
        if (!instance->setParameter("PARAM_COMP_THRESH", -(i % 48), applied, error)) ++failures;
        if (!instance->refreshMeters(error)) ++failures;
    }
    // Has to precede the join, as the audio loop ends only when it sees the flag cleared.
    running = false;
    audio.join();
    EXPECT_EQ(failures, 0) << error.message;
}

}  // namespace
