// The algorithm base over the shipped definition resources: creation, parameters, setups, the
// process code handed to the runner, buffers, meters, bypass and the sample-rate limits.
#include "AlgorithmFixture.h"

#include "CPresetsManager.h"
#include "OURand.h"
#include "OrvantaWordConverters.h"

#include <cmath>
#include <memory>
#include <thread>

namespace {

using orvanta_test::Component;
using orvanta_test::DefinitionModule;
using orvanta_test::FakeRunner;
using orvanta_test::TestAlgorithm;

// Shared ground for the tests below. Each test creates its algorithms as locals, so they are
// destroyed before the runner, whose address Init hands to them.
class AlgorithmBase : public DefinitionModule {
protected:
    // The array reference accepts only string literals of four characters plus the terminator. A
    // failed FinishCreate is recorded but the algorithm is still returned, so the test carries on
    // with it.
    std::unique_ptr<TestAlgorithm> Create(const char (&code)[5], bool dsp = false) {
        info = Component(code, dsp);
        auto algorithm = std::make_unique<TestAlgorithm>(info, container);
        EXPECT_EQ(algorithm->FinishCreate(), 0);
        return algorithm;
    }
    // Sample rate, runner, process code and data, as OP_InitAlgToHardware does.
    long Init(TestAlgorithm& algorithm, long rate = 48000) {
        // The rate has to be set first, because InitProcessCode and InitData refuse one that is
        // out of range. Each later step runs only if the one before returned 0, and the first
        // error is the result.
        algorithm.SetSampleRate(rate);
        // The runner's address travels as a long, which requires a long as wide as a pointer, as
        // on 64-bit Linux.
        long result = algorithm.SetExecCallBack(FakeRunner::Call, reinterpret_cast<long>(&runner));
        if (result == 0) result = algorithm.InitProcessCode();
        if (result == 0) result = algorithm.InitData();
        return result;
    }
    // at() throws on a bad index, so a wrong number in a test fails it instead of reading past the
    // list.
    const sCONTROL_PARAM& Param(TestAlgorithm& algorithm, std::size_t index) {
        return algorithm.GetParamVector()->at(index);
    }

