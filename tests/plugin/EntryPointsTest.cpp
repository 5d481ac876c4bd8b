// The plug-in library as a host reaches it: loaded by path, every entry point bound by name, the
// process code's side behind the execution callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "DynaraReleaseTables.h"
#include "DynaraScale.h"
#include "NativeWordForms.h"
#include "OCMemObj.h"
#include "OrvantaErrors.h"
#include "PluginHost.h"

namespace {

using namespace dynara_test;

// The library is opened at the first call, and that one object serves every test of this file.
const PluginLibrary& Library() {
    static PluginLibrary library;
    return library;
}

class EntryPoints : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test calls through entry
    // points of a library that did not load.
    void SetUp() override { ASSERT_TRUE(Library().ok()) << Library().error(); }
    const dynara_test::EntryPoints& op() const { return Library().op(); }
};

// A second-edition instance with its process code loaded and its data sent at 48000 Hz.
struct Running {
    // The order is create, send the data for the rate, then activate; while processing is
    // inactive, parameter changes yield no update buffer. The checks are EXPECT because the ASSERT
    // macros return from the function and cannot be used in a constructor.
    explicit Running(const char (&code)[5], long rate = 48000) : instance(Library(), code) {
        EXPECT_EQ(instance.createResult, 0);
        EXPECT_EQ(instance.InitAlgToHardware(rate), 0);
        EXPECT_EQ(Library().op().OP_SetProcessActive(&instance.record, 1), 0);
    }
    Instance instance;
};

// The whole exported list is compared with its table in ExportTableTest.cpp.
TEST_F(EntryPoints, BindsEveryEntryPoint) { EXPECT_TRUE(Library().missing().empty()); }

struct CreateCase {
    char code[5];
    const char* function;
    // `inputs` is also the expected number of outputs.
    int states, inputs;
    unsigned workWords;
};

TEST_F(EntryPoints, SecondEditionLoadsItsProcessCodeAndSendsItsData) {
    for (const CreateCase& c :
         {CreateCase{"RI2S", "OndynSproc", 23, 2, 1028}, CreateCase{"RI2M", "OndynMproc", 22, 1, 772}}) {
        SCOPED_TRACE(c.code);
        Running run(c.code);
        const ProcessSide& side = run.instance.process;
        EXPECT_EQ(side.functionName, c.function);
        EXPECT_EQ(side.code.statesNum, c.states);
        EXPECT_EQ(side.code.coefsNum, 25);
        EXPECT_EQ(side.code.inputs, c.inputs);
        EXPECT_EQ(side.code.outputs, c.inputs);
        ASSERT_EQ(side.code.externalCount, 2);
        EXPECT_EQ(side.code.externals[0].sizeInWords, c.workWords);
        // Coefficients then release tables; states then work buffer.
        ASSERT_EQ(side.deliveries.size(), 2u);
        const ReceivedChain& coefs = side.deliveries[0];
        ASSERT_EQ(coefs.size(), 2u);
        EXPECT_EQ(coefs[0].type, 1);
        EXPECT_EQ(coefs[0].position, 0);
        EXPECT_EQ(coefs[0].count, 25);
        EXPECT_EQ(coefs[1].type, 100);
        EXPECT_EQ(coefs[1].position, 1);
        EXPECT_EQ(coefs[1].count, 512);
        const ReceivedChain& states = side.deliveries[1];
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(states[0].type, 0);
        EXPECT_EQ(states[0].count, c.states);
        EXPECT_EQ(states[1].type, 500);
        EXPECT_EQ(states[1].position, 0);
        EXPECT_EQ(states[1].count, static_cast<long>(c.workWords));
    }
}

