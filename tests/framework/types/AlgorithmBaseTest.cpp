#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AlgorithmFrameworkStandIn.h"

namespace {

// What the last converter call received.
struct ConverterCall {
    // The count tells a converter that was not called from one that was called with zeros.
    int calls = 0;
    double value = 0.0;
    long intValue = 0;
    char* destination = nullptr;
    // Starts at -1 because the base is expected to pass 0, so a 0 found here must come from a real
    // call.
    long third = -1;
};
// Shared by the free functions below, which have no object to keep state in. SetUp resets them.
ConverterCall fracCall, fixCall, intCall, dfracCall;

// Writes a real 4-byte float, so that a test can read the coefficient back from the block. The
// bytes go through memcpy because the destination is a char pointer with no promise of float
// alignment.
long Frac(double value, char* destination) {
    ++fracCall.calls;
    fracCall.value = value;
    fracCall.destination = destination;
    const float word = static_cast<float>(value);
    std::memcpy(destination, &word, sizeof word);
    return 4;
}
// Records the call and leaves the destination untouched, so tests can check where a fixed-point
// word would go but not its contents.
long Fix(double value, char* destination) {
    ++fixCall.calls;
    fixCall.value = value;
    fixCall.destination = destination;
    return 4;
}
long Int(long value, char* destination) {
    ++intCall.calls;
    intCall.intValue = value;
    intCall.destination = destination;
    return 4;
}
// Takes a third argument, unlike the other converters, and returns 8 where they return 4.
long DFrac(double value, char* destination, long third) {
    ++dfracCall.calls;
    dfracCall.value = value;
    dfracCall.destination = destination;
    dfracCall.third = third;
    return 8;
}

// Opens the base's state to the tests, as a derived algorithm sees it.
class TestAlgorithm : public cALGORITHM {
public:
    // The base gets a null resource container, which GetPluginResContainerRef later hands back.
    // The converters must be set before any Convert call, since the base reaches them through
    // these members.
    explicit TestAlgorithm(OrvantaComponentInfo& info) : cALGORITHM(info, nullptr) {
        fracConverter = Frac;
        fixConverter = Fix;
        intConverter = Int;
        dfracConverter = DFrac;
    }
    using cALGORITHM::activeSetup;
    using cALGORITHM::capabilityFlags;
    using cALGORITHM::coefsNum;
    using cALGORITHM::statesNum;
    using cALGORITHM::wordSize;
    using cALGORITHM::execCallBack;
    using cALGORITHM::execRefCon;
    using cALGORITHM::presetResourceNumber;
    using cALGORITHM::optimalRefreshRate;