    // Overwritten by each Create, so after two calls it describes the later component.
    OrvantaComponentInfo info{};
    FakeRunner runner;
};

TEST_F(AlgorithmBase, FinishCreateReadsTheParameterListForTheSubComponent) {
    // The other edition is created afterwards on purpose of comparison: the values checked on the
    // first object must survive the reading of a second list.
    auto second = Create("RI2S");
    auto first = Create("ONDS");
    ASSERT_EQ(second->GetParamVector()->size(), 27u);
    EXPECT_STREQ(Param(*second, 0).name.c_str(), "PARAM_COMP_THRESH");
    EXPECT_STREQ(Param(*second, 26).name.c_str(), "PARAM_RLS_TYPE");
    EXPECT_EQ(second->GetUndoLevel(), 32u);
    // Per sub-component values: the output meter's minimum, the second edition's switches.
    EXPECT_EQ(Param(*second, 3).scaleInfo.minimum, -60.0);
    EXPECT_EQ(Param(*first, 3).scaleInfo.minimum, -96.0);
    EXPECT_EQ(Param(*second, 21).value[2], 1.0);  // PARAM_COMPRESSOR_ON takes its parent's all, adds 1
    EXPECT_EQ(Param(*first, 21).value[2], 0.0);
    EXPECT_STREQ(Param(*second, 22).label.c_str(), "Leveler");  // from its parent
    EXPECT_TRUE(Param(*second, 3).flags.Test(eParamFlagNotSavable));
    EXPECT_TRUE(Param(*second, 0).flags.Test(eParamFlagPositiveTextEntryToNegative));
    // Initial values: a state, a real-world value, a reset value when there is no initial one.
    EXPECT_EQ(Param(*second, 0).value[0], 1000.0);
    EXPECT_EQ(Param(*second, 14).value[2], -25.0);
    EXPECT_EQ(Param(*second, 14).value[3], -25.0);
    EXPECT_EQ(Param(*second, 5).value[2], -80.0);
    // The framework's scales and display functions.
    const sCONTROL_PARAM& gateRelease = Param(*second, 2);  // linear 10..250, state 500
    // Halfway along the linear scale: 10 + 0.5 * (250 - 10) = 130.
    EXPECT_DOUBLE_EQ(gateRelease.StateToRealWorld(500.0), 130.0);
    EXPECT_DOUBLE_EQ(gateRelease.RealWorldToState(250.0), 1000.0);
    const sCONTROL_PARAM& attack = Param(*second, 10);  // logarithmic 10..1000
    // Halfway along the logarithmic scale: 10 * (1000 / 10)^0.5 = 100. The tolerance allows for
    // rounding in the power function.
    EXPECT_NEAR(attack.StateToRealWorld(500.0), 100.0, 1e-9);
    EXPECT_NEAR(attack.RealWorldToState(71.4), 426.85, 0.01);    // 1000 * ln(7.14) / ln(100)
    EXPECT_EQ(Param(*second, 16).StateToRealWorld(700.0), 1.0);  // toggle
    EXPECT_STREQ(Param(*second, 2).valueString.c_str(), "130.0");
    EXPECT_STREQ(Param(*second, 16).valueString.c_str(), "0");
    // Both algorithms use the same container, yet each sees only the presets of its own edition,
    // 10 and 12 of them.
    EXPECT_EQ(second->GetPresetsManager()->GetNumPresetsFor(*second), 10u);
    EXPECT_EQ(first->GetPresetsManager()->GetNumPresetsFor(*first), 12u);
}

TEST_F(AlgorithmBase, FinishCreateFailsCleanlyWithoutTheAlgorithmsRegistrations) {
    info = Component("RI2S");
    cALGORITHM plain(info, container);  // registers no "DynaraScale": the list cannot be read
    EXPECT_EQ(plain.FinishCreate(), kOrvantaBadDefinition);
    // A failed creation leaves no partial list behind.
    EXPECT_TRUE(plain.GetParamVector()->empty());
    EXPECT_FALSE(plain.IsFinishCreateDone());
    // Without a container the error is a different one, so the two causes can be told apart.
    cALGORITHM orphan(info, nullptr);
    EXPECT_EQ(orphan.FinishCreate(), kOrvantaNoContainer);
}

TEST_F(AlgorithmBase, HandsTheRunnerTheProcessCodeAndItsFirstData) {
    auto algorithm = Create("RI2S");
    ASSERT_EQ(Init(*algorithm), 0);
    EXPECT_EQ(runner.functionName, "OndynSproc");
    EXPECT_EQ(runner.code.statesNum, 23);
    EXPECT_EQ(runner.code.coefsNum, 25);
    EXPECT_EQ(runner.code.isNative, 1);
    EXPECT_EQ(runner.code.inputs, 2);
    ASSERT_EQ(runner.code.externalCount, 2);
    EXPECT_EQ(runner.code.externals[0].memSpace, OUFourCC("YMEM"));
    EXPECT_EQ(runner.code.externals[0].sizeInWords, 1028u);
    EXPECT_EQ(runner.code.externals[0].cyclic, 1u);
    EXPECT_EQ(runner.code.externals[1].sizeInWords, 512u);  // 256 long words: two tables of floats
    // Any of three resource types is accepted, so the test does not depend on which of them is
    // picked on the machine it runs on.
    EXPECT_EQ(runner.code.resourceType == OUFourCC("XLGN") || runner.code.resourceType == OUFourCC("XLA4") ||
                  runner.code.resourceType == OUFourCC("XLP4"),
              true);
    EXPECT_EQ(runner.image.size(), static_cast<std::size_t>(algorithm->GetQXProcessSize(eProcessorGeneric, eOSLinux)) *
                                       (runner.code.resourceType == OUFourCC("XLGN") ? 1 : runner.image.size() != 0));
    // Coefficients first, then the state buffer and the work buffer.
    ASSERT_EQ(runner.delivered.size(), 3u);
    EXPECT_EQ(runner.delivered[0].type, 1);
    EXPECT_EQ(runner.delivered[0].words.size(), 25u);
    // The test algorithm gives each coefficient a value that identifies it, here 7.0 in word 7, so
    // a shifted block would be noticed.
    EXPECT_EQ(orvanta::NativeWordToDouble(runner.delivered[0].words[7]), 7.0);
    EXPECT_EQ(runner.delivered[1].type, 0);
    EXPECT_EQ(runner.delivered[2].type, 500);
    // The work buffer is delivered at the full length declared for external 0.
    EXPECT_EQ(runner.delivered[2].words.size(), 1028u);
    const sEXT_BUFF* tables = algorithm->GetExternalBuffer(1);
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->entryCount, 256);
    EXPECT_EQ(tables->address, 1);
    // Valid indices are 0 and 1. One past the end and a negative index both give null.
    EXPECT_EQ(algorithm->GetExternalBuffer(2), nullptr);
    EXPECT_EQ(algorithm->GetExternalBuffer(-1), nullptr);
}