TEST_F(EntryPoints, FirstEditionCreatesWithItsParameters) {
    sSCALE_INFO lowGain;
    lowGain.minimum = 0, lowGain.maximum = 48, lowGain.var = 96;
    const char firstEditions[][5] = {"ONDS", "ONDM"};
    for (const auto& code : firstEditions) {
        Instance instance(Library(), code);
        ASSERT_EQ(instance.createResult, 0) << code;
        EXPECT_EQ(instance.State(0), 1000.0) << code;
        // The first edition starts with its low-level gain at 15 dB.
        EXPECT_NEAR(instance.State(9), DynaraScaleRealWorldToState(15.0, &lowGain), 1e-9) << code;
        // Its sub-components have no process-code description of the product: the framework's
        // answer comes back, and the instance keeps working on its parameters.
        EXPECT_EQ(instance.InitAlgToHardware(48000), kOrvantaNoProcessCode) << code;
        EXPECT_FALSE(instance.process.loaded);
        // Without process code there is no buffer to send, yet the new value is stored, as the
        // next check reads back.
        EXPECT_TRUE(instance.Update(21, 0).empty());
        EXPECT_EQ(instance.State(21), 0.0);
        // The layout has no view for the first edition, so it gets no editor.
        EXPECT_EQ(op().OP_CreateGUI(&instance.record), -3500) << code;
        EXPECT_EQ(instance.record.gui, nullptr) << code;
        EXPECT_EQ(op().OP_InitGUI(&instance.record), -3500) << code;
    }
}

TEST_F(EntryPoints, InitialDataHoldsTheWorkedWordsAt48k) {
    Running run("RI2M");
    const ProcessSide& side = run.instance.process;
    // The words are raw 32-bit storage, so each has to be read with the accessor of its own type:
    // FloatAt, IntAt or DoubleAt.
    const std::uint32_t* c = side.coefs().data();
    // Pairs of word index and expected value; the index is a double only because it shares the
    // array. Some values can be recomputed: word 4 is exp(-1/4800), word 13 is exp(-1/2400), word
    // 10 is 10^(-30/20), and words 9, 19 and 23 are 2^-9, 2^-11 and 2^-23.
    const double fractions[][2] = {{0, 0.9997082591844758},
                                   {1, 0.9999660036240011},
                                   {2, 1},
                                   {3, 0},
                                   {4, 0.9997916883664515},
                                   {6, 1},
                                   {7, 0.9998397564300415},
                                   {8, -0.5},
                                   {9, 0.001953125},
                                   {10, 0.03162277660168379},
                                   {11, 0},
                                   {13, 0.9995834201266397},
                                   {14, 0.9999734533004645},
                                   {19, 0.00048828125},
                                   {21, 0.9980506822612085},
                                   {23, 1.1920928955078125e-07},
                                   {24, 0}};
    for (const auto& f : fractions) {
        EXPECT_EQ(FloatAt(c, static_cast<int>(f[0])), static_cast<float>(f[1])) << "word " << f[0];
    }
    // With word 20 at 64, word 5 is 3 x 64 + 1 = 193 for this one-input code. The two-input code
    // at 96000 Hz, checked in the last test, has 4 x 128 + 1 = 513.
    const int integers[][2] = {{5, 193}, {12, 6}, {15, 27}, {16, 11}, {17, 255 * 512}, {18, 27}, {20, 64}, {22, 10}};
    for (const auto& i : integers) {
        EXPECT_EQ(IntAt(c, i[0]), i[1]) << "word " << i[0];
    }

    // The expected tables are computed here for the same rate and 256 entries, and are narrowed to
    // float before the exact comparison. The second table follows the first directly, hence the
    // offset of 256.
    const DynaraReleaseTables tables = ComputeReleaseTables(48000, 256);
    const std::uint32_t* t = side.externals()[1].data();
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(FloatAt(t, i), static_cast<float>(tables.t1[i])) << i;
        ASSERT_EQ(FloatAt(t, 256 + i), static_cast<float>(tables.t2[i])) << i;
    }

    const std::uint32_t* s = side.states().data();
    // These checks cover words 1 to 21 of the 22 state words; word 0 is left out. The two doubles
    // take two words each, 16 with 17 and 18 with 19.
    for (int w : {5, 10, 13, 20}) EXPECT_EQ(FloatAt(s, w), 1.0f) << w;
    for (int w : {1, 2, 3, 4, 6, 8, 9, 11, 14, 21}) EXPECT_EQ(FloatAt(s, w), 0.0f) << w;
    EXPECT_EQ(IntAt(s, 7), 0);
    EXPECT_EQ(IntAt(s, 15), 0);
    // The base is 1/e, so the word is exp(-1/48), about 0.9794; 48 samples are one millisecond at
    // 48000 Hz.
    EXPECT_EQ(FloatAt(s, 12), static_cast<float>(std::pow(0.367879441, 1.0 / 48.0)));
    EXPECT_EQ(DoubleAt(s, 16), 1075838976.0);
    EXPECT_EQ(DoubleAt(s, 18), 1075838976.0);

    const std::vector<std::uint32_t>& work = side.externals()[0];
    for (int i = 0; i < 772; ++i) {
        // The first 64 words hold 1.0, the next 65 (64 to 128 inclusive) hold 2^20, and the rest
        // up to word 771 are zero.
        const float expected = i < 64 ? 1.0f : (i <= 128 ? 1048576.0f : 0.0f);
        ASSERT_EQ(FloatAt(work.data(), i), expected) << i;
    }
}

