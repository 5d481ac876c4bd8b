// The algorithm class reached directly, on top of the framework library: construction, setups,
// the hooks' effects on the parameter records and the algorithm's own fields, signal-processor
// processing and the meter hook with chosen readings.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DynaraEntryPoints.h"
#include "DynaraParamIndex.h"
#include "OCFourCC.h"
#include "DynaraReleaseTables.h"
#include "OURand.h"
#include "OrvantaErrors.h"
#include "OrvantaResContainer.h"
#include "cDynara_ALG.h"
#include "dbToGain.h"

namespace {

// The plug-in library, loaded for its resources.
void* PluginModule() {
    static void* handle = dlopen(DYNARA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// The algorithm with its protected state opened up and its meter readings chosen by the test.
class TestableDynara : public cDynara_ALG {
public:
    using cDynara_ALG::cDynara_ALG;
    using cDynara_ALG::CopySetupSelf;
    using cDynara_ALG::InitCoefsSelf;
    using cDynara_ALG::InitStatesSelf;
    using cDynara_ALG::UpdateParamStateSelf;
    using cDynara_ALG::UpdateProcessCodeDescsSelf;
    using cDynara_ALG::attnMeterChannel;
    using cDynara_ALG::blockSize;
    using cDynara_ALG::gainCorrection;
    using cDynara_ALG::gateMeterChannel;
    using cDynara_ALG::meterLevel;
    using cDynara_ALG::meterTime;
    using cDynara_ALG::secondEdition;
    using cDynara_ALG::setupBlock;
    using cDynara_ALG::vuFloor;
    using cALGORITHM::activeSetup;
    using cALGORITHM::bypassState;
    using cALGORITHM::delaySamples;
    using cALGORITHM::fracConverter;
    using cALGORITHM::inputCount;
    using cALGORITHM::intConverter;
    using cALGORITHM::outputCount;
    using cALGORITHM::paramVector;
    using cALGORITHM::processActive;
    using cALGORITHM::ReadVU;

    struct Read {
        long channel;
        short reset;
        double resetValue;
    };
    std::map<long, double> readings;  // channel -> the word's value
    std::vector<Read> reads;
    bool leaveChunkSizeAlone = false;

    double ReadVU(long channel, short reset, double resetValue) override {
        reads.push_back({channel, reset, resetValue});
        const auto it = readings.find(channel);
        const double value = it != readings.end() ? it->second : resetValue;
        if (reset != 0) readings[channel] = resetValue;
        return value;
    }
    long GetChunkSize(unsigned index, bool forSave, unsigned long& size) override {
        return leaveChunkSizeAlone ? 0 : cALGORITHM::GetChunkSize(index, forSave, size);
    }
    // Hooks the call-order tests make fail or record.
    long execCallBackResult = 0;
    long initDataResult = 0;
    std::vector<std::string>* log = nullptr;
    long SetExecCallBackSelf(ExecCallBackType, long) override { return execCallBackResult; }
    long InitDataSelf() override { return initDataResult; }
    void DisposeSelf() override {
        if (log != nullptr) log->push_back("dispose");
    }
    ~TestableDynara() override {
        if (log != nullptr) log->push_back("destroyed");
    }

    sCONTROL_PARAM& P(unsigned long index) { return paramVector[index]; }
    double& RealWorld(unsigned long index) { return paramVector[index].value[activeSetup + 2]; }
    double& State(unsigned long index) { return paramVector[index].value[activeSetup]; }
    std::vector<std::uint32_t> Word(double value) const {
        std::vector<std::uint32_t> w(2, 0);
        fracConverter(value, reinterpret_cast<char*>(w.data()));
        return w;
    }
};

// An algorithm for a sub-component, created as the entry point creates it, with its process
// code set up at a rate (without a runner).
struct Alg {
    explicit Alg(const char (&code)[5], long rate = 48000, bool dsp = false) {
        info.subComponentCode = OUFourCC(code);
        info.hostKind = dsp ? OrvantaComponentInfo::eHostDSP : OrvantaComponentInfo::eHostNative;
        RMAttachResContainer(PluginModule(), &container, 0);
        alg = std::make_unique<TestableDynara>(info, container);
        finishCreate = alg->FinishCreate();
        if (rate > 0) {
            alg->SetSampleRate(rate);
            initProcessCode = alg->InitProcessCode();
        }
    }
    ~Alg() {
        alg.reset();
        RMDetachResContainer(&container);
    }
    TestableDynara* operator->() { return alg.get(); }
    OrvantaComponentInfo info{};
    OTResContainerType* container = nullptr;
    std::unique_ptr<TestableDynara> alg;
    long finishCreate = -1;
    long initProcessCode = -1;
};

std::vector<const BUFFER_HEADER*> Buffers(const BUFFER_HEADER* chain) {
    std::vector<const BUFFER_HEADER*> list;
    for (; chain != nullptr; chain = chain->next) list.push_back(chain);
    return list;
}

std::uint32_t WordOf(const BUFFER_HEADER* b, long index) {
    std::uint32_t w;
    std::memcpy(&w, b->data + index * 4, 4);
    return w;
}

TEST(Algorithm, ConstructionBySubComponent) {
    struct Case {
        char code[5];
        long channels;
        bool second;
    };
    for (const Case& c : {Case{"ONDS", 2, false}, Case{"ONDM", 1, false}, Case{"RI2S", 2, true}, Case{"RI2M", 1, true},
                          Case{"XXXX", 2, false}}) {
        OrvantaComponentInfo info{};
        info.subComponentCode = OUFourCC(c.code);
        TestableDynara alg(info, nullptr);
        EXPECT_EQ(alg.inputCount, c.channels) << c.code;
        EXPECT_EQ(alg.outputCount, c.channels) << c.code;
        EXPECT_EQ(alg.secondEdition, c.second) << c.code;
        EXPECT_EQ(alg.delaySamples, 64) << c.code;
        EXPECT_EQ(alg.attnMeterChannel, 20);
        EXPECT_EQ(alg.gateMeterChannel, 8);
        EXPECT_EQ(alg.vuFloor, dbToGain(-100.0));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(alg.meterLevel[i], 0.0);
            EXPECT_EQ(alg.meterTime[i], 0.0);
        }
    }
    // Deleting through the base destroys the whole object.
    OrvantaComponentInfo info{};
    info.subComponentCode = OUFourCC("RI2S");
    cALGORITHM* base = CreateAlgInstance(info, nullptr);
    ASSERT_NE(base, nullptr);
    delete base;
    OCMeterManager::Listener* listener = CreateAlgInstance(info, nullptr);
    ASSERT_NE(listener, nullptr);
    delete listener;
}

TEST(Algorithm, RegistersItsScaleAndDisplayFunctionOverEarlierEntries) {
    OrvantaComponentInfo info{};
    info.subComponentCode = OUFourCC("RI2S");
    TestableDynara alg(info, nullptr);
    cALGORITHM::ScaleFunctionsMap scales;
    scales[OCFixedString<127>("DynaraScale")] = sUserScaleFunctions{};
    cALGORITHM::DisplayFunctionsMap displays;
    EXPECT_EQ(alg.PrepareScaleFunctionsMapSelf(scales), 0);
    EXPECT_EQ(alg.PrepareDisplayFunctionsMapSelf(displays), 0);
    ASSERT_EQ(scales.size(), 1u);
    const sUserScaleFunctions& scale = scales.begin()->second;
    ASSERT_NE(scale.realWorldToState, nullptr);
    ASSERT_NE(scale.stateToRealWorld, nullptr);
    sSCALE_INFO range;
    range.minimum = -48, range.maximum = 0, range.var = -96, range.resolution = 0.1, range.invResolution = 10;
    EXPECT_EQ(scale.realWorldToState(0.0, &range), 1000.0);
    EXPECT_EQ(scale.stateToRealWorld(0.0, &range), -48.0);
    ASSERT_EQ(displays.count(OCFixedString<127>("DisplayRLSType")), 1u);
    OCFixedString<15> text;
    displays.begin()->second(0.0, 1.0, text);
    EXPECT_STREQ(text.c_str(), "Loud");
}

TEST(Algorithm, CopySetupCopiesTheSourceRowOnly) {
    Alg a("RI2S");
    ASSERT_EQ(a.finishCreate, 0);
    for (int i = 0; i < 8; ++i) {
        a->setupBlock[0][i] = i + 1.0;
        a->setupBlock[1][i] = -(i + 1.0);
    }
    a->CopySetupSelf(0, 1);
    a->CopySetupSelf(1, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(a->setupBlock[0][i], i + 1.0);
        EXPECT_EQ(a->setupBlock[1][i], i + 1.0);
    }
    a->CopySetupSelf(1, 1);
    a->CopySetupSelf(0, 2);  // not a setup: nothing happens
    EXPECT_EQ(a->setupBlock[1][7], 8.0);
    // The framework's copy of a setup onto the inactive one reaches the rows through the hook.
    a->setupBlock[0][3] = 0.25;
    EXPECT_EQ(a->CopySetup(0, 1), 0);
    EXPECT_EQ(a->setupBlock[1][3], 0.25);
}

TEST(Algorithm, InitialCoefficientsResetTheActiveSetupsMetersAndFollowBypass) {
    Alg a("RI2S");
    ASSERT_EQ(a.initProcessCode, 0);
    a->P(PARAM_OUT_VU_L).value[1] = 5;   // setup B's state
    a->P(PARAM_OUT_VU_L).value[3] = -3;  // setup B's hold
    a->P(PARAM_OUT_VU_L).currentImage = 1;
    a->meterLevel[2] = 0.5;
    a->bypassState = 1;
    const auto buffers = Buffers(a->InitCoefsSelf());
    EXPECT_EQ(a->P(PARAM_OUT_VU_L).value[0], 0.0);
    EXPECT_EQ(a->P(PARAM_OUT_VU_L).value[2], -144.0);
    EXPECT_EQ(a->P(PARAM_OUT_VU_L).currentImage, 0);
    EXPECT_EQ(a->P(PARAM_ENERGY).value[2], -288.0);
    EXPECT_EQ(a->P(PARAM_ATTN).value[0], 1000.0);
    EXPECT_EQ(a->P(PARAM_OUT_VU_L).value[1], 5.0);
    EXPECT_EQ(a->P(PARAM_OUT_VU_L).value[3], -3.0);
    EXPECT_EQ(a->meterLevel[2], 0.0);
    ASSERT_EQ(buffers.size(), 2u);
    // While bypassed the buffer is the refreshed bypass block: the active words with a dry mix of 1.
    const char* active = a->GetPointerToCoef(0, 0);
    EXPECT_EQ(std::memcmp(buffers[0]->data, active, 24 * 4), 0);
    EXPECT_EQ(WordOf(buffers[0], 24), a->Word(1.0)[0]);
    EXPECT_EQ(std::memcmp(a->GetPointerToBypassCoef(0, 0), buffers[0]->data, 25 * 4), 0);
    float dry;
    std::memcpy(&dry, active + 24 * 4, 4);
    EXPECT_EQ(dry, 0.0f);
}

TEST(Algorithm, StatesMarkTheMetersAndSeedFromTheObjectsAddress) {
    Alg a("RI2M");
    ASSERT_EQ(a.initProcessCode, 0);
    for (unsigned long m : {PARAM_ATTN, PARAM_ENERGY, PARAM_LEVELER_ATTN, PARAM_OUT_VU_L, PARAM_OUT_VU_R}) {
        a->P(m).updateFlag = 0;
    }
    const auto buffers = Buffers(a->InitStatesSelf());
    for (unsigned long m : {PARAM_ATTN, PARAM_ENERGY, PARAM_LEVELER_ATTN, PARAM_OUT_VU_L, PARAM_OUT_VU_R}) {
        EXPECT_EQ(a->P(m).updateFlag, 3) << m;
    }
    ASSERT_EQ(buffers.size(), 2u);
    const auto seed =
        static_cast<std::uint32_t>(OURand(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(a.alg.get()))));
    EXPECT_EQ(WordOf(buffers[0], 0), seed);
    // Without a work buffer the hook writes nothing and reports it.
    Alg idle("RI2M", 0);
    std::vector<char> data(92, 'x');
    EXPECT_EQ(idle->GetInitialStatesSelf(data.data()), 0);
    EXPECT_EQ(data[0], 'x');
}

TEST(Algorithm, SignalProcessorWordsAndRequests) {
    struct Case {
        long rate;
        unsigned long size, access;
    };
    for (const Case& c : {Case{48000, 193, 19}, Case{96000, 385, 21}, Case{32000, 97, 19}}) {
        Alg a("RI2M", c.rate, true);
        ASSERT_EQ(a.finishCreate, 0);
        ASSERT_EQ(a.initProcessCode, 0) << c.rate;
        CProcCodeDesc& desc = a->GetProcessCodeManager().ProcCodeDescs().front();
        EXPECT_EQ(desc.ExternBuffDescs()[0].theSize, c.size) << c.rate;
        EXPECT_EQ(desc.ExternBuffDescs()[0].accessCount, c.access) << c.rate;
        EXPECT_EQ(desc.CyclesList().size(), 2u);  // two declared counts: no third entry to set
        if (c.rate != 48000) continue;
        // The descriptions as the framework reads them for a mono signal-processor host.
        EXPECT_EQ(desc.ResType_(), OUFourCC("os56"));
        EXPECT_EQ(desc.ResID_(), 11);
        EXPECT_EQ(desc.CyclesList(), (std::vector<long>{432, 291}));
        EXPECT_TRUE(desc.ExternBuffDescs()[0].cyclic);
        EXPECT_EQ(desc.ExternBuffDescs()[1].memSpace, OUFourCC("LMEM"));
        EXPECT_EQ(desc.ExternBuffDescs()[1].theSize, 256u);
        EXPECT_EQ(desc.ExternBuffDescs()[1].accessCount, 2u);
        EXPECT_FALSE(desc.ExternBuffDescs()[1].cyclic);
        EXPECT_EQ(a->GetStatesNum(), 22);
        EXPECT_EQ(a->GetCoefsNum(), 25);

        const auto coefs = Buffers(a->InitCoefsSelf());
        ASSERT_EQ(coefs.size(), 3u);
        std::uint32_t w = 0;
        a->intConverter(192, reinterpret_cast<char*>(&w));
        EXPECT_EQ(WordOf(coefs[0], 5), w);
        a->intConverter(38, reinterpret_cast<char*>(&w));
        EXPECT_EQ(WordOf(coefs[0], 16), w);
        a->intConverter(0, reinterpret_cast<char*>(&w));
        EXPECT_EQ(WordOf(coefs[0], 24), w);
        EXPECT_EQ(WordOf(coefs[0], 7), a->Word(0.00016024356995847366)[0]);
        // The tables as X:Y pairs at one address: t1 halved in X, t2 in Y.
        const DynaraReleaseTables tables = ComputeReleaseTables(48000, 256);
        EXPECT_EQ(coefs[1]->type, 100);
        EXPECT_EQ(coefs[2]->type, 500);
        EXPECT_EQ(coefs[1]->startPosition, coefs[2]->startPosition);
        ASSERT_EQ(coefs[1]->wordCount, 256);
        ASSERT_EQ(coefs[2]->wordCount, 256);
        for (long i = 0; i < 256; ++i) {
            ASSERT_EQ(WordOf(coefs[1], i), a->Word(tables.t1[i] * 0.5)[0]) << i;
            ASSERT_EQ(WordOf(coefs[2], i), a->Word(tables.t2[i])[0]) << i;
        }
        a->SetBypassCoefsSelf();
        std::memcpy(&w, a->GetPointerToBypassCoef(0, 24), 4);
        std::uint32_t one = 0;
        a->intConverter(1, reinterpret_cast<char*>(&one));
        EXPECT_EQ(w, one);

        const auto states = Buffers(a->InitStatesSelf());
        ASSERT_EQ(states.size(), 2u);
        a->intConverter(a->GetExternalBuffer(0)->address, reinterpret_cast<char*>(&w));
        EXPECT_EQ(WordOf(states[0], 7), w);
        a->intConverter(a->GetExternalBuffer(1)->address, reinterpret_cast<char*>(&w));
        EXPECT_EQ(WordOf(states[0], 15), w);
        ASSERT_EQ(states[1]->wordCount, 193);
        for (long i = 0; i < 193; ++i) {
            ASSERT_EQ(WordOf(states[1], i), a->Word(i <= 128 ? 1.0 : 0.0)[0]) << i;
        }
    }
    // Native processing leaves the descriptions as declared.
    Alg native("RI2M", 96000);
    EXPECT_EQ(native->GetProcessCodeManager().ProcCodeDescs().front().ExternBuffDescs()[0].theSize, 772u);
    Alg stereo("RI2S", 96000);
    CProcCodeDesc& desc = stereo->GetProcessCodeManager().ProcCodeDescs().front();
    EXPECT_EQ(desc.GetMaxSampleRate(), 192000u);
    EXPECT_EQ(desc.TotalInputs(), 2u);
    EXPECT_EQ(desc.Outputs(), 2u);
    EXPECT_STREQ(desc.GetProcessFuncName(), "OndynSproc");
    ASSERT_EQ(desc.ExternBuffDescs().size(), 2u);
    EXPECT_EQ(desc.ExternBuffDescs()[0].memSpace, OUFourCC("YMEM"));
    EXPECT_EQ(desc.ExternBuffDescs()[0].theSize, 1028u);
    EXPECT_TRUE(desc.ExternBuffDescs()[0].cyclic);
    EXPECT_EQ(desc.ExternBuffDescs()[1].theSize, 256u);
}

TEST(Algorithm, CoefficientGroupsWriteTheBlockAlsoWithoutAnUpdateBuffer) {
    Alg a("RI2M");
    ASSERT_EQ(a.initProcessCode, 0);
    a->processActive = 1;
    a->RealWorld(PARAM_MUTE) = 1.0;
    EXPECT_EQ(a->UpdateLevelerCoefs(0), nullptr);
    float threshold = -1.0f;
    std::memcpy(&threshold, a->GetPointerToCoef(0, 2), 4);
    EXPECT_EQ(threshold, 0.0f);
    a->RealWorld(PARAM_OUTPUT_GAIN) = -48.0;
    EXPECT_EQ(a->UpdateDynamicsCoefs(0), nullptr);
    std::int32_t shift = 0;
    std::memcpy(&shift, a->GetPointerToCoef(0, 22), 4);
    EXPECT_EQ(shift, 3);
    const BUFFER_HEADER* update = a->UpdateDynamicsCoefs(1);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->type, 1);
    EXPECT_EQ(update->startPosition, 5);
    EXPECT_EQ(std::memcmp(update->data, a->GetPointerToCoef(0, 5), 18 * 4), 0);
}

