// The framework's algorithm base: setups saved to and loaded from host buffers, and the state
// chunks (SetupFormat.md).
#include "cALGORITHM.h"

#include "OCMemObj.h"
#include "OrvantaErrors.h"
#include "OrvantaSetupFormat.h"
#include "OrvantaStates.h"
#include "cALGORITHMFramework.h"

#include <cmath>
#include <utility>

namespace {

// Chunk 0 holds both setups and the active one; chunks 1 and 2 are the setup records of A, B.
constexpr unsigned kStateChunk = 0;
constexpr unsigned kNumChunks = 3;

// An unknown code leaves `setup` as it was. Callers preset it to A, so they must go by the
// returned bool and not by the variable.
bool SetupOfCode(OCFourCC code, EPluginSetup& setup) {
    if (code == kSetupACode) {
        setup = eSetupA;
        return true;
    }
    if (code == kSetupBCode) {
        setup = eSetupB;
        return true;
    }
    return false;
}

// Stores the decoded values of `count` setups into those setups, leaving out what is not saved.
void ApplyValues(cALGORITHM& algorithm, std::vector<sCONTROL_PARAM>& params, const orvanta::DecodedRecord& record,
                 const EPluginSetup* setups, int count) {
    // The decoded values lie flat: setup after setup, and within a setup a state and a real-world
    // value for each parameter. With 5 parameters, parameter 2 of the second setup has its state
    // at (1 * 5 + 2) * 2 = 14 and its real-world value at 15.
    const std::size_t n = params.size();
    for (int s = 0; s < count; ++s) {
        for (std::size_t i = 0; i < n; ++i) {
            sCONTROL_PARAM& param = params[i];
            // A parameter that is not saved keeps its current value, but its slot still counts in
            // the position below, so the parameters after it stay aligned.
            if (param.flags.Test(eParamFlagNotSavable)) continue;
            const std::size_t at = (static_cast<std::size_t>(s) * n + i) * 2;
            orvanta::StoreLoadedValue(algorithm, i, setups[s], record.values[at], record.values[at + 1]);
            param.updateFlag = 3;
            param.UpdateValueString(setups[s]);
        }
    }
}

}  // namespace

namespace orvanta {

// With a scale from 0 to 10 and an allowed span from -5 to 8, the range becomes -5 to 10: -3
// stays, 12 lands on 10 and -7 on -5.
double LoadedRealWorld(cALGORITHM& algorithm, std::size_t index, double realWorld) {
    const std::vector<sCONTROL_PARAM>& params = *algorithm.GetParamVector();
    if (index >= params.size()) return realWorld;
    const sSCALE_INFO& scale = params[index].scaleInfo;
    // A scale may run downwards, with its minimum above its maximum, so the ends are put in order
    // before anything is compared with them.
    double low = scale.minimum < scale.maximum ? scale.minimum : scale.maximum;
    double high = scale.minimum < scale.maximum ? scale.maximum : scale.minimum;
    if (!(low < high)) return realWorld;
    const auto& allowed = AlgorithmAccess::Of(algorithm)->allowedSpans;
    const auto span = allowed.find(static_cast<unsigned long>(index));
    // The span can only widen the scale range. An end that lies inside the scale is ignored.
    if (span != allowed.end()) {
        if (span->second.first < low) low = span->second.first;
        if (span->second.second > high) high = span->second.second;
    }
    return realWorld < low ? low : realWorld > high ? high : realWorld;
}

bool LoadedStateAgrees(const sCONTROL_PARAM& param, double state, double realWorld) {
    if (param.realWorldToStateFn != nullptr && param.RealWorldToState(realWorld) == state) return true;
    return state >= 0.0 && state <= kOrvantaMaxState &&
           (param.stateToRealWorldFn == nullptr || param.StateToRealWorld(state) == realWorld);
}

void StoreLoadedValue(cALGORITHM& algorithm, std::size_t index, EPluginSetup setup, double state, double realWorld) {
    std::vector<sCONTROL_PARAM>& params = *algorithm.GetParamVector();
    if (index >= params.size() || (setup != eSetupA && setup != eSetupB)) return;
    sCONTROL_PARAM& param = params[index];
    const double landed = LoadedRealWorld(algorithm, index, realWorld);
    param.value[setup + 2] = landed;
    if (landed == realWorld && LoadedStateAgrees(param, state, landed)) {
        param.value[setup] = state;
    } else if (param.realWorldToStateFn != nullptr) {
        param.UpdateStateFromRealWorld(setup);
    } else {
        // No scale to take the value's state from: the nearest state of the scale.
        param.value[setup] = OrvantaClampState(state);
    }
}

}  // namespace orvanta

void cALGORITHM::AllowRealWorldSpan(unsigned long index, double low, double high) {
    // The negated test is also true for NaN. Swapping does no harm then, because the next line
    // turns the span away.
    if (!(low <= high)) std::swap(low, high);
    if (!std::isfinite(low) || !std::isfinite(high)) return;
    // A second call for the same index replaces the earlier span; the two are not merged.
    framework->allowedSpans[index] = {low, high};
}

