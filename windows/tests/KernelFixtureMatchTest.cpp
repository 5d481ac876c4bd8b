// Every process call that the Linux build of a target recorded gives, in the Windows build of the
// same target, the same output samples, state words and work buffer, bit for bit.
#include <gtest/gtest.h>

#include "KernelDll.h"
#include "KernelFixture.h"
#include "KernelReplay.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Replays recorded process calls through each Windows kernel and compares the memory they leave
// behind. The fixture is read once, on first use, and shared by the tests of all targets. Each
// test loads its target's DLL, picks out the cases recorded for that target and runs their calls
// in order on one memory image per case, checking every buffer after each call. A fixture that
// cannot be read gives an empty list, which the test reports as a failure.
const std::vector<KernelFixture::Case>& recordedCases() {
    static const std::vector<KernelFixture::Case> cases = [] {
        std::vector<KernelFixture::Case> read;
        // A failed read may leave some cases behind; clearing them keeps a partial fixture from
        // passing as a whole one.
        if (!KernelFixture::read(DYNARA_KERNEL_FIXTURE, read)) read.clear();
        return read;
    }();
    return cases;
}

float floatOf(std::uint32_t bits) {
    float value;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Names the first differing word, so that a failure points at the sample or state word at fault.
testing::AssertionResult sameWords(const char* what, const std::uint32_t* actual,
                                   const std::vector<std::uint32_t>& expected, std::size_t count) {
    // Unequal lengths fail here, before the loop indexes both sides up to count.
    if (expected.size() != count)
        return testing::AssertionFailure() << what << ": " << count << " words, recorded " << expected.size();
    std::size_t differing = 0;
    std::size_t first = count;
    for (std::size_t i = 0; i < count; ++i) {
        // Words are compared as integers, so 0.0 and -0.0 differ, while NaNs with the same bits
        // match.
        if (actual[i] != expected[i]) {
            if (differing++ == 0) first = i;
        }
    }
    if (differing == 0) return testing::AssertionSuccess();
    char detail[160];
    // Nine significant digits are enough to tell any two different floats apart in the message.
    std::snprintf(detail, sizeof detail, "word %u is 0x%08x (%.9g), Linux gave 0x%08x (%.9g)",
                  static_cast<unsigned>(first), static_cast<unsigned>(actual[first]),
                  static_cast<double>(floatOf(actual[first])), static_cast<unsigned>(expected[first]),
                  static_cast<double>(floatOf(expected[first])));
    return testing::AssertionFailure() << what << ": " << differing << " of " << count << " words differ; " << detail;
}

class KernelMatchesLinuxBuild : public testing::TestWithParam<WindowsKernelTarget> {};

TEST_P(KernelMatchesLinuxBuild, ReproducesEveryRecordedCall) {
    const WindowsKernelTarget& target = GetParam();
    const auto& cases = recordedCases();
    ASSERT_FALSE(cases.empty()) << "cannot read the fixture " << DYNARA_KERNEL_FIXTURE;
    const KernelDll dll(target.name);
    ASSERT_TRUE(dll.loaded()) << dll.path() << ": LoadLibrary failed with error " << GetLastError();
    ASSERT_NE(dll.mono(), nullptr);
    ASSERT_NE(dll.stereo(), nullptr);

    int replayed = 0;
    for (const KernelFixture::Case& c : cases) {
        if (c.target != target.name) continue;
        ++replayed;
        SCOPED_TRACE("case '" + c.name + "'");
        const DynaraProcessFunction function = c.function == KernelFixture::Function::mono ? dll.mono() : dll.stereo();
        // Made once per case, outside the call loop, so that each call starts from the state and
        // buffers the one before it left.
        KernelReplay::Memory memory(c);
        for (std::size_t k = 0; k < c.calls.size(); ++k) {
            const KernelFixture::Call& call = c.calls[k];
            SCOPED_TRACE("call " + std::to_string(k) + " (" + std::to_string(call.channelCount) + " channels, " +
                         std::to_string(call.sampleCount) + " samples)");
            std::int32_t processed = 0;
            // A call that cannot be replayed ends the test at once, since the comparisons below
            // would mean nothing.
            ASSERT_TRUE(KernelReplay::run(function, c.function, memory, call, processed)) << "damaged fixture";
            EXPECT_EQ(processed, call.processed);
            // The whole buffer is compared, not just the samples processed, so a stray write
            // elsewhere in it shows up too.
            EXPECT_TRUE(
                sameWords("audio buffer 0", memory.buffers[0].data(), call.buffersAfter[0], memory.buffers[0].size()));
            EXPECT_TRUE(
                sameWords("audio buffer 1", memory.buffers[1].data(), call.buffersAfter[1], memory.buffers[1].size()));
            EXPECT_TRUE(sameWords("state block", memory.state.words, call.stateAfter, DynaraState::stereoCount));
            EXPECT_TRUE(sameWords("work buffer", memory.ring.data(), call.ringAfter, memory.ring.size()));
            // Later calls start from the diverged state and only repeat the news.
            if (HasFailure()) return;
        }
    }
    // Without this, a target with no recorded cases would pass without a single call being made.
    EXPECT_GT(replayed, 0) << "the fixture holds no case for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(WindowsKernels, KernelMatchesLinuxBuild, testing::ValuesIn(windowsKernelTargets), targetName);

}  // namespace