TEST(Algorithm, CoefficientsStayNumbersWhateverValueReachesThem) {
    // The loaders keep every value within its parameter's range; the coefficients bound what
    // reaches them all the same: a value beyond the range gives the words of the range's end.
    Alg a("RI2S");
    ASSERT_EQ(a.initProcessCode, 0);
    EXPECT_EQ(a->P(PARAM_ONDYN).scaleInfo.minimum, cDynara_ALG::kMappedGainFloorDb);
    a->RealWorld(PARAM_LEVELER_ON) = 1.0;
    a->RealWorld(PARAM_GATE_ON) = 1.0;
    const auto words = [&] {
        a->InitCoefsSelf();
        std::vector<std::uint32_t> w(25);
        std::memcpy(w.data(), a->GetPointerToCoef(eSetupA, 0), w.size() * 4);
        return w;
    };
    const int integerWords[] = {5, 12, 15, 16, 17, 18, 20, 22};
    for (unsigned long index : {PARAM_COMP_THRESH, PARAM_GATE_THRESH, PARAM_GATE_RELEASE, PARAM_OUTPUT_GAIN,
                                PARAM_LOW_GAIN, PARAM_LEVELER_E_ATT, PARAM_LEVELER_E_REL, PARAM_LEVELER_G_ATT,
                                PARAM_LEVELER_G_REL, PARAM_LEVELER_THRESH, PARAM_PREL}) {
        const sSCALE_INFO& scale = a->P(index).scaleInfo;
        const double low = index == PARAM_OUTPUT_GAIN ? cDynara_ALG::kMappedGainFloorDb : scale.minimum;
        const double saved = a->RealWorld(index);
        struct Beyond {
            double value, end;
        };
        for (const Beyond& b : {Beyond{-1e300, low}, Beyond{-INFINITY, low}, Beyond{NAN, low},
                                Beyond{1e300, scale.maximum}, Beyond{INFINITY, scale.maximum}}) {
            SCOPED_TRACE(a->P(index).name.c_str() + std::string(" = ") + std::to_string(b.value));
            a->RealWorld(index) = b.value;
            const std::vector<std::uint32_t> beyond = words();
            a->RealWorld(index) = b.end;
            EXPECT_EQ(beyond, words());
            for (int i = 0; i < 25; ++i) {
                if (std::find(std::begin(integerWords), std::end(integerWords), i) != std::end(integerWords)) continue;
                float value;
                std::memcpy(&value, &beyond[static_cast<std::size_t>(i)], 4);
                EXPECT_TRUE(std::isfinite(value)) << "word " << i;
            }
        }
        a->RealWorld(index) = saved;
    }
}

