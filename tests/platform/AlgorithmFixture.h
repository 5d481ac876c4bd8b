// A small algorithm on the framework's base and a process runner that records what the
// framework asks of it, for the algorithm base's tests.
#pragma once

#include "OrvantaErrors.h"
#include "OrvantaExecCallback.h"
#include "OrvantaResContainer.h"
#include "cALGORITHM.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace orvanta_test {

// Records every command; answers `answer` to all of them.
struct FakeRunner {
    // Holds a copy of one delivered buffer. The words are copied because the runner does not own
    // the chain it is handed, so a test can read them after the call has returned.
    struct Delivered {
        long type;
        long position;
        std::vector<std::uint32_t> words;
    };
    std::vector<long> selectors;
    OrvantaExecProcessCode code{};
    std::string functionName;
    std::vector<unsigned char> image;
    std::vector<Delivered> delivered;
    // Reads go through at(), so a word index outside 0 to 63 throws instead of returning
    // something. A negative index turns into a huge size_t and throws too.
    std::vector<std::uint32_t> states = std::vector<std::uint32_t>(64, 0);
    // Stays -1 until a mute command arrives, which lets a test tell "never sent" from "sent with
    // 0".
    long muted = -1;
    // Any value but 0 turns every command into a refusal: the selector is still recorded, but
    // nothing else in the runner changes.
    long answer = 0;
    std::optional<std::uint32_t> randomSeed;  // answered to kOrvantaExecGetRandomSeed when set

    // Matches the callback's shape, where refCon carries the address of the FakeRunner as an
    // integer. The selector is stored before the refusal check, so the list shows the order of all
    // commands, refused ones included.
    static long Call(long selector, long refCon, void* a, void* b, void*) {
        auto* self = reinterpret_cast<FakeRunner*>(refCon);
        self->selectors.push_back(selector);
        if (self->answer != 0) return self->answer;
        switch (selector) {
            case kOrvantaExecLoadProcessCode:
                // This copies the structure but not the image behind its pointer, so the name and
                // the image bytes are taken into members of their own below.
                self->code = *static_cast<const OrvantaExecProcessCode*>(a);
                self->functionName = self->code.functionName;
                self->image.assign(static_cast<const unsigned char*>(self->code.image),
                                   static_cast<const unsigned char*>(self->code.image) + self->code.imageSize);
                return 0;
            case kOrvantaExecDeliverBuffers:
                // A null chain delivers nothing and still succeeds. Word counts are in 32-bit
                // words, so a buffer of 3 words copies 12 bytes.
                for (auto* buffer = static_cast<const BUFFER_HEADER*>(a); buffer != nullptr; buffer = buffer->next) {
                    Delivered copy{buffer->type, buffer->startPosition, std::vector<std::uint32_t>(buffer->wordCount)};
                    std::memcpy(copy.words.data(), buffer->data, copy.words.size() * 4);
                    self->delivered.push_back(copy);
                }
                return 0;
            case kOrvantaExecReadStateWords: {
                auto* requests = static_cast<OrvantaExecWordRequest*>(a);
                // Here b is the number of requests passed in a pointer argument, not an address.
                for (std::intptr_t i = 0; i < reinterpret_cast<std::intptr_t>(b); ++i) {
                    requests[i].value = self->states.at(static_cast<std::size_t>(requests[i].wordIndex));
                    // The reset comes after the read, so the caller gets the old word: a state of
                    // 9 with a reset word of 0 answers 9 and leaves 0. The index needs no second
                    // check, as at() has already thrown for a bad one.
                    if (requests[i].reset != 0)
                        self->states[static_cast<std::size_t>(requests[i].wordIndex)] = requests[i].resetWord;
                }
                return 0;
            }
            case kOrvantaExecSetMute:
                // The mute value itself travels in the pointer argument, so it must not be
                // dereferenced.
                self->muted = static_cast<long>(reinterpret_cast<std::intptr_t>(a));
                return 0;
            case kOrvantaExecReleaseProcessCode:
                return 0;
            case kOrvantaExecGetRandomSeed:
                // Without a seed the runner answers as one that does not know the command, which
                // is how a test reaches that path.
                if (!self->randomSeed) return kOrvantaExecUnknownSelector;
                *static_cast<std::uint32_t*>(a) = *self->randomSeed;
                return 0;
            default:
                return kOrvantaExecUnknownSelector;
        }
    }
};

// Maps states 0 to 1000 onto the range without rounding or clamping: with -60 to 20, state 500
// gives -60 + 80 * 0.5 = -20.
inline double LinearTo(double state, sSCALE_INFO* scale) {
    return scale->minimum + (scale->maximum - scale->minimum) * state * 0.001;
}
// The inverse of LinearTo: -20 in the range -60 to 20 gives 40 / 80 * 1000 = 500. Maximum and
// minimum must differ, as their difference is the divisor.
inline double LinearFrom(double value, sSCALE_INFO* scale) {
    return (value - scale->minimum) / (scale->maximum - scale->minimum) * 1000.0;
}
// Appends to the text without clearing it, and goes by the real-world value alone.
inline void ShowWord(double, double realWorld, OCFixedStringBase& text) {
    text.append(realWorld != 0.0 ? "on" : "off");
}

// Fills every coefficient word with its index (a fraction), keeps no state of its own.
class TestAlgorithm : public cALGORITHM {
public:
    TestAlgorithm(OrvantaComponentInfo& info, OTResContainerType* container) : cALGORITHM(info, container) {
        // RI2M gets one channel each way; any other code gets two.
        inputCount = outputCount = info.subComponentCode == OUFourCC("RI2M") ? 1 : 2;
    }
    using cALGORITHM::activeSetup;
    using cALGORITHM::bypassState;
    using cALGORITHM::processActive;
    int paramChanges = 0;
    unsigned long lastChanged = 999;
    int copies = 0;