TEST_F(EntryPoints, EveryParameterAnswersItsGroupsUpdateBuffer) {
    Running run("RI2S");
    Instance& in = run.instance;
    // These parameters send words 0 to 4. Those in neither set send words 5 to 22, that is 18
    // words from position 5, so words 23 and 24 are in no update buffer.
    const std::set<unsigned long> leveler = {10, 11, 12, 13, 14, 18, 20};
    // These store a value but send nothing; 3, 6 and 15 are among those in which
    // MetersReadTheStateWords finds its readings.
    const std::set<unsigned long> none = {3, 4, 5, 6, 15, 24, 25};
    for (unsigned long index = 0; index < 27; ++index) {
        SCOPED_TRACE(index);
        // Each parameter is set to its own current value, rounded because Update takes a whole
        // number. The test is thus about which block is sent, not about new contents.
        const ReceivedChain chain = in.Update(index, static_cast<long>(std::lround(in.State(index))));
        if (none.count(index) != 0) {
            EXPECT_TRUE(chain.empty());
            continue;
        }
        ASSERT_EQ(chain.size(), 1u);
        EXPECT_EQ(chain[0].type, 1);
        EXPECT_EQ(chain[0].position, leveler.count(index) != 0 ? 0 : 5);
        EXPECT_EQ(chain[0].count, leveler.count(index) != 0 ? 5 : 18);
    }
    // 27 is one past the last parameter.
    EXPECT_TRUE(in.Update(27, 0).empty());

    // The block in force equals the framework's active block after every change.
    std::vector<std::uint32_t> block(25);
    ASSERT_EQ(op().OP_SaveCoefsToBuffer(&in.record, reinterpret_cast<char*>(block.data())), 0);
    // The process side's block was built from the initial 25 words and the partial updates laid
    // over them. A changed word outside the block that was sent would show up here as a
    // difference.
    EXPECT_EQ(0, std::memcmp(block.data(), in.process.coefs().data(), 25 * 4));

    // No update buffer while processing is inactive or bypassed.
    EXPECT_EQ(op().OP_SetBypass(&in.record, 1), 0);
    EXPECT_TRUE(in.Update(0, 500).empty());
    // Bypass is taken off again before processing is stopped, so that each condition is seen to
    // hold back the buffer by itself.
    EXPECT_EQ(op().OP_SetBypass(&in.record, 0), 0);
    EXPECT_EQ(op().OP_SetProcessActive(&in.record, 0), 0);
    EXPECT_TRUE(in.Update(10, 500).empty());
}