TEST(Algorithm, ParameterChangeReactions) {
    Alg a("RI2S");
    ASSERT_EQ(a.initProcessCode, 0);
    a->InitCoefsSelf();
    a->processActive = 1;
    // Either output meter resets both.
    a->meterLevel[0] = a->meterLevel[1] = 0.7;
    a->P(PARAM_OUT_VU_L).currentImage = 1;
    a->RealWorld(PARAM_OUT_VU_L) = -3.0;
    EXPECT_EQ(a->UpdateParamStateSelf(PARAM_OUT_VU_R), nullptr);
    EXPECT_EQ(a->RealWorld(PARAM_OUT_VU_L), -144.0);
    EXPECT_EQ(a->P(PARAM_OUT_VU_L).currentImage, 0);
    EXPECT_EQ(a->meterLevel[0], 0.0);
    EXPECT_EQ(a->P(PARAM_OUT_VU_L).updateFlag, 3);
    // Meters that nothing resets: only their own flag.
    for (unsigned long m : {PARAM_LEVELER_ATTN, PARAM_LL_VU, PARAM_HL_VU}) {
        for (auto& p : a->paramVector) p.updateFlag = 0;
        EXPECT_EQ(a->UpdateParamStateSelf(m), nullptr) << m;
        for (unsigned long i = 0; i < 27; ++i) EXPECT_EQ(a->P(i).updateFlag, i == m ? 3 : 0) << m << " " << i;
    }
    // The knee changes no word but still sends the main group; the leveler switch marks its threshold.
    for (auto& p : a->paramVector) p.updateFlag = 0;
    const BUFFER_HEADER* knee = a->UpdateParamStateSelf(PARAM_KNEE);
    ASSERT_NE(knee, nullptr);
    EXPECT_EQ(knee->wordCount, 18);
    EXPECT_EQ(a->P(PARAM_COMP_THRESH).updateFlag, 3);
    a->UpdateParamStateSelf(PARAM_LEVELER_ON);
    EXPECT_EQ(a->P(PARAM_LEVELER_THRESH).updateFlag, 3);
    // The combined gain at its ties and beyond the output gain's scale.
    struct Mapping {
        double v, outputGain, threshold;
    };
    for (const Mapping& m : {Mapping{12, 0, -12}, Mapping{-30, -30, 0}, Mapping{0, 0, 0}, Mapping{-80, -80, 0}}) {
        a->RealWorld(PARAM_ONDYN) = m.v;
        a->UpdateParamStateSelf(PARAM_ONDYN);
        EXPECT_EQ(a->RealWorld(PARAM_OUTPUT_GAIN), m.outputGain) << m.v;
        EXPECT_EQ(a->RealWorld(PARAM_COMP_THRESH), m.threshold) << m.v;
        EXPECT_EQ(a->P(PARAM_OUTPUT_GAIN).value[3], 0.0) << "setup B keeps its value";
    }
    EXPECT_LT(a->State(PARAM_OUTPUT_GAIN), 0.0);
    EXPECT_EQ(a->UpdateParamStateSelf(27), nullptr);
    // Switch values are truncated: 0.9 is off.
    a->RealWorld(PARAM_LEVELER_ON) = 0.9;
    const BUFFER_HEADER* leveler = a->UpdateParamStateSelf(PARAM_LEVELER_ON);
    ASSERT_NE(leveler, nullptr);
    float threshold;
    std::memcpy(&threshold, leveler->data + 2 * 4, 4);
    EXPECT_EQ(threshold, 1.0f);
}