TEST_F(AlgorithmBase, SampleRatesOutsideTheProcessCodesRangeAreRefused) {
    auto algorithm = Create("RI2M");
    // 1999 and 192001 lie one step outside the accepted range of 2000 to 192000. Zero and a
    // negative rate are refused with the same error.
    for (long rate : {1999L, 0L, -48000L, 192001L}) {
        algorithm->SetSampleRate(rate);
        EXPECT_EQ(algorithm->InitProcessCode(), kOrvantaBadSampleRate) << rate;
    }
    // The lower limit itself is accepted.
    ASSERT_EQ(Init(*algorithm, 2000), 0);
    for (long rate : {1999L, 192001L, 1000000L})
        EXPECT_EQ(algorithm->ChangeSampleRate(rate), kOrvantaBadSampleRate) << rate;
    // The refused changes left the previous rate in place.
    EXPECT_EQ(algorithm->GetSampleRate(), 2000);
    EXPECT_EQ(algorithm->ChangeSampleRate(192000), 0);
    EXPECT_EQ(runner.code.sampleRate, 192000);  // the runner was given the code again
    algorithm->SetSampleRate(500);
    // InitData checks the rate as well, so a bad rate set after a successful start is still
    // caught.
    EXPECT_EQ(algorithm->InitData(), kOrvantaBadSampleRate);
}

TEST_F(AlgorithmBase, ParameterChangesStoreTheActiveSetupAndReturnTheHooksChain) {
    auto algorithm = Create("RI2S");
    ASSERT_EQ(Init(*algorithm), 0);
    // State 1000 is the top of the scale, so the real-world value becomes 250. In the checks below
    // value[0] is the control state, and value[2] and value[3] are the real-world values of setups
    // A and B.
    BUFFER_HEADER* update = algorithm->UpdateParamState(2, 1000.0);  // gate release, linear 10..250
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(algorithm->lastChanged, 2u);
    EXPECT_EQ(Param(*algorithm, 2).value[0], 1000.0);
    EXPECT_EQ(Param(*algorithm, 2).value[2], 250.0);
    EXPECT_EQ(Param(*algorithm, 2).value[3], 130.0);  // setup B untouched
    // The buffer that the parameter hook built comes back to the caller, with the new real-world
    // value in its first word.
    EXPECT_EQ(orvanta::NativeWordToDouble(*reinterpret_cast<std::uint32_t*>(update->data)), 250.0);
    EXPECT_EQ(algorithm->GetParamState(2), 1000.0);
    // Out-of-range states are clamped; bad indices and NaN change nothing.
    algorithm->UpdateParamState(2, 5000.0);
    EXPECT_EQ(Param(*algorithm, 2).value[0], 1000.0);
    // Remembering the count shows that the rejected calls below do not reach the hook.
    const int changes = algorithm->paramChanges;
    // The list has 27 parameters, so 27 is the first index past its end.
    EXPECT_EQ(algorithm->UpdateParamState(27, 10.0), nullptr);
    EXPECT_EQ(algorithm->UpdateParamState(2, std::nan("")), nullptr);
    EXPECT_EQ(algorithm->paramChanges, changes);
    EXPECT_EQ(algorithm->GetParamState(1000), 0.0);
}

