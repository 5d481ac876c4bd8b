// The process runner on its own: a stand-alone process-code library handed over as image bytes,
// with buffer chains made by hand, checked against calling the same library directly.
#include "BUFFER_HEADER.h"
#include "DynaraProcessBlocks.h"
#include "DynaraProcessLayout.h"
#include "OCFourCC.h"
#include "ProcessRunner.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using dynara::host::ProcessRunner;
using dynara::host::RunStatus;

// The whole file is read in binary mode as raw bytes. The stream is not checked here: a file that
// cannot be opened gives an empty vector, which the parameterized test asserts against before it
// uses the image.
std::vector<char> readImage(const std::string& name) {
    std::ifstream file(std::string(DYNARA_KERNEL_DIR) + "/" + name + ".so", std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The blocks of the worked example at 48000 Hz (look-ahead 64), with the leveler on and the
// high-level term compressing, so that the gains move.
struct Blocks {
    // One set of blocks in word form. The runner gets them through deliver(), the direct call
    // through runDirectly(), which also writes the final states back, so a comparison needs a
    // separate set for each side.
    int channels;
    std::vector<std::uint32_t> coefs;
    std::vector<std::uint32_t> states;
    std::vector<std::uint32_t> work;
    std::vector<std::uint32_t> tables;

    // Builds the blocks from the fixture's values for one channel layout: 1 means mono, anything
    // else takes the stereo sizes. Equal channel counts give equal starting blocks, which the
    // bit-for-bit comparison depends on.
    explicit Blocks(int channelCount) : channels(channelCount) {
        const bool stereo = channels != 1;
        DynaraCoefBlock block = DynaraFixture::coefficients48k(stereo);
        DynaraFixture::setFloat(block, DynaraCoef::levelerThreshold, 0.3f);
        DynaraFixture::setFloat(block, DynaraCoef::levelerGainRelease, 0.99999f);
        DynaraFixture::setFloat(block, DynaraCoef::kneeA, 0.25f);
        // The three overrides above have to come before this copy, because coefs is a snapshot of
        // the block and does not follow later changes to it.
        coefs.assign(block.words, block.words + DynaraCoef::count);
        const DynaraStateBlock initial = DynaraFixture::initialState(12345u, 64);
        // The mono and stereo states share one layout. Only the length differs, so mono takes a
        // prefix of the same initial words.
        states.assign(initial.words, initial.words + (stereo ? DynaraState::stereoCount : DynaraState::monoCount));
        work = wordsOf(
            DynaraFixture::initialRing(64, stereo ? DynaraFixture::stereoRingWords : DynaraFixture::monoRingWords));
        tables = wordsOf(DynaraFixture::releaseTables(48000.0));
    }

    // Copies the bit patterns and does not convert the numbers: 1.0f becomes the word 0x3F800000,
    // not 1. The blocks travel as 32-bit words whatever type each word holds.
    static std::vector<std::uint32_t> wordsOf(const std::vector<float>& values) {
        std::vector<std::uint32_t> words(values.size());
        std::memcpy(words.data(), values.data(), values.size() * sizeof(float));
        return words;
    }
};

// The header borrows the vector's storage, so the vector must outlive it and must not be resized
// meanwhile. wordCount is in 32-bit words, not bytes. Since next holds an address, a chain is
// built from its tail: the later buffer is declared first and stays in scope until delivery.
BUFFER_HEADER header(long type, long position, std::vector<std::uint32_t>& words, BUFFER_HEADER* next = nullptr) {
    BUFFER_HEADER buffer{};
    buffer.data = reinterpret_cast<char*>(words.data());
    buffer.type = type;
    buffer.startPosition = position;
    buffer.wordCount = static_cast<long>(words.size());
    buffer.next = next;
    return buffer;
}

// The result points into image and copies none of it, so the image must stay alive while the
// description is in use. The channel count picks the function name, the state count and the ring
// size together; these three must agree with the Blocks delivered afterwards.
OrvantaExecProcessCode describe(const std::vector<char>& image, int channels) {
    OrvantaExecProcessCode code{};
    code.image = image.data();
    code.imageSize = static_cast<std::uint32_t>(image.size());
    code.functionName = channels == 1 ? "OndynMproc" : "OndynSproc";
    code.isNative = 1;
    code.wordSize = 4;
    code.coefsNum = DynaraCoef::count;
    code.statesNum = channels == 1 ? DynaraState::monoCount : DynaraState::stereoCount;
    code.inputs = code.outputs = channels;
    code.sampleRate = 48000;
    code.externalCount = 2;
    // The order of the externals is part of the contract: index 0 is the work ring and index 1 the
    // tables, the same order in which runDirectly() fills its array.
    code.externals[0] = {OUFourCC("YMEM"),
                         channels == 1 ? DynaraFixture::monoRingWords : DynaraFixture::stereoRingWords, 1u};
    code.externals[1] = {OUFourCC("LMEM"), 256u, 0u};
    return code;
}

// Delivers the blocks the way the framework does: coefficients with the tables, then states with
// the work buffer; each through the execution callback.
void deliver(ProcessRunner& runner, Blocks& blocks) {
    // The position means different things by type. For the tables and the work buffer it is the
    // index of the external, 1 and 0 here; for coefficients (type 1) and states (type 0) it is the
    // first word to write.
    BUFFER_HEADER tables = header(100, 1, blocks.tables);
    BUFFER_HEADER coefs = header(1, 0, blocks.coefs, &tables);
    // Only the head of the chain is passed; the tables are reached through its next pointer. A
    // failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(ProcessRunner::execCallback(kOrvantaExecDeliverBuffers, runner.refCon(), &coefs, nullptr, nullptr),
              kOrvantaExecOK);
    BUFFER_HEADER work = header(500, 0, blocks.work);
    BUFFER_HEADER states = header(0, 0, blocks.states, &work);
    ASSERT_EQ(ProcessRunner::execCallback(kOrvantaExecDeliverBuffers, runner.refCon(), &states, nullptr, nullptr),
              kOrvantaExecOK);
}

// Interleaved sines whose level switches each 3000 frames between 0.6 and 0.02, starting loud.
// 20000 frames hold six full passages and a loud one of 2000, so the gains both fall and recover.
// Signals of up to 3000 frames stay loud throughout.
std::vector<float> testSignal(int frames, int channels) {
    std::vector<float> signal(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        const float level = (i / 3000) % 2 == 0 ? 0.6f : 0.02f;
        for (int c = 0; c < channels; ++c) {
            // Channel 1 runs at twice the frequency of channel 0, so swapped or mixed channels
            // would change the result.
            signal[static_cast<std::size_t>(i * channels + c)] =
                level * std::sin(0.031f * static_cast<float>(i) * static_cast<float>(c + 1));
        }
    }
    return signal;
}

// The same blocks run by calling the library directly, as one plain call per block.
std::vector<float> runDirectly(const std::string& library, int channels, const std::vector<float>& input, int blockSize,
                               Blocks& blocks) {
    const std::string path = std::string(DYNARA_KERNEL_DIR) + "/" + library + ".so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr);
    auto function = reinterpret_cast<DynaraProcessFunction>(dlsym(handle, channels == 1 ? "OndynMproc" : "OndynSproc"));
    std::vector<float> output(input.size());
    ExternalBufferRef externals[2]{};
    // The ring and the tables are used in place, so the ring in blocks is changed by the run.
    // Coefficients and states go through local copies instead.
    externals[0].data = blocks.work.data();
    externals[1].data = blocks.tables.data();
    DynaraCoefBlock coefs{};
    std::memcpy(coefs.words, blocks.coefs.data(), sizeof coefs.words);
    // The zero start matters for mono, whose state vector fills only the front of the block; the
    // words behind it stay 0.
    DynaraStateBlock states{};
    std::memcpy(states.words, blocks.states.data(), blocks.states.size() * sizeof(std::uint32_t));
    const int frames = static_cast<int>(input.size()) / channels;
    for (int start = 0; start < frames; start += blockSize) {
        // The last block takes what is left: 20000 frames in blocks of 331 make 60 full blocks and
        // one of 140.
        const int count = std::min(blockSize, frames - start);
        ProcessChannelDesc in[2]{};
        ProcessChannelDesc out[2]{};
        for (int c = 0; c < channels; ++c) {
            // Each channel starts at its own sample and steps over the others. In stereo, the
            // second block of 331 frames starts channel 1 at sample 331 * 2 + 1 = 663, with stride
            // 2. The const_cast is needed because input and output share one descriptor type with
            // a writable pointer.
            in[c].samples = const_cast<float*>(input.data()) + start * channels + c;
            in[c].stride = channels;
            out[c].samples = output.data() + start * channels + c;
            out[c].stride = channels;
        }
        std::int32_t processed = 0;
        function(in, channels, count, out, 0, &processed, &coefs, &states, externals);
    }
    // Hands the final state back to the caller, which compares it word by word with the runner's.
    std::memcpy(blocks.states.data(), states.words, blocks.states.size() * sizeof(std::uint32_t));
    dlclose(handle);
    return output;
}

class RunnerAgainstLibrary : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

// Runs one signal through the runner and through the library itself, from equal starting blocks
// and with equal block lengths, then compares the samples and the state left behind.
TEST_P(RunnerAgainstLibrary, GivesTheLibrarysOutputAndStateBitForBit) {
    const auto [library, channels] = GetParam();
    const std::vector<char> image = readImage(library);
    ASSERT_FALSE(image.empty());
    ProcessRunner runner;
    const OrvantaExecProcessCode code = describe(image, channels);
    // The callback takes its argument as an untyped, writable pointer, hence the const_cast. This
    // test loads through the callback, while the fixture below calls loadProcessCode() directly.
    ASSERT_EQ(ProcessRunner::execCallback(kOrvantaExecLoadProcessCode, runner.refCon(),
                                          const_cast<OrvantaExecProcessCode*>(&code), nullptr, nullptr),
              kOrvantaExecOK)
        << runner.lastError();
    Blocks delivered(channels);
    deliver(runner, delivered);

    const std::vector<float> input = testSignal(20000, channels);
    // Odd block lengths, so that block edges fall everywhere in the ring.
    std::vector<float> output(input.size());
    const int frames = static_cast<int>(input.size()) / channels;
    for (int start = 0; start < frames; start += 331) {
        const int count = std::min(331, frames - start);
        ASSERT_EQ(runner.process(input.data() + start * channels, output.data() + start * channels, count),
                  RunStatus::ok);
    }
    // A fresh set, so that the direct run starts from the initial state and an unused ring.
    Blocks direct(channels);
    const std::vector<float> expected = runDirectly(library, channels, input, 331, direct);
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different, and a
    // NaN matches only the same bit pattern.
    ASSERT_EQ(std::memcmp(output.data(), expected.data(), output.size() * sizeof(float)), 0);
    float loudest = 0.0f;
    for (float sample : output) loudest = std::max(loudest, std::fabs(sample));
    EXPECT_GT(loudest, 0.01f) << "the comparison must not be between two silences";
    // The loop covers the state words of this layout, mono or stereo, so a difference that has not
    // yet reached the output still shows.
    for (int word = 0; word < static_cast<int>(direct.states.size()); ++word) {
        EXPECT_EQ(runner.stateWord(word).value(), direct.states[static_cast<std::size_t>(word)])
            << "state word " << word;
    }
}

// Three libraries times two channel counts give six runs.
INSTANTIATE_TEST_SUITE_P(Libraries, RunnerAgainstLibrary,
                         ::testing::Combine(::testing::Values("kernel_generic", "kernel_pentium4", "kernel_multicore"),
                                            ::testing::Values(1, 2)));

// A stereo runner with code loaded and blocks delivered. The test framework builds a new fixture
// for each test, so no state carries over. image_ is declared before runner_ and therefore
// destroyed after it.
class LoadedRunner : public ::testing::Test {
protected:
    void SetUp() override {
        image_ = readImage("kernel_generic");
        ASSERT_EQ(runner_.loadProcessCode(describe(image_, 2)), kOrvantaExecOK) << runner_.lastError();
        deliver(runner_, blocks_);
    }
    std::vector<char> image_;
    ProcessRunner runner_;
    Blocks blocks_{2};
};

// Puts a valid buffer in front of a bad one. The valid one would change the gain if it were
// applied as the chain is walked, so an unchanged word shows that the chain is checked before
// anything is written.
TEST_F(LoadedRunner, RefusesAChainWithOneBadBufferAndAppliesNoneOfIt) {
    std::vector<std::uint32_t> gain(2);
    DynaraWords::storeFloat(gain.data(), 0, 0.25f);
    DynaraWords::storeInt(gain.data(), 1, 3);
    const std::uint32_t before = runner_.coefficientWord(DynaraCoef::outputGainMantissa).value();
    std::vector<std::uint32_t> tooLong(DynaraCoef::count + 1);
    struct Case {
        const char* what;
        long type;
        long position;
        std::vector<std::uint32_t>* words;
    };
    // The first case starts at the last coefficient word with two words to write, so it ends one
    // word past the block. The second starts at 0 but is one word too long. In the fourth the
    // position is an external's index, and with two externals 2 is the first invalid one.
    for (const Case& bad : {Case{"past the coefficient block", 1, DynaraCoef::count - 1, &gain},
                            Case{"longer than the block", 1, 0, &tooLong}, Case{"negative position", 0, -1, &gain},
                            Case{"no such external buffer", 500, 2, &gain}, Case{"unknown type", 7, 0, &gain}}) {
        BUFFER_HEADER second = header(bad.type, bad.position, *bad.words);
        BUFFER_HEADER first = header(1, DynaraCoef::outputGainMantissa, gain, &second);
        EXPECT_EQ(runner_.deliverBuffers(&first), kOrvantaExecBadBuffer) << bad.what;
        EXPECT_EQ(runner_.coefficientWord(DynaraCoef::outputGainMantissa).value(), before) << bad.what;
    }
    // The counter-check: the same gain buffer delivered alone is accepted and changes the word, so
    // the unchanged values above were not a matter of equal numbers.
    BUFFER_HEADER good = header(1, DynaraCoef::outputGainMantissa, gain);
    EXPECT_EQ(runner_.deliverBuffers(&good), kOrvantaExecOK);
    EXPECT_NE(runner_.coefficientWord(DynaraCoef::outputGainMantissa).value(), before);
}

// The buffer is valid in itself but is its own successor, so a walk that waits for a null next
// pointer would never end.
TEST_F(LoadedRunner, RefusesALinkLoopInsteadOfHanging) {
    std::vector<std::uint32_t> word(1);
    BUFFER_HEADER looped = header(1, 0, word);
    looped.next = &looped;
    EXPECT_EQ(runner_.deliverBuffers(&looped), kOrvantaExecBadBuffer);
}

TEST_F(LoadedRunner, ReadsAndResetsMeterWordsBetweenBlocks) {
    std::vector<float> input = testSignal(2048, 2);
    std::vector<float> output(input.size());
    ASSERT_EQ(runner_.process(input.data(), output.data(), 2048), RunStatus::ok);
    float peak = 0.0f;
    // The left channel sits at the even samples of the interleaved output: frame i is at 2 * i.
    for (int i = 0; i < 2048; ++i) peak = std::max(peak, std::fabs(output[static_cast<std::size_t>(2 * i)]));

    OrvantaExecWordRequest requests[2]{};
    requests[0].wordIndex = DynaraState::peak0;
    requests[0].reset = 1;
    // -1 cannot be a peak of absolute values, so the reset word is distinguishable from anything
    // the audio leaves there.
    const float minusOne = -1.0f;
    std::memcpy(&requests[0].resetWord, &minusOne, sizeof minusOne);
    requests[1].wordIndex = DynaraState::levelerGain;
    ASSERT_EQ(ProcessRunner::execCallback(kOrvantaExecReadStateWords, runner_.refCon(), requests,
                                          reinterpret_cast<void*>(std::intptr_t{2}), nullptr),
              kOrvantaExecOK);
    float read = 0.0f;
    std::memcpy(&read, &requests[0].value, sizeof read);
    // The request returns the word as it stood before the reset, while the state afterwards holds
    // the reset word. The second request asks for no reset, so its word is still the one that was
    // read.
    EXPECT_EQ(read, peak);
    EXPECT_EQ(runner_.stateWord(DynaraState::peak0).value(), requests[0].resetWord);
    EXPECT_EQ(runner_.stateWord(DynaraState::levelerGain).value(), requests[1].value);

    OrvantaExecWordRequest outside{};
    // Valid indices end at stereoCount - 1, so this is the first one outside.
    outside.wordIndex = DynaraState::stereoCount;
    EXPECT_EQ(runner_.readStateWords(&outside, 1), kOrvantaExecBadBuffer);
}

TEST_F(LoadedRunner, MutedWritesSilenceAndLeavesTheStateAlone) {
    std::vector<float> input = testSignal(512, 2);
    // Filled with 1.0 beforehand, so that zeros afterwards must have been written by the muted
    // call.
    std::vector<float> output(input.size(), 1.0f);
    const std::uint32_t ring = runner_.stateWord(DynaraState::ringPos).value();
    ASSERT_EQ(runner_.setMute(true), kOrvantaExecOK);
    ASSERT_EQ(runner_.process(input.data(), output.data(), 512), RunStatus::ok);
    for (float sample : output) ASSERT_EQ(sample, 0.0f);
    // An unmoved ring position shows that the process code did not advance while muted; the
    // unmuted block below has to move it.
    EXPECT_EQ(runner_.stateWord(DynaraState::ringPos).value(), ring);
    ASSERT_EQ(runner_.setMute(false), kOrvantaExecOK);
    ASSERT_EQ(runner_.process(input.data(), output.data(), 512), RunStatus::ok);
    EXPECT_NE(runner_.stateWord(DynaraState::ringPos).value(), ring);
}

// Delivery accepts these coefficients because they fit their block; the refusal comes from
// process(), which sets them against the size of the work buffer.
TEST_F(LoadedRunner, WillNotRunCoefficientsThatWouldLeaveTheWorkBuffer) {
    std::vector<float> audio(2 * 64);
    // A look-ahead of 512 needs a 2049-word ring, more than the 1028 words requested.
    std::vector<std::uint32_t> words(DynaraCoef::count);
    std::memcpy(words.data(), blocks_.coefs.data(), words.size() * sizeof(std::uint32_t));
    // The look-ahead and the two values that depend on it are changed together: 4 * 512 + 1 = 2049
    // for the ring length and 513 - 32 = 481 for the step.
    DynaraWords::storeInt(words.data(), DynaraCoef::lookAhead, 512);
    DynaraWords::storeInt(words.data(), DynaraCoef::ringLength, 4 * 512 + 1);
    DynaraWords::storeInt(words.data(), DynaraCoef::boxcarStep2, 513 - 32);
    BUFFER_HEADER big = header(1, 0, words);
    ASSERT_EQ(runner_.deliverBuffers(&big), kOrvantaExecOK);
    EXPECT_EQ(runner_.process(audio.data(), audio.data(), 64), RunStatus::badCoefficients);
    BUFFER_HEADER fitting = header(1, 0, blocks_.coefs);
    ASSERT_EQ(runner_.deliverBuffers(&fitting), kOrvantaExecOK);
    // The refusal does not stick: once fitting coefficients are delivered, the same runner
    // processes again. Input and output are the same buffer here, so this also runs in place.
    EXPECT_EQ(runner_.process(audio.data(), audio.data(), 64), RunStatus::ok);
}

TEST(ProcessRunner, RefusesWhatItCannotLoadOrDoesNotKnow) {
    const std::vector<char> image = readImage("kernel_generic");
    ProcessRunner runner;
    std::vector<char> notElf(image.begin(), image.begin() + 64);
    // An ELF file begins with the byte 0x7F and the letters ELF, so changing byte 1 spoils the
    // signature.
    notElf[1] = 'X';
    OrvantaExecProcessCode code = describe(notElf, 1);
    EXPECT_EQ(runner.loadProcessCode(code), kOrvantaExecLoadFailed);

    code = describe(image, 1);
    code.functionName = "OndynXproc";
    EXPECT_EQ(runner.loadProcessCode(code), kOrvantaExecLoadFailed);
    // The error text has to name the missing function, not merely report a failure.
    EXPECT_NE(runner.lastError().find("OndynXproc"), std::string::npos);

    code = describe(image, 1);
    code.isNative = 0;
    EXPECT_EQ(runner.loadProcessCode(code), kOrvantaExecLoadFailed);

    std::vector<float> audio(64);
    // After three failed loads the runner must still count as empty, so both processing and
    // delivery report that there is no process code.
    EXPECT_EQ(runner.process(audio.data(), audio.data(), 64), RunStatus::noProcessCode);
    std::vector<std::uint32_t> word(1);
    BUFFER_HEADER buffer = header(1, 0, word);
    EXPECT_EQ(runner.deliverBuffers(&buffer), kOrvantaExecNoProcessCode);
    EXPECT_EQ(ProcessRunner::execCallback(99, runner.refCon(), nullptr, nullptr, nullptr), kOrvantaExecUnknownSelector);
}

TEST(ProcessRunner, KeepsOneImageApartFromAnotherLoadedAfterIt) {
    // Two runners with images loaded one after the other, the first released in between, so
    // that a descriptor number may be reused: each must run its own image.
    const std::vector<char> generic = readImage("kernel_generic");
    const std::vector<char> multicore = readImage("kernel_multicore");
    ProcessRunner first;
    ProcessRunner second;
    ASSERT_EQ(first.loadProcessCode(describe(generic, 1)), kOrvantaExecOK);
    ASSERT_EQ(first.releaseProcessCode(), kOrvantaExecOK);
    ASSERT_EQ(first.loadProcessCode(describe(multicore, 1)), kOrvantaExecOK);
    ASSERT_EQ(second.loadProcessCode(describe(generic, 1)), kOrvantaExecOK);
    // Both images are still loaded at this point, so their functions cannot share an address.
    // Equal pointers would mean that the second runner had been given the first one's image.
    EXPECT_NE(first.boundFunction(), second.boundFunction());
}

}  // namespace