TEST(Algorithm, OutputMeters) {
    Alg mono("RI2M");
    mono->processActive = 1;
    mono->P(PARAM_OUT_VU_R).updateFlag = 7;
    mono->UpdateMeterParamSelf(PARAM_OUT_VU_R);
    EXPECT_EQ(mono->P(PARAM_OUT_VU_R).updateFlag, 0);
    EXPECT_TRUE(mono->reads.empty());

    Alg a("RI2S");
    a->InitCoefsSelf();
    a->processActive = 1;
    // No block since the last reading: nothing changes but the flag.
    a->readings[21] = -1.0;
    a->UpdateMeterParamSelf(PARAM_OUT_VU_L);
    EXPECT_EQ(a->P(PARAM_OUT_VU_L).updateFlag, 3);
    EXPECT_EQ(a->RealWorld(PARAM_OUT_VU_L), -144.0);
    EXPECT_EQ(a->meterLevel[0], 0.0);
    ASSERT_EQ(a->reads.size(), 1u);
    EXPECT_EQ(a->reads[0].channel, 21);
    EXPECT_EQ(a->reads[0].reset, 1);
    EXPECT_EQ(a->reads[0].resetValue, -1.0);

    // A released level of exactly 0.99999 is not a clip; 0.999991 is.
    double v = 0.99999 - 6e-8;
    while (v + 6e-8 > 0.99999) v = std::nextafter(v, 0.0);
    while (v + 6e-8 < 0.99999) v = std::nextafter(v, 1.0);
    ASSERT_EQ(v + 6e-8, 0.99999);
    a->readings[21] = v;
    a->UpdateMeterParamSelf(PARAM_OUT_VU_L);
    EXPECT_EQ(a->P(PARAM_OUT_VU_L).currentImage, 0);
    EXPECT_EQ(a->meterLevel[0], 0.99999);
    EXPECT_DOUBLE_EQ(a->RealWorld(PARAM_OUT_VU_L), 20 * std::log10(0.99999));
    a->readings[22] = 0.999991;
    a->UpdateMeterParamSelf(PARAM_OUT_VU_R);
    EXPECT_EQ(a->P(PARAM_OUT_VU_R).currentImage, 1);
    // The hold keeps the highest level; a lower one moves only the state.
    a->readings[22] = 0.1;
    a->UpdateMeterParamSelf(PARAM_OUT_VU_R);
    EXPECT_EQ(a->P(PARAM_OUT_VU_R).currentImage, 1);
    EXPECT_GT(a->RealWorld(PARAM_OUT_VU_R), -0.001);

    // While processing is inactive: output 0 and attenuation 1000, nothing read.
    a->processActive = 0;
    a->reads.clear();
    a->UpdateMeterParamSelf(PARAM_OUT_VU_L);
    a->UpdateMeterParamSelf(PARAM_ATTN);
    a->UpdateMeterParamSelf(PARAM_LEVELER_ATTN);
    EXPECT_EQ(a->State(PARAM_OUT_VU_L), 0.0);
    EXPECT_EQ(a->State(PARAM_ATTN), 1000.0);
    EXPECT_EQ(a->State(PARAM_LEVELER_ATTN), 0.0);
    EXPECT_TRUE(a->reads.empty());
}