TEST_F(AlgorithmBase, SetupsSwitchAndCopy) {
    auto algorithm = Create("RI2S");
    ASSERT_EQ(Init(*algorithm), 0);
    // Moves setup A away from the default state of 500, so that A and B can be told apart after
    // the switch.
    algorithm->UpdateParamState(2, 0.0);
    // Drops the deliveries made by Init and the parameter change, so that the count below covers
    // the switch alone.
    runner.delivered.clear();
    EXPECT_TRUE(algorithm->ChangeActiveSetup(eSetupB));
    // Switching to the setup that is already active returns false, as do the two setup numbers out
    // of range. None of the three sends anything, since only one delivery is found below.
    EXPECT_FALSE(algorithm->ChangeActiveSetup(eSetupB));
    EXPECT_FALSE(algorithm->ChangeActiveSetup(-1));
    EXPECT_FALSE(algorithm->ChangeActiveSetup(2));
    EXPECT_EQ(algorithm->GetActiveSetup(), eSetupB);
    ASSERT_EQ(runner.delivered.size(), 1u);  // the new setup's coefficients
    // Word 1 of setup B's block holds 101.0, which marks the block as B's.
    EXPECT_EQ(orvanta::NativeWordToDouble(runner.delivered[0].words[1]), 101.0);
    EXPECT_EQ(algorithm->GetParamState(2), 500.0);
    EXPECT_EQ(algorithm->CopySetup(eSetupA, eSetupB), 0);
    // Setup B is active and has just received A's values, so its state changes from 500 to 0.
    EXPECT_EQ(algorithm->GetParamState(2), 0.0);
    EXPECT_EQ(algorithm->copies, 1);
    EXPECT_EQ(algorithm->CopySetup(eSetupA, 5), kOrvantaBadSetup);
    EXPECT_TRUE(algorithm->ToggleActiveSetup());
    EXPECT_EQ(algorithm->GetActiveSetup(), eSetupA);
}

TEST_F(AlgorithmBase, BypassSendsTheBypassBlockAndBackTheActiveOne) {
    auto algorithm = Create("RI2M");
    ASSERT_EQ(Init(*algorithm), 0);
    runner.delivered.clear();
    ASSERT_NE(algorithm->SetBypass(1), nullptr);
    ASSERT_EQ(runner.delivered.size(), 1u);
    // Word 24 is where the bypass block departs from the active one: it holds 1.0 instead of 24.0.
    // Word 23 still has its usual value.
    EXPECT_EQ(orvanta::NativeWordToDouble(runner.delivered[0].words[24]), 1.0);
    EXPECT_EQ(orvanta::NativeWordToDouble(runner.delivered[0].words[23]), 23.0);
    std::vector<char> coefs(static_cast<std::size_t>(algorithm->GetCoefsSize()));
    EXPECT_EQ(algorithm->GetDSPCoefs(coefs.data()), 0);
    // Byte 96 is word 24 at 4 bytes per word. While bypass is on, GetDSPCoefs hands out the bypass
    // block.
    EXPECT_EQ(orvanta::NativeWordToDouble(*reinterpret_cast<std::uint32_t*>(&coefs[96])), 1.0);
    ASSERT_NE(algorithm->SetBypass(0), nullptr);
    EXPECT_EQ(orvanta::NativeWordToDouble(runner.delivered[1].words[24]), 24.0);
    EXPECT_EQ(algorithm->GetDSPCoefs(nullptr), kOrvantaNullArgument);
    EXPECT_EQ(algorithm->SetMute(true), 0);
    EXPECT_EQ(runner.muted, 1);
}

