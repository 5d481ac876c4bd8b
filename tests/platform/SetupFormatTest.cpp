// Saved setups and state chunks: round trips through an algorithm, and refusal of every damaged
// buffer without any change to the instance.
#include "AlgorithmFixture.h"

#include "CPresetsManager.h"
#include "CXMLElement.h"
#include "OCMemObj.h"
#include "OrvantaSetupFormat.h"
#include "OrvantaXMLDocument.h"
#include "OrvantaXMLValues.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

using orvanta_test::Component;
using orvanta_test::DefinitionModule;
using orvanta_test::FakeRunner;
using orvanta_test::TestAlgorithm;

// Gives each test a fresh RI2S algorithm at 48000 Hz, with process code and data initialised and a
// fake runner that records what the algorithm delivers. The tests take a snapshot with Values,
// save through SavedSetup or GetChunk, alter the instance or the bytes, load again and compare
// snapshots.
class SetupFormat : public DefinitionModule {
protected:
    void SetUp() override {
        // The base must run first, because the container passed to the algorithm below comes from
        // it. A failed ASSERT in SetUp makes the test framework skip the test body, so the tests
        // can rely on a fully initialised algorithm.
        DefinitionModule::SetUp();
        info = Component("RI2S");
        algorithm = std::make_unique<TestAlgorithm>(info, container);
        ASSERT_EQ(algorithm->FinishCreate(), 0);
        algorithm->SetSampleRate(48000);
        algorithm->SetExecCallBack(FakeRunner::Call, reinterpret_cast<long>(&runner));
        ASSERT_EQ(algorithm->InitProcessCode(), 0);
        ASSERT_EQ(algorithm->InitData(), 0);
    }
    // Flattens the parameters to four doubles each: the states of setups A and B, then their
    // real-world values. Word w of parameter i is therefore at i * 4 + w; setup A's value of
    // parameter 2 is at 10.
    std::vector<double> Values() const {
        std::vector<double> all;
        for (const sCONTROL_PARAM& param : *algorithm->GetParamVector())
            all.insert(all.end(), param.value, param.value + 4);
        return all;
    }
    // Chunk 1 is setup A and chunk 2 setup B. The size is asked for first because
    // SaveSetupToBuffer is given no length and relies on the buffer being large enough. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::vector<char> SavedSetup(OCFourCC code) {
        unsigned long size = 0;
        EXPECT_EQ(algorithm->GetChunkSize(code == kSetupACode ? 1 : 2, true, size), 0);
        std::vector<char> bytes(size);
        EXPECT_EQ(algorithm->SaveSetupToBuffer(bytes.data(), code), 0);
        return bytes;
    }
    OrvantaComponentInfo info{};
    FakeRunner runner;
    // Declared after the runner so that it is destroyed first, while the runner address it was
    // given is still valid.
    std::unique_ptr<TestAlgorithm> algorithm;
};

TEST_F(SetupFormat, ASavedSetupLoadsBackIntoEitherSetup) {
    algorithm->UpdateParamState(2, 250.0);
    algorithm->UpdateParamState(9, 800.0);
    // A value the algorithm sets below the scale itself, with its state outside 0..1000, survives.
    algorithm->AllowRealWorldSpan(0, -80.0, 0.0);
    (*algorithm->GetParamVector())[0].value[2] = -80.0;
    (*algorithm->GetParamVector())[0].UpdateStateFromRealWorld(eSetupA);
    std::vector<char> saved = SavedSetup(kSetupACode);
    // A 32-byte header is followed by 27 pairs of doubles, state then value: 32 + 27 * 16 = 464
    // bytes, the size that the damage cases below use.
    EXPECT_EQ(saved.size(), 32u + 27u * 16u);
    const std::vector<double> before = Values();
    // Moves the instance away from the saved setup, so that the comparison after loading can only
    // succeed if the load restored it.
    algorithm->UpdateParamState(2, 0.0);
    // Forgets the deliveries made by the edits, so that whatever is found afterwards came from the
    // load.
    runner.delivered.clear();
    ASSERT_EQ(algorithm->LoadSetupFromBuffer(reinterpret_cast<long*>(saved.data()), kSetupACode,
                                             static_cast<long>(saved.size())),
              0);
    EXPECT_EQ(Values(), before);
    EXPECT_FALSE(runner.delivered.empty());  // the active setup's coefficients were sent
    // Into setup B: B takes A's saved values, A stays.
    ASSERT_EQ(algorithm->LoadSetupFromBuffer(reinterpret_cast<long*>(saved.data()), kSetupBCode,
                                             static_cast<long>(saved.size())),
              0);
    EXPECT_EQ((*algorithm->GetParamVector())[2].value[1], 250.0);
    EXPECT_EQ((*algorithm->GetParamVector())[0].value[3], -80.0);
}