TEST_F(EntryPoints, ParameterChangesRecomputeTheirWords) {
    Running run("RI2M");
    Instance& in = run.instance;
    // Leveler on at its default threshold of -25 dB.
    ReceivedChain chain = in.Update(20, 1000);
    ASSERT_EQ(chain.size(), 1u);
    // A buffer's words count from its own position. The leveler block starts at 0, so index 2 is
    // word 2; its value is 10^(-25/20), about 0.0562, for the -25 dB threshold.
    EXPECT_EQ(FloatAt(chain[0].words.data(), 2), static_cast<float>(0.05623413251903491));
    EXPECT_EQ(FloatAt(chain[0].words.data(), 3), static_cast<float>(0.9999903603401213));
    // Mute wins over the leveler.
    chain = in.Update(18, 1000);
    // Parameter 20 is still on from the step before, so the zero comes from parameter 18 alone.
    EXPECT_EQ(FloatAt(chain[0].words.data(), 2), 0.0f);

    // The value reaches the framework as the same double.
    in.Update(2, 500);
    EXPECT_EQ(in.State(2), 500.0);

    // The combined gain: +12 dB lowers the threshold, -80 dB the output gain (beyond its scale).
    sSCALE_INFO threshold;
    threshold.minimum = -48, threshold.maximum = 0, threshold.var = -96;
    // The two positions used here, 920 for +12 dB and 0 for -80 dB, are 92 dB and 920 steps apart,
    // or 0.1 dB a step. Above 0 dB the amount goes to parameter 0 with its sign turned and
    // parameter 7 stays at 1000; below 0 dB it goes to parameter 7 and parameter 0 returns to
    // 1000.
    chain = in.Update(19, 920);
    EXPECT_EQ(in.State(7), 1000.0);
    EXPECT_NEAR(in.State(0), DynaraScaleRealWorldToState(-12.0, &threshold), 1e-9);
    ASSERT_EQ(chain.size(), 1u);
    // This block starts at position 5, so index 1 is 5 + 1 = 6.
    EXPECT_EQ(FloatAt(chain[0].words.data(), 1), static_cast<float>(DbToGain(-12.0)));  // word 6
    in.Update(19, 0);
    EXPECT_NEAR(in.State(7), DynaraScaleRealWorldToState(-80.0, &threshold), 1e-9);
    // -80 dB lies below the scale's minimum of -48, and the state is stored as it comes out,
    // negative, instead of being clamped to 0.
    EXPECT_LT(in.State(7), 0.0);
    EXPECT_EQ(in.State(0), 1000.0);
}