TEST_F(AlgorithmBase, MetersAreReadAndResetThroughTheRunner) {
    auto algorithm = Create("RI2S");
    EXPECT_EQ(algorithm->ReadVU(21, 1, -1.0), -1.0);  // no runner yet: no news
    EXPECT_EQ(algorithm->ReadVU(5, 0, 0.0), 0.0);
    ASSERT_EQ(Init(*algorithm), 0);
    // Puts 0.5 into state word 21 of the fake runner, as running process code would.
    orvanta::NativeFracConverter(0.5, reinterpret_cast<char*>(&runner.states[21]));
    // The last argument has two uses: it is written back as the reset value, and it is the result
    // when nothing can be read.
    EXPECT_EQ(algorithm->ReadVU(21, 1, -1.0), 0.5);
    EXPECT_EQ(orvanta::NativeWordToDouble(runner.states[21]), -1.0);  // reset in the runner
    // The state block has 23 words, so index 99 lies outside it and the given value comes back.
    EXPECT_EQ(algorithm->ReadVU(99, 1, -1.0), -1.0);                  // beyond the state block
    runner.states[20] = 0x12345678;
    // With a long as the last argument the word is returned as it is, without conversion to a
    // fraction.
    EXPECT_EQ(algorithm->ReadVU(20, 0, 0L), 0x12345678);
    // The meter manager drives the meter hook for every meter parameter.
    orvanta::NativeFracConverter(0.25, reinterpret_cast<char*>(&runner.states[21]));
    OCMeterManager& meters = algorithm->GetMeterManager();
    EXPECT_EQ(meters.GetNumMeters(), 7u);
    EXPECT_EQ(meters.ReadFromDSP(), 0);
    // Seven meters need only five hook calls, because the call for parameter 5 also serves 24 and
    // 25.
    EXPECT_EQ(algorithm->meterCalls, (std::vector<unsigned long>{3, 4, 5, 6, 15}));  // 24, 25 came with 5
    EXPECT_EQ(Param(*algorithm, 25).updateFlag, 3);
    double value = 0.0;
    // Meter 0 stands for parameter 3, as the meter info below confirms, and shows the 0.25 placed
    // in state word 21.
    EXPECT_EQ(meters.GetMeterValue(0, &value, nullptr), 0);
    EXPECT_DOUBLE_EQ(value, 0.25);
    OrvantaMeterInfo meterInfo{};
    EXPECT_EQ(meters.GetMeterInfo(0, meterInfo), 0);
    EXPECT_EQ(meterInfo.parameterIndex, 3);
    // With seven meters the last valid index is 6.
    EXPECT_EQ(meters.GetMeterValue(7, &value, nullptr), kOrvantaBadIndex);
}

TEST(ReleaseVU, RisesAtOnceAndFallsByTheReleasePerRefresh) {
    double time = 0.0;
    // The new level of 0.5 is above the previous 0.2, so it is taken at once.
    EXPECT_EQ(cALGORITHM::ReleaseVU(0.5, 0.2, &time, 0.9, 0.0), 0.5);
    // The new level is lower, so the previous one falls by the factor: 0.5 * 0.9 = 0.45.
    EXPECT_DOUBLE_EQ(cALGORITHM::ReleaseVU(0.1, 0.5, &time, 0.9, 0.0), 0.45);
    EXPECT_EQ(time, 1.0);
    // The fall alone would give 0.45 * 0.5 = 0.225, which is below the new level, so the new level
    // wins.
    EXPECT_EQ(cALGORITHM::ReleaseVU(0.44, 0.45, &time, 0.5, 0.0), 0.44);  // never below the new level
    // A tiny previous level must not turn a positive new level into zero.
    EXPECT_GT(cALGORITHM::ReleaseVU(1e-9, 1e-300, &time, 0.9, 0.0), 0.0);
}