    // Parameter lists name their scales, and a name absent from the map makes the whole list
    // unusable, so this has to be registered before a list that uses it is read.
    long PrepareScaleFunctionsMapSelf(ScaleFunctionsMap& scales) override {
        scales[OCFixedString<127>("DynaraScale")] = {LinearTo, LinearFrom};
        return 0;
    }
    long PrepareDisplayFunctionsMapSelf(DisplayFunctionsMap& displays) override {
        displays[OCFixedString<127>("DisplayRLSType")] = ShowWord;
        return 0;
    }
    // Setup B adds 100 so that the two setups can be told apart in what is delivered: index 3 is
    // converted from 3 in one and from 103 in the other.
    BUFFER_HEADER* InitCoefsSelf() override {
        for (long i = 0; i < GetCoefsNum(); ++i)
            fracConverter(static_cast<double>(i) + (activeSetup == eSetupB ? 100.0 : 0.0),
                          GetPointerToCoef(activeSetup, i));
        BUFFER_HEADER* buffer = NewBuffer(1, bufferTarget, 1, coefsStart, GetCoefsNum(), 0);
        // The bypass set is derived from the ordinary one, so it is built here, after the loop
        // above has filled its source and just before its address is taken.
        const char* source = bypassState != 0 ? (SetBypassCoefsSelf(), GetPointerToBypassCoef(activeSetup, 0))
                                              : GetPointerToCoef(activeSetup, 0);
        // NewBuffer's result may be null; the coefficients in memory are then filled all the same
        // and null is returned.
        if (buffer != nullptr) std::memcpy(buffer->data, source, static_cast<std::size_t>(GetCoefsSize()));
        return buffer;
    }
    // The bypass set equals the ordinary one except for its last word, which becomes 1.0. With 25
    // coefficients that is index 24, so a test can recognise the set by one word. It needs at
    // least one coefficient and touches the active setup alone.
    void SetBypassCoefsSelf() override {
        std::memcpy(GetPointerToBypassCoef(activeSetup, 0), GetPointerToCoef(activeSetup, 0),
                    static_cast<std::size_t>(GetCoefsSize()));
        fracConverter(1.0, GetPointerToBypassCoef(activeSetup, GetCoefsNum() - 1));
    }
    // Asks for a buffer for the states and, if external buffer 0 exists, a second one for its
    // area, placed after the first in the chain. No data is written into either here.
    BUFFER_HEADER* InitStatesSelf() override {
        BUFFER_HEADER* states = NewBuffer(0, bufferTarget, 0, statesStart, GetStatesNum(), 0);
        const sEXT_BUFF* work = GetExternalBuffer(0);
        BUFFER_HEADER* ring = work != nullptr
                                  ? NewBuffer(500, bufferTarget, 0, work->address, work->entryCount, work->attribute)
                                  : nullptr;
        return ChainBufs(states, ring);
    }
    long GetInitialStatesSelf(char* destination) override {
        // fracConverter returns how far it moved on in the destination, so the loop works for any
        // word size the converter writes.
        for (long i = 0; i < GetStatesNum(); ++i) destination += fracConverter(0.25, destination);
        return 1;
    }
    // Counts the call first, then sends one coefficient, at the start of the coefficient area.
    // Real-world values begin at entry 2 of a parameter's value array, after the states, hence the
    // + 2 on the setup. An index outside the list throws from at().
    BUFFER_HEADER* UpdateParamStateSelf(unsigned long index) override {
        ++paramChanges;
        lastChanged = index;
        BUFFER_HEADER* update = NewBuffer(1, bufferTarget, 1, coefsStart, 1, 0);
        if (update != nullptr) fracConverter(GetParamVector()->at(index).value[activeSetup + 2], update->data);
        return update;
    }
    // Like the product's gate-energy meter, meter 5 refreshes meters 24 and 25 with its own.
    long UpdateMeterParamSelf(unsigned long index) override {
        meterCalls.push_back(index);
        std::vector<sCONTROL_PARAM>& params = *GetParamVector();
        params[index].updateFlag = 3;
        // Scales the reading to the state range, so 0.5 is stored as state 500.
        params[index].value[activeSetup] = ReadVU(21, 1, -1.0) * 1000.0;
        // Marks the other two as updated without giving them a value. Indexing is unchecked, so
        // the list must hold at least 26 parameters when meter 5 is refreshed.
        if (index == 5) params[24].updateFlag = params[25].updateFlag = 3;
        return 0;
    }
    std::vector<unsigned long> meterCalls;
    void CopySetupSelf(long, long) override { ++copies; }
};

// The array type admits literals of exactly four letters, and everything but the code and the host
// kind stays zero.
inline OrvantaComponentInfo Component(const char (&code)[5], bool dsp = false) {
    OrvantaComponentInfo info{};
    info.subComponentCode = OUFourCC(code);
    info.hostKind = dsp ? OrvantaComponentInfo::eHostDSP : OrvantaComponentInfo::eHostNative;
    return info;
}

// The definition module, opened once per test.
class DefinitionModule : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW makes an unresolved symbol fail here, with a message from dlerror, rather than
        // in the middle of a test.
        module = dlopen(ORVANTA_DEFINITION_FIXTURE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        ASSERT_EQ(RMAttachResContainer(module, &container, 0), 0);
    }
    void TearDown() override {
        // Runs even when SetUp stopped early, so the container may still be null, which detaching
        // accepts. Anything that uses the container must be gone before this point.
        RMDetachResContainer(&container);
        if (module != nullptr) dlclose(module);
    }
    void* module = nullptr;
    OTResContainerType* container = nullptr;
};

}  // namespace orvanta_test