TEST_F(EntryPoints, SetupsSwitchSaveAndLoad) {
    Running run("RI2S");
    Instance& in = run.instance;
    const dynara_test::EntryPoints& ops = op();
    OCFourCC code = 0;
    EXPECT_EQ(ops.OP_GetActiveSetupType(&in.record, &code), 0);
    EXPECT_EQ(code, OUFourCC("setA"));
    EXPECT_EQ(ops.OP_SetActiveSetupType(&in.record, OUFourCC("setB")), 0);
    EXPECT_EQ(ops.OP_GetActiveSetupType(&in.record, &code), 0);
    EXPECT_EQ(code, OUFourCC("setB"));
    // An unknown setup code returns 0 but leaves setup B active, so a caller cannot tell from the
    // result that nothing was switched.
    EXPECT_EQ(ops.OP_SetActiveSetupType(&in.record, OUFourCC("setC")), 0);
    EXPECT_EQ(ops.OP_GetActiveSetupType(&in.record, &code), 0);
    EXPECT_EQ(code, OUFourCC("setB"));

    in.Update(0, 300);  // setup B only
    EXPECT_EQ(in.State(0), 300.0);
    ops.OP_SetActiveSetupType(&in.record, OUFourCC("setA"));
    // The change to 300 was made while B was active, so A still has its starting value.
    EXPECT_EQ(in.State(0), 1000.0);

    // A saved setup comes back over a change.
    unsigned long setupSize = 0;
    // The size is asked for first, because OP_SaveToBuffer is given only a pointer and no length.
    ASSERT_EQ(ops.OP_GetChunkSize(&in.record, &setupSize, true, 1), 0);
    ASSERT_GT(setupSize, 0u);
    std::vector<char> saved(setupSize);
    ASSERT_EQ(ops.OP_SaveToBuffer(&in.record, saved.data(), OUFourCC("setA")), 0);
    in.Update(0, 100);
    EXPECT_EQ(in.State(0), 100.0);
    ASSERT_EQ(ops.OP_LoadFromBuffer(&in.record, reinterpret_cast<long*>(saved.data()), OUFourCC("setA"),
                                    static_cast<long>(saved.size())),
              0);
    EXPECT_EQ(in.State(0), 1000.0);
    // A damaged record is refused and changes nothing.
    in.Update(0, 100);
    std::vector<char> damaged = saved;
    // XOR with a non-zero value changes the byte whatever it was, so the record is certain to
    // differ from the saved one.
    damaged.back() ^= 0x5A;
    EXPECT_NE(ops.OP_LoadFromBuffer(&in.record, reinterpret_cast<long*>(damaged.data()), OUFourCC("setA"),
                                    static_cast<long>(damaged.size())),
              0);
    EXPECT_EQ(in.State(0), 100.0);

    // The state chunk carries both setups.
    unsigned long chunks = 0;
    EXPECT_EQ(ops.OP_GetNumChunks(&in.record, &chunks), 0);
    EXPECT_GE(chunks, 1u);
    OCMemObj chunk;
    ASSERT_EQ(ops.OP_GetChunk(&in.record, 0, &chunk, true), 0);
    in.Update(7, 200);
    ASSERT_EQ(ops.OP_SetChunk(&in.record, 0, &chunk), 0);
    // Both values are those at the time of OP_GetChunk: parameter 7 was changed after it and comes
    // back, parameter 0 was already 100.
    EXPECT_EQ(in.State(7), 1000.0);
    EXPECT_EQ(in.State(0), 100.0);
}

TEST_F(EntryPoints, MetersReadTheStateWords) {
    Running run("RI2S");
    Instance& in = run.instance;
    ProcessSide& side = in.process;
    // Results are planted in the state words as the process code would leave them, and the meter
    // reading then picks them up.
    StoreFloat(0.5, reinterpret_cast<char*>(&side.stateWords()[21]));
    StoreFloat(0.5, reinterpret_cast<char*>(&side.stateWords()[5]));
    StoreFloat(0.25 / 512,
               reinterpret_cast<char*>(&side.stateWords()[20]));  // the gain word carries the term scale 2^-9
    ASSERT_EQ(op().OP_MetersReadFromDSP(&in.record), 0);
    EXPECT_EQ(in.State(15), 899.0);
    // Peaks and the running minimum restart after the reading; the leveler word stays.
    EXPECT_EQ(FloatAt(side.states().data(), 21), -1.0f);
    EXPECT_EQ(FloatAt(side.states().data(), 22), -1.0f);
    EXPECT_EQ(FloatAt(side.states().data(), 20), 1.0f);
    EXPECT_EQ(FloatAt(side.states().data(), 5), 0.5f);
    sSCALE_INFO vu;
    vu.minimum = -60, vu.maximum = 0, vu.var = -96;
    // The small offset keeps the logarithm finite for a peak of 0, which would give about -144 dB;
    // for 0.5 the result is about -6.02 dB.
    const double peakDb = 20.0 * std::log10(static_cast<double>(0.5f) + 6e-8);
    EXPECT_NEAR(in.State(3), DynaraScaleRealWorldToState(peakDb, &vu), 1e-9);
    // The stored 0.25 / 512 is taken back to 0.25. The factor is twice 0.9980506822612085, the
    // value expected in coefficient word 21 above. The product is about 0.499, its logarithm times
    // 0.5555 about -0.1677, and the position 832.3 is cut to 832.
    const double attenuation = 0.25 * 1.996101364522417;
    EXPECT_EQ(in.State(6), static_cast<double>(static_cast<long>((std::log10(attenuation) * 0.5555 + 1) * 1000)));
    // Nothing new since: the meters keep their positions.
    const double before = in.State(3);
    ASSERT_EQ(op().OP_MetersReadFromDSP(&in.record), 0);
    EXPECT_EQ(in.State(3), before);

    OrvantaMeterInfo info{};
    // Only the return codes of the next calls are checked, not the values they fill in.
    EXPECT_EQ(op().OP_MetersGetInfo(&in.record, 0, &info), 0);
    double value = 0;
    long clipped = 0;
    EXPECT_EQ(op().OP_MetersGetValue(&in.record, 0, &value, &clipped), 0);
    EXPECT_EQ(op().OP_MetersResetClip(&in.record, 0), 0);
}