    // The protected default hooks, called from outside for the tests.
    long CallProtectedDefaults() {
        // Adds up the results of the hooks that return a number, so one comparison with 0 covers
        // them together. The void hooks that follow have no result and need only return.
        long sum = ChangeSampleRateSelf() + FinishCreateSelf() + InitDataSelf() + SetExecCallBackSelf(nullptr, 1) +
                   ReceiveMessageSelf(nullptr, 0) + DisplayMessageSelf("text");
        DisposeSelf();
        InitProcessCodeSelf();
        SetTempoSelf();
        UpdateSkin();
        CopySetupSelf(0, 1);
        SetTrimModeRatioSelf(0.5);
        ChangeStreamOutInSizeSelf(nullptr);
        SetTimeCodeDataSelf(nullptr);
        ActivatePluginSpecificToolBarSelf(OCFixedString<15>("bar"));
        PreScanSelf(nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr);
        UpdateProcessCodeDescsSelf();
        // Pointer results cannot join the sum, so a non-null one adds 1 instead. The test stops at
        // the first non-null pointer, and the hooks after it are then not called.
        if (DragParamSelf(0, 1.0) != nullptr || UpdateParamStateSelf(0) != nullptr || InitCoefsSelf() != nullptr ||
            InitStatesSelf() != nullptr)
            ++sum;
        return sum;
    }
};

// Owns the component info that the constructor takes by reference. It is a fixture member, so it
// outlives an algorithm declared inside a test body.
class AlgorithmBase : public testing::Test {
protected:
    void SetUp() override {
        // The chained assignment copies one fresh record into all four, so call counts start at 0
        // in whichever order the tests run.
        fracCall = fixCall = intCall = dfracCall = ConverterCall{};
        info.subComponentCode = OUFourCC("RI2S");
    }
    OrvantaComponentInfo info{};
};

// Pairs a flag word with the answers expected from the eight queries, in the order in which the
// test calls them.
struct CapabilityCase {
    unsigned long flags;
    std::vector<bool> expected;  // tempo, MIDI in, MIDI out, track, beat, process, veclib, var I/O
};

class AlgorithmCapabilities : public AlgorithmBase, public testing::WithParamInterface<CapabilityCase> {};

// Position n in the vector, counted from 0, reads bit n + 1. With 0x24, bits 2 and 5 are set, so
// positions 1 (MIDI in) and 4 (beat) are true and the other six are false.
TEST_P(AlgorithmCapabilities, EachTestReadsItsOwnBit) {
    TestAlgorithm alg(info);
    alg.capabilityFlags = GetParam().flags;
    const std::vector<bool> actual = {alg.IsTempoListener(),    alg.IsMidiListener(),
                                      alg.IsMidiBroadcaster(),  alg.IsTrackInfoListener(),
                                      alg.IsBeatInfoListener(), alg.IsUsesFunctionFromProcess(),
                                      alg.IsUsesVecLibSetup(),  alg.CanProcessVarIO()};
    EXPECT_EQ(actual, GetParam().expected);
}

// 0x1FE sets bits 1 to 8 and turns on every query, while 0x1 and 0xFFFFFE01 set bits outside that
// range and must turn on none. A query with a mask too wide would fail on the last case.
INSTANTIATE_TEST_SUITE_P(Cases, AlgorithmCapabilities,
                         testing::Values(CapabilityCase{0x1, {false, false, false, false, false, false, false, false}},
                                         CapabilityCase{0x1FE, {true, true, true, true, true, true, true, true}},
                                         CapabilityCase{0x100, {false, false, false, false, false, false, false, true}},
                                         CapabilityCase{0x24, {false, true, false, false, true, false, false, false}},
                                         CapabilityCase{0xFFFFFE01,
                                                        {false, false, false, false, false, false, false, false}}));

// Sizes are in bytes: 25 words of 4 bytes give 100 and 22 give 88. Changing to 23 words of 8 bytes
// gives 184, which shows that the size is worked out at the call and not kept from before.
TEST_F(AlgorithmBase, BlockSizesAreWordCountsTimesWordSize) {
    TestAlgorithm alg(info);
    alg.coefsNum = 25;
    alg.statesNum = 22;
    alg.wordSize = 4;
    EXPECT_EQ(alg.GetCoefsNum(), 25);
    EXPECT_EQ(alg.GetStatesNum(), 22);
    EXPECT_EQ(alg.GetCoefsSize(), 100);
    EXPECT_EQ(alg.GetStatesSize(), 88);
    alg.statesNum = 23;
    alg.wordSize = 8;
    EXPECT_EQ(alg.GetStatesSize(), 184);
}

TEST_F(AlgorithmBase, ConvertersWriteIntoTheActiveSetupsBlock) {
    TestAlgorithm alg(info);
    alg.activeSetup = eSetupB;
    alg.ConvertFracToCoefs(0.25, 3);
    EXPECT_EQ(fracCall.destination, standin::CoefBlock(eSetupB) + 3 * 8);
    EXPECT_EQ(fracCall.value, 0.25);
    float written = 0.0f;
    // Reads the float back from the block itself, which shows that the pointer given to the
    // converter was the real storage. 0.25 is exact in a float, so equality is a fair test.
    std::memcpy(&written, standin::CoefBlock(eSetupB) + 3 * 8, sizeof written);
    EXPECT_EQ(written, 0.25f);

    // The integer 3 arrives at the converter as the double 3.0.
    alg.ConvertFixToCoefs(3, 7);
    EXPECT_EQ(fixCall.value, 3.0);
    EXPECT_EQ(fixCall.destination, standin::CoefBlock(eSetupB) + 7 * 8);

    // Switching the active setup must redirect the next conversion, so the base has to look it up
    // at each call.
    alg.activeSetup = eSetupA;
    alg.ConvertIntToCoefs(-17, 12);
    EXPECT_EQ(intCall.intValue, -17);
    EXPECT_EQ(intCall.destination, standin::CoefBlock(eSetupA) + 12 * 8);
    EXPECT_EQ(standin::LastCoefSetup(), eSetupA);
    EXPECT_EQ(standin::LastCoefIndex(), 12);

    alg.ConvertDFracToCoefs(0.5, 24);
    EXPECT_EQ(dfracCall.value, 0.5);
    // The record started at -1, so this 0 was passed by the base.
    EXPECT_EQ(dfracCall.third, 0);
    EXPECT_EQ(dfracCall.destination, standin::CoefBlock(eSetupA) + 24 * 8);
    // Four conversions made four calls in total, so none of them ran a second converter as well.
    EXPECT_EQ(fracCall.calls + fixCall.calls + intCall.calls + dfracCall.calls, 4);
}

TEST_F(AlgorithmBase, AccessorsReadAndWriteTheBaseState) {
    TestAlgorithm alg(info);
    alg.SetUndoLevel(32);
    alg.SetUndoType(cALGORITHM::eUndoSetups);
    EXPECT_EQ(alg.GetUndoLevel(), 32u);
    EXPECT_EQ(alg.GetUndoType(), cALGORITHM::eUndoSetups);
    // The lambda returns 5, a value that the call two lines below can recognise as coming from
    // this very callback.
    alg.execCallBack = [](long, long, void*, void*, void*) -> long { return 5; };
    alg.execRefCon = 77;
    EXPECT_EQ(alg.GetExecCallBack()(0, 0, nullptr, nullptr, nullptr), 5);
    EXPECT_EQ(alg.GetlExecRefCon(), 77);
    alg.presetResourceNumber = 1000;
    alg.optimalRefreshRate = 30;
    EXPECT_EQ(alg.GetPresetResourceNumber(), 1000);
    EXPECT_EQ(alg.GetOptimalRefreshRate(), 30u);
    EXPECT_EQ(alg.GetPluginResContainerRef(), nullptr);
    // The resize goes through one call and is seen through the next, so the accessor must give
    // access to the stored vector and not to a copy.
    alg.GetParamVector()->resize(27);
    EXPECT_EQ(alg.GetParamVector()->size(), 27u);
    EXPECT_EQ(alg.GetCD().subComponentCode, OUFourCC("RI2S"));
    // Nothing in this test chose a setup, so this is the state of a new object.
    EXPECT_EQ(alg.GetActiveSetup(), eSetupA);
}

TEST_F(AlgorithmBase, DefaultHooksReturnZeroNullOrNothing) {
    TestAlgorithm alg(info);
    EXPECT_EQ(alg.CallProtectedDefaults(), 0);
    EXPECT_EQ(alg.SetSkin(), 0);
    EXPECT_EQ(alg.SetMuteSelf(true), nullptr);
    EXPECT_EQ(alg.SetDelaySelf(64), nullptr);
    OCDelayInfo delay;
    delay.processingDelay = 9;
    EXPECT_EQ(alg.GetDelayInfoSelf(&delay), 0);
    EXPECT_EQ(delay.processingDelay, 9);  // fills nothing
    EXPECT_EQ(alg.SetProcessActiveSelf(1) + alg.SetSideChainNum(2) + alg.InitDefaultGUISelf(nullptr) +
                  alg.DefaultGUIFinishCreateSelf(nullptr) + alg.DestroyDefaultGUISelf(nullptr),
              0);
    cALGORITHM::ScaleFunctionsMap scales;
    cALGORITHM::DisplayFunctionsMap displays;
    cALGORITHM::DrawClassFactoryMap draws;
    cALGORITHM::MouseDeltaFunctionsMap deltas;
    cALGORITHM::ParamExtensionFactoryMap extensions;
    EXPECT_EQ(alg.PrepareScaleFunctionsMapSelf(scales) + alg.PrepareDisplayFunctionsMapSelf(displays) +
                  alg.PrepareDrawClassFactoryMapSelf(draws) + alg.PrepareMouseDeltaFunctionsMapSelf(deltas) +
                  alg.PrepareParamExtensionFactoryMapSelf(extensions),
              0);
    EXPECT_TRUE(scales.empty() && displays.empty() && draws.empty() && deltas.empty() && extensions.empty());
    orMIDI::OrvantaMidiEvent event;
    // Starts as true, so a default that cleared the flag would be noticed.
    bool handled = true;
    EXPECT_EQ(alg.MidiProcessInputSelf(event, handled), 0);
    EXPECT_TRUE(handled);
    // A value other than zero, so that a default which wrote 0 to the level would show.
    double level = 0.75;
    alg.ReadMeterSelf(0, nullptr, level);
    EXPECT_EQ(level, 0.75);
    orXML::CXMLElement* noElement = nullptr;
    EXPECT_EQ(alg.LoadFromPresetSelf(static_cast<CPresetInfo*>(nullptr), eSetupA) +
                  alg.SaveToPresetSelf(static_cast<CPresetInfo*>(nullptr), eSetupB),
              0);
    (void)noElement;
    EXPECT_EQ(alg.UpdateMeterParamSelf(3), 0);
    EXPECT_EQ(alg.GetInitialStatesSelf(nullptr), 0);
    alg.SetBypassSelf();
    alg.SetBypassCoefsSelf();
    alg.Meters_ExecuteTrim(1.0);
}

TEST_F(AlgorithmBase, DefaultsThatAreNotZero) {
    TestAlgorithm alg(info);
    // Starts with text in it, because an empty name could not show that the call clears it.
    OCFixedString<255> name("abc");
    alg.GetMidiPortName(name);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(name.c_str()[0], '\0');
    std::vector<OCDynamicFactoryPreset> directories(2);
    directories[1].id = 4;
    // The result is -1, yet the caller's vector must keep both its size and its contents. The id
    // of 4 marks the second entry for that check.
    EXPECT_EQ(alg.GetPluginDynamicFactoryPresetsDirectories(directories), -1);
    ASSERT_EQ(directories.size(), 2u);
    EXPECT_EQ(directories[1].id, 4);
    for (const char* className : {"SliderToggle", "Slider", ""})
        EXPECT_EQ(alg.CreateSpecificControls(nullptr, OCFixedString<63>(className)), nullptr);
}

// The stage counter drives both threads: 1 means the lock is held, 2 asks for its release and 3
// means it is free. A second thread must be the holder, since a recursive lock would let its own
// holder in again.
TEST_F(AlgorithmBase, TryLockFailsWhileAnotherThreadHoldsTheMutex) {
    TestAlgorithm alg(info);
    std::atomic<int> stage{0};
    std::thread holder([&] {
        alg.LockAlg();
        stage = 1;
        while (stage.load() != 2) std::this_thread::yield();
        alg.UnLockAlg();
        stage = 3;
    });
    while (stage.load() != 1) std::this_thread::yield();
    // EXPECT and not ASSERT, because an early return would leave the holder spinning and destroy a
    // joinable std::thread, which ends the program.
    EXPECT_FALSE(alg.TryLockAlg());
    stage = 2;
    while (stage.load() != 3) std::this_thread::yield();
    holder.join();
    // A successful try takes the lock, so it must be paired with the unlock that follows.
    EXPECT_TRUE(alg.TryLockAlg());
    alg.UnLockAlg();
    EXPECT_EQ(alg.GetProcessSemaphoreIDPtr()->tryobtain(), true);
    alg.GetProcessSemaphoreIDPtr()->release();
}

// The meter listener is a base of the algorithm. Deleting through it needs a virtual destructor,
// which runs the derived destructors and frees the address that new returned, even if the base
// lies at an offset inside the object.
TEST_F(AlgorithmBase, DeletingThroughTheMeterListenerDestroysTheWholeObject) {
    OCMeterManager::Listener* listener = new TestAlgorithm(info);
    delete listener;  // AddressSanitizer reports a mismatched or partial delete
}

}  // namespace