// No size is passed, so the buffer must have room for a record of one setup, which is the size
// GetChunkSize reports for chunks 1 and 2. `type` both picks the setup and is written as the
// record's tag.
long cALGORITHM::SaveSetupToBuffer(char* buffer, OCFourCC type) {
    if (buffer == nullptr) return kOrvantaNullArgument;
    EPluginSetup setup = eSetupA;
    if (!SetupOfCode(type, setup)) return kOrvantaBadSetup;
    orvanta::EncodeRecord(orvanta::kSetupMagic, paramVector, &setup, 1, type, reinterpret_cast<unsigned char*>(buffer));
    return kOrvantaNoError;
}

// `type` names the setup to load into, which need not be the one the record was saved from: a
// record of A can be loaded into B. Parameters change only after the whole record has been decoded
// and its tag checked.
long cALGORITHM::LoadSetupFromBuffer(long* buffer, OCFourCC type, long size) {
    if (buffer == nullptr) return kOrvantaNullArgument;
    EPluginSetup setup = eSetupA;
    if (!SetupOfCode(type, setup)) return kOrvantaBadSetup;
    // A negative size would turn into a huge one in the cast to size_t below.
    if (size < 0) return kOrvantaDataTruncated;
    orvanta::DecodedRecord record;
    const long result =
        orvanta::DecodeRecord(buffer, static_cast<std::size_t>(size), orvanta::kSetupMagic, 1, paramVector, record);
    if (result != kOrvantaNoError) return result;
    EPluginSetup savedFrom = eSetupA;
    if (!SetupOfCode(record.tag, savedFrom)) return kOrvantaDataCorrupt;
    ApplyValues(*this, paramVector, record, &setup, 1);
    // Coefficients are worked out anew only when the setup in use was loaded, while the
    // broadcaster hears of a load into either.
    if (setup == activeSetup) UpdateDSPCoefs(true);
    framework->broadcaster.PresetModified(setup);
    return kOrvantaNoError;
}

unsigned long cALGORITHM::GetNumChunks() { return kNumChunks; }

OCFourCC cALGORITHM::GetIndexedChunkID(unsigned index) {
    switch (index) {
        case kStateChunk:
            return orvanta::kChunkMagic;
        case 1:
            return kSetupACode;
        case 2:
            return kSetupBCode;
        default:
            return 0;
    }
}

long cALGORITHM::GetChunkSize(unsigned index, bool, unsigned long& size) {
    if (index >= kNumChunks) return kOrvantaBadIndex;
    // This has to match the size GetChunk allocates: two setups for the state chunk, one for the
    // others.
    size = static_cast<unsigned long>(orvanta::RecordSize(paramVector.size(), index == kStateChunk ? 2 : 1));
    return kOrvantaNoError;
}

long cALGORITHM::GetChunk(unsigned index, OCMemObj& chunk, bool) {
    if (index >= kNumChunks) return kOrvantaBadIndex;
    const bool state = index == kStateChunk;
    if (!chunk.SetSize(orvanta::RecordSize(paramVector.size(), state ? 2 : 1))) return kOrvantaOutOfMemory;
    auto* out = reinterpret_cast<unsigned char*>(chunk.GetPtr());
    if (state) {
        const EPluginSetup both[] = {eSetupA, eSetupB};
        orvanta::EncodeRecord(orvanta::kChunkMagic, paramVector, both, 2, static_cast<std::uint32_t>(activeSetup), out);
    } else {
        const EPluginSetup setup = index == 1 ? eSetupA : eSetupB;
        orvanta::EncodeRecord(orvanta::kSetupMagic, paramVector, &setup, 1, GetIndexedChunkID(index), out);
    }
    return kOrvantaNoError;
}

long cALGORITHM::SetChunk(unsigned index, OCMemObj& chunk) {
    if (index >= kNumChunks) return kOrvantaBadIndex;
    if (chunk.GetSize() == 0) return kOrvantaDataTruncated;
    if (index != kStateChunk)
        return LoadSetupFromBuffer(reinterpret_cast<long*>(chunk.GetPtr()), GetIndexedChunkID(index),
                                   static_cast<long>(chunk.GetSize()));
    orvanta::DecodedRecord record;
    const long result =
        orvanta::DecodeRecord(chunk.GetPtr(), chunk.GetSize(), orvanta::kChunkMagic, 2, paramVector, record);
    if (result != kOrvantaNoError) return result;
    // The tag of a state chunk is the active setup. It is checked before any value is applied, so
    // a bad tag leaves both setups untouched.
    if (record.tag != eSetupA && record.tag != eSetupB) return kOrvantaDataCorrupt;
    const EPluginSetup both[] = {eSetupA, eSetupB};
    ApplyValues(*this, paramVector, record, both, 2);
    // The active setup changes before the coefficients are updated, so that they are worked out
    // with the loaded choice in place.
    activeSetup = static_cast<EPluginSetup>(record.tag);
    UpdateDSPCoefs(true);
    framework->broadcaster.ActiveSetupChanged(activeSetup);
    return kOrvantaNoError;
}