TEST(Algorithm, MeterStatesStayNumbersBeyondTheirScales) {
    Alg a("RI2S");
    a->InitCoefsSelf();
    a->processActive = 1;
    // An output peak above full scale has no place on the power-law scale: it takes the top,
    // latches the clip and keeps its level as the hold.
    a->readings[21] = 4.0;
    a->UpdateMeterParamSelf(PARAM_OUT_VU_L);
    EXPECT_EQ(a->State(PARAM_OUT_VU_L), 1000.0);
    EXPECT_NEAR(a->RealWorld(PARAM_OUT_VU_L), 20.0 * std::log10(4.0), 1e-6);
    EXPECT_EQ(a->P(PARAM_OUT_VU_L).currentImage, 1);
    // An output that overflowed or is not a number reads as the largest level there is.
    for (const double broken : {INFINITY, NAN}) {
        a->readings[22] = broken;
        a->UpdateMeterParamSelf(PARAM_OUT_VU_R);
        EXPECT_EQ(a->State(PARAM_OUT_VU_R), 1000.0) << broken;
        EXPECT_TRUE(std::isfinite(a->RealWorld(PARAM_OUT_VU_R))) << broken;
        EXPECT_TRUE(std::isfinite(a->meterLevel[1])) << broken;
    }
    // A gate level above full scale likewise tops the energy meter.
    for (const double level : {2.0, HUGE_VAL}) {
        a->readings[8] = level;
        a->UpdateMeterParamSelf(PARAM_ENERGY);
        EXPECT_EQ(a->State(PARAM_ENERGY), 1000.0) << level;
        EXPECT_TRUE(std::isfinite(a->RealWorld(PARAM_ENERGY))) << level;
        for (unsigned long derived : {PARAM_LL_VU, PARAM_HL_VU}) {
            EXPECT_TRUE(std::isfinite(a->State(derived))) << level;
            EXPECT_TRUE(std::isfinite(a->RealWorld(derived))) << level;
        }
    }
}