TEST_F(AlgorithmBase, FactoryPresetsLoadIntoTheActiveSetup) {
    auto algorithm = Create("RI2S");
    ASSERT_EQ(Init(*algorithm), 0);
    CPresetsManager& presets = *algorithm->GetPresetsManager();
    const CPresetInfo* squash = nullptr;
    for (unsigned long i = 0; i < presets.GetNumPresetsFor(*algorithm); ++i)
        if (presets.GetPresetFor(*algorithm, i)->GetPresetName().compare("Squash") == 0)
            squash = presets.GetPresetFor(*algorithm, i);
    ASSERT_NE(squash, nullptr);
    EXPECT_EQ(squash->GetGenericType(), OUFourCC("RI2_"));
    // Plants a recognisable value in a meter, so that the check after loading shows that the
    // preset left it alone.
    algorithm->GetParamVector()->at(4).value[2] = 12.5;  // a meter: not stored by presets
    runner.delivered.clear();
    ASSERT_EQ(presets.LoadPreset(*algorithm, "Good Leakage "), 0);  // the name keeps its blank
    EXPECT_EQ(Param(*algorithm, 4).value[2], 12.5);
    // These digits give a different double from 71.4. The exact comparison therefore tells the
    // preset's value from the initial one, which setup B still holds.
    EXPECT_EQ(Param(*algorithm, 10).value[2], 71.400000000000019895);
    EXPECT_EQ(Param(*algorithm, 10).updateFlag, 3);
    EXPECT_EQ(Param(*algorithm, 10).value[3], 71.4);  // setup B keeps its value
    EXPECT_FALSE(runner.delivered.empty());           // new coefficients went to the runner
    // Names are compared exactly, so the same name without its trailing blank is not found.
    EXPECT_EQ(presets.LoadPreset(*algorithm, "Good Leakage"), kOrvantaBadIndex);
    EXPECT_EQ(presets.LoadPreset(*algorithm, "Hard Leveler"), kOrvantaBadIndex);  // the other edition's
    // This edition has ten presets, so index 10 is one past the last. The ul suffix selects
    // loading by index.
    EXPECT_EQ(presets.LoadPreset(*algorithm, 10ul), kOrvantaBadIndex);
    EXPECT_EQ(presets.LoadPreset(*algorithm, 0ul), 0);
}

TEST_F(AlgorithmBase, ProcessCodeImagesPerProcessorAndSystem) {
    auto algorithm = Create("RI2S");
    std::vector<char> none(4);
    EXPECT_EQ(algorithm->GetQXProcessSize(eProcessorPM, eOSWindows), 0);
    EXPECT_EQ(algorithm->GetQXProcessSize(eProcessorDSP56k, eOSLinux), 0);  // a native instance
    // A missing image has size 0 when asked for its size, but is an error when asked for its
    // bytes.
    EXPECT_EQ(algorithm->RetrieveQXProcessCode(eProcessorPM, eOSLinux, none.data()), kOrvantaResourceNotFound);
    EXPECT_EQ(algorithm->RetrieveQXProcessCode(eProcessorGeneric, eOSLinux, nullptr), kOrvantaNullArgument);
    // A processor value outside the enumeration is answered with size 0.
    EXPECT_EQ(algorithm->GetQXProcessSize(static_cast<ProcessorType>(77), eOSLinux), 0);
    const long size = algorithm->GetQXProcessSize(eProcessorGeneric, eOSLinux);
    ASSERT_GT(size, 0);
    std::vector<char> image(static_cast<std::size_t>(size));
    EXPECT_EQ(algorithm->RetrieveQXProcessCode(eProcessorGeneric, eOSLinux, image.data()), 0);
    // An ELF file begins with the byte 0x7f followed by the letters ELF, so the comparison starts
    // at the second byte.
    EXPECT_EQ(std::string(image.data() + 1, 3), "ELF");
}