TEST_F(EntryPoints, FailurePaths) {
    const dynara_test::EntryPoints& ops = op();
    {
        // Without a resource container the framework cannot finish the creation.
        PluginInstance record{};
        // The record is filled by hand because the Instance helper used elsewhere also gets past
        // creation; here only the sub-component code is set.
        record.componentInfo.subComponentCode = OUFourCC("RI2S");
        const long result = ops.OP_CreateInstance(&record);
        EXPECT_EQ(result, kOrvantaNoContainer);
        EXPECT_EQ(record.algorithm, nullptr);
        EXPECT_EQ(record.algContainer, nullptr);
        // Deleting returns 0 after a failed creation and for a null record, so a caller may clean
        // up without knowing how far creation got.
        EXPECT_EQ(ops.OP_DeleteInstance(&record), 0);
        EXPECT_EQ(ops.OP_DeleteInstance(nullptr), 0);
    }
    Instance idle(Library(), "RI2M");
    ASSERT_EQ(idle.createResult, 0);
    // 23 words are enough for either code; RI2M, used here, has 22.
    std::vector<char> states(23 * 4);
    // No process code yet: no initial states to hand over.
    EXPECT_EQ(ops.OP_SaveStatesToBuffer(&idle.record, states.data()), -1);
    EXPECT_EQ(ops.OP_SaveStatesToBuffer(&idle.record, nullptr), -1);
    EXPECT_NE(idle.InitAlgToHardware(1000), 0);  // a rate the process code cannot run at
    EXPECT_EQ(ops.OP_InitProcessing(&idle.record), 0);

    Running run("RI2M");
    // A start value other than 0 shows that the call itself clears the size when it fails.
    long size = 77;
    EXPECT_EQ(ops.OP_GetQXProcessSize(&run.instance.record, eProcessorDSP56k, eOSLinux, &size), -1);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(ops.OP_SaveStatesToBuffer(&run.instance.record, states.data()), 0);
    // The comparison starts at word 1 and covers words 1 to 21, leaving out word 0.
    EXPECT_EQ(std::memcmp(states.data() + 4, run.instance.process.states().data() + 1, 21 * 4), 0);
    unsigned long chunkSize = 99;
    EXPECT_EQ(ops.OP_GetChunkSize(&run.instance.record, &chunkSize, true, 1000), kOrvantaBadIndex);

    // Calls without an instance are refused instead of reaching through a null algorithm.
    PluginInstance empty{};
    double state = 0;
    EXPECT_NE(ops.OP_GetParamState(&empty, 0, &state), 0);
    EXPECT_NE(ops.OP_InitAlgToHardware(nullptr, nullptr, 0, 48000), 0);
}

