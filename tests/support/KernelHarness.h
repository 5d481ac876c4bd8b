// One process-code instance for the tests: coefficient block, state block and work buffer with
// guard words around them, release tables, and calls through a kernel's functions or through the
// plain reading of the chain.
#pragma once

#include "DynaraKernelLibrary.h"
#include "DynaraProcessBlocks.h"
#include "DynaraPlainChain.h"
#include "DynaraProcessLayout.h"
#include "GuardWords.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace KernelHarness {

// The two stereo paths share the stereo function and block layout and differ only in the channel
// count passed with the call. One channel through the stereo function is therefore a case of its
// own, not the mono path.
enum class Path { mono, stereoOneChannel, stereoTwoChannels };

inline bool stereoLayout(Path path) { return path != Path::mono; }
inline std::int32_t channelsOf(Path path) { return path == Path::stereoTwoChannels ? 2 : 1; }

using GuardWords::guardWord;
using GuardWords::guardWords;

// The copy keeps all 32 bits, so a comparison of words tells -0.0f from 0.0f and finds two NaNs
// with the same bits equal, which a float comparison would not. 1.0f gives 0x3f800000.
inline std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
inline float floatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// State and ring lie between guard words in vectors that are sized once in the constructor, so
// pointers into them stay valid. Each call gets them writable, and the next call starts from
// whatever the last one left there; a fresh start needs a new instance.
class Instance {
public:
    // Members are initialised in declaration order, so coefs comes first and has to use the
    // parameter, not stereo_. stereo_ is set before the body runs, where stateWords() depends on
    // it.
    Instance(bool stereo, std::int32_t lookAhead, std::uint32_t seed = 0x2545F491u)
        : coefs(DynaraFixture::coefficients48k(stereo, lookAhead)),
          stereo_(stereo),
          tables_(DynaraFixture::releaseTables(48000.0)) {
        const DynaraStateBlock initial = DynaraFixture::initialState(seed, lookAhead);
        // The area has the stereo size in both layouts. A mono instance copies fewer words in, and
        // the remainder keeps the guard value.
        stateArea_.assign(guardWords * 2 + DynaraState::stereoCount, guardWord);
        std::memcpy(stateArea_.data() + guardWords, initial.words, stateWords() * 4);
        // The requested sizes, or the ring itself for look-aheads beyond the highest sample rate.
        const std::size_t requested = stereo ? DynaraFixture::stereoRingWords : DynaraFixture::monoRingWords;
        const auto ringLength = static_cast<std::size_t>(DynaraFixture::ringLengthFor(lookAhead, stereo));
        // The larger size wins, so that a long ring does not run into the guards behind it: in
        // mono, a ring of 500 words still gets 772, one of 1000 gets 1000.
        const std::size_t ringWords = ringLength > requested ? ringLength : requested;
        const std::vector<float> ring = DynaraFixture::initialRing(lookAhead, ringWords);
        ringArea_.assign(guardWords * 2 + ringWords, guardWord);
        std::memcpy(ringArea_.data() + guardWords, ring.data(), ringWords * 4);
        ringWords_ = ringWords;
    }

    // The mono state block has 22 words: the 23rd is one more guard word for it.
    std::size_t stateWords() const { return stereo_ ? DynaraState::stereoCount : DynaraState::monoCount; }
    DynaraStateBlock* state() { return reinterpret_cast<DynaraStateBlock*>(stateArea_.data() + guardWords); }
    const std::uint32_t* stateWordsData() const { return stateArea_.data() + guardWords; }
    float* ring() { return reinterpret_cast<float*>(ringArea_.data() + guardWords); }
    std::size_t ringWords() const { return ringWords_; }
    const std::vector<std::uint32_t>& stateArea() const { return stateArea_; }
    const std::vector<std::uint32_t>& ringArea() const { return ringArea_; }
    float* tables() { return tables_.data(); }

    float stateFloat(int index) const { return floatOf(stateWordsData()[index]); }
    std::int32_t stateInt(int index) const { return static_cast<std::int32_t>(stateWordsData()[index]); }
    // A double fills the words index and index + 1. It is copied out because a word index does not
    // promise the alignment of a double.
    double stateDouble(int index) const {
        double value;
        std::memcpy(&value, stateWordsData() + index, 8);
        return value;
    }
    // Takes raw bits, so a float goes through bitsOf() first. The index is not checked, and one at
    // or beyond stateWords() would overwrite a guard.
    void setState(int index, std::uint32_t bits) { stateArea_[guardWords + static_cast<std::size_t>(index)] = bits; }