TEST(Algorithm, AttenuationAndLevelerMeters) {
    Alg a("RI2S");
    a->InitCoefsSelf();
    a->processActive = 1;
    a->readings[20] = 1.0;
    a->UpdateMeterParamSelf(PARAM_ATTN);
    EXPECT_EQ(a->State(PARAM_ATTN), 1000.0);
    EXPECT_EQ(a->RealWorld(PARAM_ATTN), 0.0);
    a->readings[20] = 0.0;
    a->UpdateMeterParamSelf(PARAM_ATTN);
    EXPECT_EQ(a->State(PARAM_ATTN), 0.0);
    EXPECT_EQ(a->RealWorld(PARAM_ATTN), -2000.0);
    // Natively a recovering gain rises smoothly: once taken at once after a reset, then by 0.95 per tick.
    a->meterLevel[2] = 0.0;
    a->meterTime[2] = 0.0;
    a->readings[20] = 0.25 / 512;  // the word carries the term scale 2^-9
    a->UpdateMeterParamSelf(PARAM_ATTN);
    EXPECT_EQ(a->meterLevel[2], 0.25 * a->gainCorrection);

    a->readings[5] = 0.5;
    a->UpdateMeterParamSelf(PARAM_LEVELER_ATTN);
    EXPECT_EQ(a->State(PARAM_LEVELER_ATTN), 899.0);
    EXPECT_NEAR(a->RealWorld(PARAM_LEVELER_ATTN), -6.0206, 1e-4);
    a->readings[5] = 0.0;
    a->UpdateMeterParamSelf(PARAM_LEVELER_ATTN);
    EXPECT_EQ(a->State(PARAM_LEVELER_ATTN), 0.0);
    EXPECT_EQ(a->RealWorld(PARAM_LEVELER_ATTN), -150.0);
    EXPECT_EQ(a->reads.back().reset, 0);

    // On a signal processor the reading is taken as it is: x = 0.5 gives state 832.
    Alg dsp("RI2S", 48000, true);
    dsp->InitCoefsSelf();
    dsp->processActive = 1;
    dsp->readings[20] = 0.5 / (dsp->gainCorrection * 512.0);
    dsp->RealWorld(PARAM_ATTN) = 0.0;
    dsp->UpdateMeterParamSelf(PARAM_ATTN);
    EXPECT_EQ(dsp->State(PARAM_ATTN), 832.0);
    EXPECT_NEAR(dsp->RealWorld(PARAM_ATTN), -6.0206, 1e-4);
    // Output peaks there are read with a reset to 0.
    dsp->readings[21] = -0.25;
    dsp->UpdateMeterParamSelf(PARAM_OUT_VU_L);
    EXPECT_EQ(dsp->reads.back().resetValue, 0.0);
    EXPECT_DOUBLE_EQ(dsp->meterLevel[0], 0.25 + 6e-8);
}