TEST_F(SetupFormat, TheStateChunkCarriesBothSetupsAndTheActiveOne) {
    EXPECT_EQ(algorithm->GetNumChunks(), 3u);
    // Edits go to the active setup, so A gets 100 and B gets 900. The differing values would
    // expose a chunk that stored one setup twice or swapped the two.
    algorithm->UpdateParamState(2, 100.0);
    algorithm->ChangeActiveSetup(eSetupB);
    algorithm->UpdateParamState(2, 900.0);
    OCMemObj chunk;
    ASSERT_EQ(algorithm->GetChunk(0, chunk, true), 0);
    unsigned long size = 0;
    ASSERT_EQ(algorithm->GetChunkSize(0, true, size), 0);
    EXPECT_EQ(chunk.GetSize(), size);
    const std::vector<double> before = Values();

    info = Component("RI2S");
    // This second instance has only finished creation, with no sample rate or process code, and
    // must still accept a state chunk.
    TestAlgorithm other(info, container);
    ASSERT_EQ(other.FinishCreate(), 0);
    ASSERT_EQ(other.SetChunk(0, chunk), 0);
    EXPECT_EQ(other.GetActiveSetup(), eSetupB);
    std::vector<double> after;
    for (const sCONTROL_PARAM& param : *other.GetParamVector()) {
        // Parameters that are not savable are not expected to carry over, so their expected words
        // are copied in to keep the comparison aligned. Four words were added for each earlier
        // parameter, so the current size of the result is also this parameter's offset in the
        // snapshot.
        if (param.flags.Test(eParamFlagNotSavable)) {
            after.insert(after.end(), before.begin() + static_cast<long>(after.size()),
                         before.begin() + static_cast<long>(after.size()) + 4);
        } else {
            after.insert(after.end(), param.value, param.value + 4);
        }
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(algorithm->GetChunkSize(3, true, size), kOrvantaBadIndex);
    EXPECT_EQ(algorithm->GetChunk(3, chunk, true), kOrvantaBadIndex);
    EXPECT_EQ(algorithm->GetIndexedChunkID(1), kSetupACode);
}

// Overwrites four bytes in the machine's own byte order. The offset is not checked, so at + 4 must
// not exceed the buffer's size.
void PutWord(std::vector<char>& bytes, std::size_t at, std::uint32_t word) { std::memcpy(&bytes[at], &word, 4); }

TEST_F(SetupFormat, PresetsAndXmlClampWhatLiesBeyondARange) {
    // Parameter 0 spans -48 to 0 dB, parameter 2 (linear) 10 to 250 ms; parameter 3 is a meter.
    std::vector<sCONTROL_PARAM>& params = *algorithm->GetParamVector();
    // The list is positional, and the star holds parameter 1's place. Parameter 0 gets -1000 and
    // must stop at -48, parameter 2 gets 9999 and must stop at 250, and the 5 meant for the meter
    // must be ignored.
    const std::string text =
        "<PresetXMLTree><Preset Name=\"Wild\" GenericType=\"RI2_\"><PresetData><Parameters Type=\"RealWorld\">"
        "-1000 * 9999 5</Parameters></PresetData></Preset></PresetXMLTree>";
    orXML::CXMLElement tree;
    ASSERT_EQ(orXML::ReadDocument(text.data(), text.size(), tree), 0);
    CPresetsManager& presets = *algorithm->GetPresetsManager();
    ASSERT_EQ(presets.ReadFromXML(tree), 0);
    const double meterHold = params[3].value[2];
    ASSERT_EQ(presets.LoadPreset(*algorithm, "Wild"), 0);
    // The allowed span has not been widened yet, so the scale's own end applies here. This check
    // has to stay ahead of the AllowRealWorldSpan call below, after which -70 is accepted.
    EXPECT_EQ(params[0].value[2], -48.0);
    EXPECT_EQ(params[0].value[0], 0.0);
    EXPECT_EQ(params[2].value[2], 250.0);
    EXPECT_EQ(params[2].value[0], 1000.0);
    EXPECT_EQ(params[3].value[2], meterHold);

    // The parameters' XML form: a value beyond the range lands on its end, one within stays.
    algorithm->AllowRealWorldSpan(0, -80.0, 0.0);
    orXML::CXMLElement element;
    ASSERT_NE(algorithm->WriteToXML(&element), nullptr);
    // The text holds two numbers for each parameter, state then value, so parameter p has its
    // state at piece p * 2 and its value at p * 2 + 1.
    std::vector<std::string> pieces = orXML::SplitList(element.GetChild(0)->GetText(), 0);
    pieces[0 * 2 + 1] = "-70";  // within what the algorithm allows beyond the scale
    pieces[0 * 2] = std::to_string(params[0].RealWorldToState(-70.0));
    // Only the value is changed; the state written beside it is still the preset's 1000. The value
    // decides: -5 is raised to 10, and the state follows to 0.
    pieces[2 * 2 + 1] = "-5";
    std::string joined;
    for (const std::string& piece : pieces) joined += piece + " ";
    element.GetChild(0)->SetText(joined);
    algorithm->ReadFromXML(&element);
    EXPECT_EQ(params[0].value[2], -70.0);
    // std::to_string wrote only six decimals, about -458.333333, yet the exact state is expected,
    // because loading takes the state from the value when the two differ.
    EXPECT_EQ(params[0].value[0], params[0].RealWorldToState(-70.0));
    EXPECT_EQ(params[2].value[2], 10.0);
    EXPECT_EQ(params[2].value[0], 0.0);
}

// Makes the checksum of a record fit its values again, as a crafted record would.
void Reseal(std::vector<char>& bytes) {
    // This is the 32-bit FNV-1a hash over everything after the header, stored at offset 28. The
    // vector must have exactly the record's length, since spare bytes at the end would be hashed
    // too. The cast stops a negative char from being sign-extended into the upper bits.
    std::uint32_t sum = 2166136261u;
    for (std::size_t i = 32; i < bytes.size(); ++i) sum = (sum ^ static_cast<unsigned char>(bytes[i])) * 16777619u;
    std::memcpy(&bytes[28], &sum, 4);
}

TEST_F(SetupFormat, ALoadedStateThatDisagreesWithItsValueTakesTheValuesOwnState) {
    // Parameter 0 spans -48 to 0 dB on a linear scale, and the algorithm allows it down to -80;
    // parameter 2 spans 10 to 250 ms.
    algorithm->AllowRealWorldSpan(0, -80.0, 0.0);
    std::vector<sCONTROL_PARAM>& params = *algorithm->GetParamVector();
    const auto own = [&](std::size_t index, double value) { return params[index].RealWorldToState(value); };
    struct Case {
        const char* what;
        std::size_t index;
        double state;
        double value;
        double keptState;
        double keptValue;
    };
    // The value is first limited to the allowed span, then the state is kept only if it agrees
    // with that value. With 500 and 40 ms on parameter 2, state 500 would mean 130 ms, so the
    // state becomes (40 - 10) / 240 * 1000 = 125. A value of -1000 on parameter 0 becomes -80,
    // with a state of about -666.7.
    const Case cases[] = {
        {"a state far below 0 with a value inside", 0, -4.4e122, -35.0, own(0, -35.0), -35.0},
        {"a state far above 1000 with a value inside", 0, 1e300, -35.0, own(0, -35.0), -35.0},
        {"a state outside that is not the value's", 0, -300.0, -70.0, own(0, -70.0), -70.0},
        {"a state inside that names another value", 2, 500.0, 40.0, own(2, 40.0), 40.0},
        {"a state and the value it gives, as an edit leaves them", 2, 333.0, params[2].StateToRealWorld(333.0), 333.0,
         params[2].StateToRealWorld(333.0)},
        {"a value beyond the scale with its own state", 0, own(0, -80.0), -80.0, own(0, -80.0), -80.0},
        {"a value beyond what is allowed", 0, 500.0, -1000.0, own(0, -80.0), -80.0},
    };
    // Taken after the span is widened and before any load; every case is compared with it and then
    // put back to it.
    const std::vector<double> untouched = Values();
    enum Path { setupRecord, stateChunk, xml };
    for (const Path path : {setupRecord, stateChunk, xml}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (path == setupRecord  ? " (setup record)"
                                                : path == stateChunk ? " (state chunk)"
                                                                     : " (XML)"));
            // Parameter 2 gives 64, so its state fills bytes 64 to 71 and its value bytes 72 to
            // 79.
            const std::size_t at = 32 + c.index * 16;  // setup A's pair in either kind of record
            if (path == setupRecord) {
                std::vector<char> bytes = SavedSetup(kSetupACode);
                std::memcpy(&bytes[at], &c.state, 8);
                std::memcpy(&bytes[at + 8], &c.value, 8);
                // Without a fitting checksum the load would be refused as corrupt and the altered
                // pair would never be examined.
                Reseal(bytes);
                ASSERT_EQ(algorithm->LoadSetupFromBuffer(reinterpret_cast<long*>(bytes.data()), kSetupACode,
                                                         static_cast<long>(bytes.size())),
                          0);
            } else if (path == stateChunk) {
                OCMemObj chunk;
                ASSERT_EQ(algorithm->GetChunk(0, chunk, true), 0);
                std::vector<char> bytes(chunk.GetPtr(), chunk.GetPtr() + chunk.GetSize());
                std::memcpy(&bytes[at], &c.state, 8);
                std::memcpy(&bytes[at + 8], &c.value, 8);
                Reseal(bytes);
                OCMemObj crafted(bytes.data(), bytes.size());
                ASSERT_EQ(algorithm->SetChunk(0, crafted), 0);
            } else {
                orXML::CXMLElement element;
                ASSERT_NE(algorithm->WriteToXML(&element), nullptr);
                std::vector<std::string> pieces = orXML::SplitList(element.GetChild(0)->GetText(), 0);
                char number[40];
                // Seventeen significant digits bring a double back exactly, so the reader sees the
                // same state and value as in the two binary paths.
                std::snprintf(number, sizeof number, "%.17g", c.state);
                pieces[c.index * 2] = number;
                std::snprintf(number, sizeof number, "%.17g", c.value);
                pieces[c.index * 2 + 1] = number;
                std::string joined;
                for (const std::string& piece : pieces) joined += piece + " ";
                element.GetChild(0)->SetText(joined);
                algorithm->ReadFromXML(&element);
            }
            EXPECT_EQ(params[c.index].value[eSetupA + 2], c.keptValue);
            EXPECT_EQ(params[c.index].value[eSetupA], c.keptState);
            // The instance saves again what it holds.
            const std::vector<char> saved = SavedSetup(kSetupACode);
            // Reads the pair back from a new save at the same offset, which shows that the
            // corrected pair is stored and not the one that was loaded.
            double state = 0.0, value = 0.0;
            std::memcpy(&state, &saved[at], 8);
            std::memcpy(&value, &saved[at + 8], 8);
            EXPECT_EQ(state, c.keptState);
            EXPECT_EQ(value, c.keptValue);
            // Every other parameter's own state and value are kept as they were.
            std::vector<double> now = Values();
            // Masks the four words of the parameter under test, so that this comparison covers all
            // the others.
            for (std::size_t word = 0; word < 4; ++word) now[c.index * 4 + word] = untouched[c.index * 4 + word];
            EXPECT_EQ(now, untouched);
            // Restores setup A's pair by hand so that the next case starts from the same baseline.
            params[c.index].value[eSetupA] = untouched[c.index * 4];
            params[c.index].value[eSetupA + 2] = untouched[c.index * 4 + 2];
        }
    }
}