    // Compares integers, since the guard word is a NaN and would differ from itself as a float.
    bool guardsIntact() const {
        for (std::size_t i = 0; i < guardWords; ++i) {
            if (stateArea_[i] != guardWord || ringArea_[i] != guardWord) return false;
            if (ringArea_[ringArea_.size() - 1 - i] != guardWord) return false;
        }
        // Starts right after the words of the layout in use, so for mono the unused stereo word is
        // checked along with the trailing guards.
        for (std::size_t i = guardWords + stateWords(); i < stateArea_.size(); ++i) {
            if (stateArea_[i] != guardWord) return false;
        }
        return true;
    }

    // One call with explicit channel records.
    void call(DynaraProcessFunction function, const ProcessChannelDesc* inputs, std::int32_t channelCount,
              std::int32_t sampleCount, const ProcessChannelDesc* outputs, std::int32_t* processed) {
        // The order is fixed: work buffer first, release tables second. The filler values and the
        // 0xdeadbeef argument are nonzero here and zero in callPlain(), so a result that depended
        // on them would differ between the two.
        ExternalBufferRef externals[2] = {{ring(), {1, 2, 3}}, {tables_.data(), {4, 5, 6}}};
        function(inputs, channelCount, sampleCount, outputs, 0xdeadbeefu, processed, &coefs, state(), externals);
    }

    // One call of the plain reading of the chain, as the given target runs it.
    void callPlain(const DynaraPlain::TargetSettings& settings, bool stereoFunction, const ProcessChannelDesc* inputs,
                   std::int32_t channelCount, std::int32_t sampleCount, const ProcessChannelDesc* outputs,
                   std::int32_t* processed) {
        ExternalBufferRef externals[2] = {{ring(), {}}, {tables_.data(), {}}};
        // The function is chosen apart from the channel count, which lets the stereo function run
        // with one channel. The mono reading takes only the input guard from the target settings.
        if (stereoFunction) {
            DynaraPlain::processStereoAsTarget(settings, inputs, channelCount, sampleCount, outputs, 0, processed,
                                               &coefs, state(), externals);
        } else {
            DynaraPlain::processMono(settings.inputGuard, inputs, channelCount, sampleCount, outputs, 0, processed,
                                     &coefs, state(), externals);
        }
    }

    // A call on separate buffers with stride 1 (right channel ignored by one-channel paths).
    void run(DynaraProcessFunction function, Path path, const float* left, const float* right, float* outLeft,
             float* outRight, std::int32_t sampleCount, std::int32_t* processed) {
        // Both records are filled in for every path, and channelsOf(path) tells the function how
        // many count. The casts are needed because the record type has a non-const pointer for
        // inputs as well.
        const ProcessChannelDesc inputs[2] = {{const_cast<float*>(left), 1, {7, 7, 7}},
                                              {const_cast<float*>(right), 1, {7, 7, 7}}};
        const ProcessChannelDesc outputs[2] = {{outLeft, 1, {8, 8, 8}}, {outRight, 1, {8, 8, 8}}};
        call(function, inputs, channelsOf(path), sampleCount, outputs, processed);
    }

    void runPlain(const DynaraPlain::TargetSettings& settings, Path path, const float* left, const float* right,
                  float* outLeft, float* outRight, std::int32_t sampleCount, std::int32_t* processed) {
        const ProcessChannelDesc inputs[2] = {{const_cast<float*>(left), 1, {}}, {const_cast<float*>(right), 1, {}}};
        const ProcessChannelDesc outputs[2] = {{outLeft, 1, {}}, {outRight, 1, {}}};
        callPlain(settings, stereoLayout(path), inputs, channelsOf(path), sampleCount, outputs, processed);
    }

    // Public so that a test can change single words between calls; the block is passed by address,
    // so a change holds from the next call on.
    DynaraCoefBlock coefs;

private:
    bool stereo_;
    std::vector<float> tables_;
    std::vector<std::uint32_t> stateArea_;
    std::vector<std::uint32_t> ringArea_;
    std::size_t ringWords_ = 0;
};

// The path given here and to run() has to match the layout the instance was built with,
// stereoLayout(path); neither function checks it.
inline DynaraProcessFunction functionFor(const DynaraFixture::KernelLibrary& library, Path path) {
    return path == Path::mono ? library.mono() : library.stereo();
}

}  // namespace KernelHarness