TEST(Algorithm, EnergyAndLevelMeters) {
    Alg first("ONDS");
    ASSERT_EQ(first.finishCreate, 0);
    first->processActive = 1;
    first->RealWorld(PARAM_LOWTHRESH_ON) = 0.0;
    first->setupBlock[0][3] = dbToGain(-30.0);
    first->setupBlock[0][4] = (dbToGain(12.0) - 1.0) * 0.001953125;
    first->readings[8] = 0.001;
    first->UpdateMeterParamSelf(PARAM_ENERGY);
    EXPECT_EQ(first->State(PARAM_LL_VU), first->P(PARAM_LL_VU).RealWorldToState(0.0));
    EXPECT_EQ(first->RealWorld(PARAM_HL_VU), 0.0);  // knee 1: no high-level term
    EXPECT_EQ(first->P(PARAM_HL_VU).updateFlag, 3);
    EXPECT_EQ(first->P(PARAM_LL_VU).updateFlag, 3);
    EXPECT_NEAR(first->RealWorld(PARAM_ENERGY), -60.0, 1e-9);
    EXPECT_EQ(first->reads.back().channel, 8);
    EXPECT_EQ(first->reads.back().reset, 0);

    Alg second("RI2S");
    second->processActive = 1;
    second->setupBlock[0][3] = dbToGain(-30.0);
    second->setupBlock[0][4] = (dbToGain(12.0) - 1.0) * 0.001953125;
    second->readings[8] = 0.001;
    second->UpdateMeterParamSelf(PARAM_ENERGY);
    EXPECT_GT(second->RealWorld(PARAM_LL_VU), 0.0);  // the second edition always boosts

    // With processing inactive the energy falls from its floor by the release.
    second->processActive = 0;
    second->meterLevel[3] = 0.5;
    second->UpdateMeterParamSelf(PARAM_ENERGY);
    EXPECT_DOUBLE_EQ(second->meterLevel[3], 0.5 * 0.9);
}