TEST_F(AlgorithmBase, BuffersAreTheFrameworksAndChainsNeverLoop) {
    auto algorithm = Create("RI2S");
    ASSERT_EQ(Init(*algorithm), 0);
    // An unknown type, a negative word count and a count of 2^30 each give null instead of a
    // buffer.
    EXPECT_EQ(algorithm->NewBuffer(7, 0, 0, 0, 4, 0), nullptr);
    EXPECT_EQ(algorithm->NewBuffer(0, 0, 0, 0, -1, 0), nullptr);
    EXPECT_EQ(algorithm->NewBuffer(0, 0, 0, 0, 1L << 30, 0), nullptr);
    BUFFER_HEADER* a = algorithm->NewBuffer(0, 0, 0, 0, 2, 0);
    // The fourth argument is the start position and the fifth the word count, as the two checks on
    // b show.
    BUFFER_HEADER* b = algorithm->NewBuffer(1, 0, 1, 3, 4, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->wordCount, 4);
    EXPECT_EQ(b->startPosition, 3);
    // Chaining onto null starts a chain, so the second buffer becomes its head.
    EXPECT_EQ(algorithm->ChainBufs(nullptr, b), b);
    EXPECT_EQ(algorithm->ChainBufs(a, b), a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(algorithm->ChainBufs(b, a), b);  // would close a loop: refused
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(algorithm->ChainBufs(a, a), a);
    // There are 25 coefficients, so 24 is the last valid index. Setup 2 and index -1 are out of
    // range as well.
    EXPECT_EQ(algorithm->GetPointerToCoef(eSetupA, 25), nullptr);
    EXPECT_EQ(algorithm->GetPointerToCoef(2, 0), nullptr);
    EXPECT_EQ(algorithm->GetPointerToBypassCoef(eSetupB, -1), nullptr);
    EXPECT_NE(algorithm->GetPointerToBypassCoef(eSetupB, 24), nullptr);
    // A converter given no address writes nothing.
    algorithm->ConvertFracToCoefs(1.0, 99);
}

TEST_F(AlgorithmBase, ManyInstancesComeAndGoWithoutLeaks) {
    // The remainders mix both components, two sample rates, all 27 parameters and both bypass
    // states. The test counts no memory itself, so a leak becomes visible only when it runs under
    // a leak checker.
    for (int i = 0; i < 200; ++i) {
        auto algorithm = Create(i % 2 == 0 ? "RI2S" : "RI2M");
        ASSERT_EQ(Init(*algorithm, i % 3 == 0 ? 44100 : 96000), 0);
        algorithm->UpdateParamState(static_cast<unsigned long>(i % 27), 250.0);
        algorithm->SetBypass(static_cast<short>(i % 2));
        // Dispose is called before the destructor runs, so destruction has to cope with an
        // instance that was already disposed of.
        algorithm->Dispose();
    }
}

TEST(ProcessMutex, TryLockFailsWhileAnotherThreadHoldsItAndAnyThreadMayRelease) {
    orThread::ThreadMutexInited mutex;
    EXPECT_TRUE(mutex.is_init());
    // The thread has ended by the time join returns, yet the mutex stays taken. Its release then
    // comes from the main thread, which std::mutex would not allow.
    std::thread([&] { mutex.obtain(); }).join();
    EXPECT_FALSE(mutex.tryobtain());
    mutex.release();
    EXPECT_TRUE(mutex.tryobtain());
    mutex.release();
    mutex.release();  // releasing a free mutex is harmless
    EXPECT_TRUE(mutex.tryobtain());
    mutex.release();
}

TEST_F(AlgorithmBase, SignalProcessorInstancesUseTheProcessorsWordForms) {
    auto algorithm = Create("RI2M", true);
    EXPECT_FALSE(algorithm->IsNative());
    ASSERT_EQ(algorithm->GetProcessCodeManager().ProcCodeDescs().size(), 1u);
    algorithm->SetSampleRate(48000);
    ASSERT_EQ(algorithm->InitProcessCode(), 0);  // no runner: nothing needs the program's bytes
    std::uint32_t word = 0;
    // The conversion writes straight into coefficient 0 of the active setup, so InitData is not
    // needed first.
    algorithm->ConvertFracToCoefs(0.5, 0);
    std::memcpy(&word, algorithm->GetPointerToCoef(eSetupA, 0), 4);
    // The signal processor's word is a 24-bit fraction: 0.5 * 2^23 = 4194304 = 0x400000.
    EXPECT_EQ(word, 0x400000u);
    EXPECT_EQ(algorithm->GetExternalBuffer(0)->entryCount, 193);
}

}  // namespace