TEST_F(EntryPoints, RemainingEntryPointsForward) {
    Running run("RI2S");
    Instance& in = run.instance;
    PluginInstance* r = &in.record;
    const dynara_test::EntryPoints& ops = op();

    EXPECT_EQ(ops.OP_ProcessFunctionLock(r, true), 0);
    EXPECT_EQ(ops.OP_ProcessFunctionLock(r, false), 0);
    // Locating the code starts the processing: parameter changes send their words again.
    EXPECT_EQ(ops.OP_SetProcessActive(r, 0), 0);
    EXPECT_TRUE(in.Update(0, 1000).empty());
    long x = 0, y = 0;
    EXPECT_EQ(ops.OP_LocateDSP(r, nullptr, &x, &y), 0);
    EXPECT_EQ(in.Update(0, 1000).size(), 1u);
    EXPECT_EQ(ops.OP_PreScan(r, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ops.OP_TransportChange(r, true, false, 0, 120), 0);

    // Bypass sends the bypass block: the active words with a dry mix of 1.
    in.process.deliveries.clear();
    EXPECT_EQ(ops.OP_SetBypass(r, 1), 0);
    ASSERT_FALSE(in.process.deliveries.empty());
    const ReceivedBuffer& bypass = in.process.deliveries.back().front();
    EXPECT_EQ(bypass.count, 25);
    EXPECT_EQ(FloatAt(bypass.words.data(), 24), 1.0f);
    std::vector<std::uint32_t> active(25);
    ASSERT_EQ(ops.OP_SetBypass(r, 0), 0);
    ASSERT_EQ(ops.OP_SaveCoefsToBuffer(r, reinterpret_cast<char*>(active.data())), 0);
    // Words 0 to 23 must be equal in both blocks; only word 24 may differ, with 1 in bypass and 0
    // in the active block.
    EXPECT_EQ(std::memcmp(active.data(), bypass.words.data(), 24 * 4), 0);
    EXPECT_EQ(FloatAt(active.data(), 24), 0.0f);

    EXPECT_EQ(ops.OP_SetMute(r, true), 0);
    EXPECT_TRUE(in.process.muted);
    EXPECT_EQ(ops.OP_SetMute(r, false), 0);

    in.process.deliveries.clear();
    EXPECT_EQ(ops.OP_InitAlg(r), 0);
    EXPECT_EQ(in.process.deliveries.size(), 1u);
    EXPECT_EQ(ops.OP_UpdateAlg(r), 0);
    // The count runs on from the clear above: one delivery from OP_InitAlg and one more from
    // OP_UpdateAlg.
    EXPECT_EQ(in.process.deliveries.size(), 2u);

    long imageSize = 0;
    ASSERT_EQ(ops.OP_GetQXProcessSize(r, eProcessorGeneric, eOSLinux, &imageSize), 0);
    std::vector<char> image(static_cast<size_t>(imageSize));
    EXPECT_EQ(ops.OP_RetrieveQXProcessCode(r, eProcessorGeneric, eOSLinux, image.data()), 0);
    // The literal is split because a hex escape takes in every hex digit after it, and the E of
    // "ELF" would be read as part of the escape.
    EXPECT_EQ(std::memcmp(image.data(),
                          "\x7f"
                          "ELF",
                          4),
              0);

    long status = -1;
    EXPECT_EQ(ops.OP_GetIOPortStatus(r, 0, 0, &status), 0);
    EXPECT_EQ(ops.OP_SetIOPortStatus(r, 0, 0, 1), 0);
    orMIDI::OrvantaMidiEvent event;
    EXPECT_EQ(ops.OP_ProcessMidi(r, &event), 0);
    EXPECT_EQ(ops.OP_ReceiveMessage(r, nullptr, OUFourCC("none")), 0);
    long info = 0;
    EXPECT_EQ(ops.OP_GetPluginInfo(r, OUFourCC("apiv"), 0, &info), 0);
    EXPECT_EQ(info, 314);
    // Zeroed first, so the string found afterwards was written by the call, which fills the
    // caller's buffer in spite of its name.
    char text[64] = {};
    EXPECT_EQ(ops.OP_SetPluginInfo(r, OUFourCC("strg"), 0, sizeof text, text), 0);
    EXPECT_STREQ(text, "https://www.example.com");

    // A new rate resizes the blocks: 96000 Hz looks ahead 128 samples.
    in.process.deliveries.clear();
    EXPECT_EQ(ops.OP_ChangeSampleRate(r, 96000), 0);
    // The process side's copy is read, so this also shows that the new blocks were sent and not
    // just computed.
    EXPECT_EQ(IntAt(in.process.coefs().data(), 20), 128);
    EXPECT_EQ(IntAt(in.process.coefs().data(), 5), 513);
}

}  // namespace