TEST_F(SetupFormat, DamagedBuffersAreRefusedAndChangeNothing) {
    algorithm->UpdateParamState(2, 250.0);
    const std::vector<char> good = SavedSetup(kSetupACode);
    // Parameter 2 now differs from the good record, so a load that took effect in spite of its
    // error code would show up in the comparison with the snapshot.
    algorithm->UpdateParamState(2, 0.0);
    const std::vector<double> before = Values();
    const double nan = std::nan("");
    struct Damage {
        const char* what;
        // Passed to the loader in place of the vector's length, so a case can claim fewer bytes
        // than exist, or a negative count.
        long size;  // bytes handed over
        void (*damage)(std::vector<char>&);
        long code;
    };
    // The checksum covers only the bytes from 32 on, so the header cases reach their own checks
    // without resealing. A count of 26 would need 32 + 26 * 16 = 448 bytes, not 464. Byte 200 lies
    // in parameter 10's value, so flipping a bit there is caught by the checksum.
    const Damage cases[] = {
        {"empty", 0, nullptr, kOrvantaDataTruncated},
        {"cut in the header", 20, nullptr, kOrvantaDataTruncated},
        {"cut in the values", 100, nullptr, kOrvantaDataTruncated},
        {"one byte short", 463, nullptr, kOrvantaDataTruncated},
        {"one byte more", 465, nullptr, kOrvantaDataOversized},
        {"negative size", -1, nullptr, kOrvantaDataTruncated},
        {"other magic", 464, [](std::vector<char>& b) { PutWord(b, 0, 0x12345678); }, kOrvantaDataBadMagic},
        {"a state chunk", 464, [](std::vector<char>& b) { PutWord(b, 0, orvanta::kChunkMagic); }, kOrvantaDataBadMagic},
        {"newer version", 464, [](std::vector<char>& b) { PutWord(b, 4, 2); }, kOrvantaDataBadVersion},
        {"declared size shorter", 464, [](std::vector<char>& b) { PutWord(b, 8, 400); }, kOrvantaDataOversized},
        {"declared size huge", 464, [](std::vector<char>& b) { PutWord(b, 8, 0xFFFFFFF0u); }, kOrvantaDataTruncated},
        {"count disagrees with size", 464, [](std::vector<char>& b) { PutWord(b, 12, 26); }, kOrvantaDataCorrupt},
        {"flipped value bit", 464, [](std::vector<char>& b) { b[200] ^= 1; }, kOrvantaDataCorrupt},
        {"other parameter list", 464, [](std::vector<char>& b) { PutWord(b, 16, 1); }, kOrvantaDataMismatch},
        {"bad setup code", 464, [](std::vector<char>& b) { PutWord(b, 20, 0x41414141); }, kOrvantaDataCorrupt},
    };
    for (const Damage& c : cases) {
        std::vector<char> bytes = good;
        bytes.resize(bytes.size() + 8, 0);  // room for the oversized case
        if (c.damage != nullptr) c.damage(bytes);
        EXPECT_EQ(algorithm->LoadSetupFromBuffer(reinterpret_cast<long*>(bytes.data()), kSetupACode, c.size), c.code)
            << c.what;
        EXPECT_EQ(Values(), before) << c.what;
    }
    // A value that is not a number, with the checksum made to fit, is refused as well.
    std::vector<char> poisoned = good;
    // Offset 72 is the value of parameter 2. The checksum is then recomputed as in Reseal, so the
    // refusal has to come from the test for finite numbers.
    std::memcpy(&poisoned[32 + 16 * 2 + 8], &nan, 8);
    std::uint32_t sum = 2166136261u;
    for (std::size_t i = 32; i < poisoned.size(); ++i)
        sum = (sum ^ static_cast<unsigned char>(poisoned[i])) * 16777619u;
    PutWord(poisoned, 28, sum);
    EXPECT_EQ(algorithm->LoadSetupFromBuffer(reinterpret_cast<long*>(poisoned.data()), kSetupACode, 464),
              kOrvantaDataNotFinite);
    EXPECT_EQ(algorithm->LoadSetupFromBuffer(nullptr, kSetupACode, 464), kOrvantaNullArgument);
    // The record is still the poisoned one, so the error code shows that an unknown setup is
    // refused before the contents are judged.
    EXPECT_EQ(algorithm->LoadSetupFromBuffer(reinterpret_cast<long*>(poisoned.data()), OUFourCC("setC"), 464),
              kOrvantaBadSetup);
    EXPECT_EQ(algorithm->SaveSetupToBuffer(poisoned.data(), OUFourCC("setC")), kOrvantaBadSetup);
    EXPECT_EQ(algorithm->SaveSetupToBuffer(nullptr, kSetupACode), kOrvantaNullArgument);
    OCMemObj chunk(good.data(), good.size());
    EXPECT_EQ(algorithm->SetChunk(0, chunk), kOrvantaDataBadMagic);  // a setup record is no state chunk
    EXPECT_EQ(algorithm->SetChunk(9, chunk), kOrvantaBadIndex);
    OCMemObj empty;
    // An empty chunk is reported as truncated for the whole state and for a single setup alike,
    // while an unknown index is refused as such.
    EXPECT_EQ(algorithm->SetChunk(0, empty), kOrvantaDataTruncated);
    EXPECT_EQ(algorithm->SetChunk(1, empty), kOrvantaDataTruncated);
    EXPECT_EQ(Values(), before);
}

}  // namespace