namespace {

TEST_F(AlgorithmBase, ASignalProcessorInstanceWithoutItsProgramIsRefused) {
    auto algorithm = Create("RI2S", true);
    algorithm->SetSampleRate(48000);
    algorithm->SetExecCallBack(FakeRunner::Call, reinterpret_cast<long>(&runner));
    // With a runner attached the program's bytes are needed, so the missing resource is an error
    // here, unlike in the test without a runner above.
    EXPECT_EQ(algorithm->InitProcessCode(), kOrvantaResourceNotFound);  // no OS56 22 in the module
    EXPECT_EQ(algorithm->InitData(), kOrvantaNotInitialised);
    // The failure comes before the first call to the runner, so the host never sees a
    // half-prepared instance.
    EXPECT_TRUE(runner.selectors.empty());
}

TEST_F(AlgorithmBase, TheFirstEditionHasNoProcessCodeButItsParameters) {
    auto algorithm = Create("ONDM");
    EXPECT_EQ(algorithm->GetParamVector()->size(), 27u);
    // Init passes on the error of the step that failed. The parameter list is usable all the same.
    EXPECT_EQ(Init(*algorithm), kOrvantaNoProcessCode);
}

// A host that answers the seed request seeds the instance's random source: OURand of the
// instance's address gives the seed's value, wherever the instance lives; a host that does not
// answer, or the instance's end, leaves the address to itself again.
TEST_F(AlgorithmBase, AHostSeedReplacesTheAddressInTheRandomSource) {
    auto algorithm = Create("RI2S");
    // The cast to cALGORITHM comes first because the address of the base part is the key, and it
    // may differ from the address of the whole TestAlgorithm.
    const auto address =
        static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(static_cast<cALGORITHM*>(algorithm.get())));
    // Taken before Init, while no seed is set for this address. The later comparisons rely on
    // OURand giving the same value for the same argument.
    const long unseeded = OURand(address);
    runner.randomSeed = 77;
    ASSERT_EQ(Init(*algorithm), 0);
    EXPECT_EQ(OURand(address), OURand(77));
    EXPECT_NE(OURand(address), unseeded);
    // An empty seed makes the fake host leave the request unanswered. InitData asks again each
    // time, so the earlier seed is dropped.
    runner.randomSeed.reset();
    ASSERT_EQ(algorithm->InitData(), 0);
    EXPECT_EQ(OURand(address), unseeded);
    runner.randomSeed = 78;
    ASSERT_EQ(algorithm->InitData(), 0);
    EXPECT_EQ(OURand(address), OURand(78));
    // Seed 78 is in force up to this point, so the return to the unseeded value comes from the
    // destruction. The address is used only as a number afterwards.
    algorithm.reset();
    EXPECT_EQ(OURand(address), unseeded);
}

}  // namespace