TEST(Algorithm, EntryPointCallOrders) {
    // Hardware set-up: the rate is set first and stays set when a later step fails.
    {
        Alg a("RI2S", 0);
        PluginInstance record{};
        record.algorithm = a.alg.get();
        a->execCallBackResult = -42;
        EXPECT_EQ(OP_InitAlgToHardware(&record, nullptr, 0, 96000), -42);
        EXPECT_EQ(a->GetSampleRate(), 96000);
        std::vector<char> block(100);
        EXPECT_EQ(OP_SaveCoefsToBuffer(&record, block.data()), kOrvantaNotInitialised);  // no process code set up
        a->execCallBackResult = 0;
        a->initDataResult = -43;
        EXPECT_EQ(OP_InitAlgToHardware(&record, nullptr, 0, 44100), -43);
        EXPECT_EQ(OP_SaveCoefsToBuffer(&record, block.data()), 0);  // the process code was set up before
        record.algorithm = nullptr;
    }
    // Deletion: dispose, then destroy, then close the algorithm's container.
    std::vector<std::string> log;
    PluginInstance record{};
    RMAttachResContainer(PluginModule(), &record.algContainer, 0);
    ASSERT_NE(record.algContainer, nullptr);
    OrvantaComponentInfo info{};
    info.subComponentCode = OUFourCC("RI2M");
    auto* alg = new TestableDynara(info, record.algContainer);
    alg->log = &log;
    record.algorithm = alg;
    EXPECT_EQ(OP_DeleteInstance(&record), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"dispose", "destroyed"}));
    EXPECT_EQ(record.algorithm, nullptr);
    EXPECT_EQ(record.algContainer, nullptr);
    EXPECT_EQ(OP_DeleteInstance(&record), 0);  // nothing left: still fine
}

TEST(Algorithm, EntryPointsOnTheirOwnEdgeCases) {
    Alg a("RI2S");
    PluginInstance record{};
    record.algorithm = a.alg.get();
    // An active setup that is neither A nor B: -1 and the caller's code untouched.
    a->activeSetup = static_cast<EPluginSetup>(5);
    OCFourCC code = 0x12345678;
    EXPECT_EQ(OP_GetActiveSetupType(&record, &code), -1);
    EXPECT_EQ(code, 0x12345678u);
    // The hooks then have no setup slots to use: they change nothing and send nothing.
    a->processActive = 1;
    EXPECT_EQ(a->UpdateParamStateSelf(PARAM_COMP_THRESH), nullptr);
    EXPECT_EQ(a->UpdateParamStateSelf(PARAM_OUT_VU_L), nullptr);
    EXPECT_EQ(a->UpdateMeterParamSelf(PARAM_ENERGY), 0);
    EXPECT_EQ(a->UpdateMeterParamSelf(PARAM_OUT_VU_L), 0);
    EXPECT_TRUE(a->reads.empty());
    a->activeSetup = eSetupA;
    // A framework that leaves the chunk size alone yields 0.
    a->leaveChunkSizeAlone = true;
    unsigned long size = 1234;
    EXPECT_EQ(OP_GetChunkSize(&record, &size, true, 0), 0);
    EXPECT_EQ(size, 0u);

    // The host's lock is the algorithm's process mutex.
    EXPECT_EQ(OP_ProcessFunctionLock(&record, true), 0);
    bool lockedElsewhere = true;
    std::thread([&] { lockedElsewhere = !a->TryLockAlg(); }).join();
    EXPECT_TRUE(lockedElsewhere);
    EXPECT_EQ(OP_ProcessFunctionLock(&record, false), 0);
    std::thread([&] {
        lockedElsewhere = !a->TryLockAlg();
        if (!lockedElsewhere) a->UnLockAlg();
    }).join();
    EXPECT_FALSE(lockedElsewhere);
    record.algorithm = nullptr;
}

}  // namespace
