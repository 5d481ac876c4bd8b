#include "HostInstance.h"

#include "CPresetInfo.h"
#include "CPresetsManager.h"
#include "OCMemObj.h"
#include "OTErrName.h"
#include "OrvantaErrors.h"
#include "cALGORITHM.h"
#include "sCONTROL_PARAM.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dynara::host {
namespace {

// The edition a sub-component belongs to: 'ONDS' and 'ONDM' are the first, the rest the second.
OCFourCC algorithmTypeOf(std::uint32_t subComponent) {
    // Shifting by 8 bits drops the last character, so 'ONDM' compares equal to 'ONDS' on "OND". A
    // code with any other beginning, known or not, falls to the second edition.
    return (subComponent >> 8) == (OUFourCC("ONDS") >> 8) ? OUFourCC("ONDY") : OUFourCC("RI2_");
}

// The meters the plug-in shows, in the order a report lists them.
struct MeterName {
    const char* parameter;
    const char* shown;
};
// The first column must match the parameter's name exactly, since meters() looks it up by that
// text and leaves out a row it cannot find.
constexpr MeterName meterNames[] = {
    {"PARAM_OUT_VU_L", "output peak left"}, {"PARAM_OUT_VU_R", "output peak right"},
    {"PARAM_ATTN", "attenuation"},          {"PARAM_LEVELER_ATTN", "leveler attenuation"},
    {"PARAM_ENERGY", "gate energy"},        {"PARAM_LL_VU", "low-level meter"},
    {"PARAM_HL_VU", "high-level meter"},
};

// The plug-in's result code with the framework's name for it.
std::string codeText(long code) {
    const char* name = OTErrName(code);
    return " (code " + std::to_string(code) + (name != nullptr ? std::string(": ") + name : std::string()) + ")";
}

// A value with as many digits as it takes to read back as itself: -48.0000001 must not show as -48.
std::string exactText(double value) {
    char text[40];
    // Tries the shortest text first. For -48.0000001, 6 to 8 digits all print -48, which reads
    // back as another number, and 9 digits print the value itself. Seventeen digits are enough for
    // any finite double, so the loop needs no further fallback; a NaN never compares equal and
    // simply keeps the last text.
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace

// A twentieth of a second in frames: 48000 Hz gives 2400. The lower bound of 1 matters because an
// interval of 0 would switch the automatic meter refresh off.
HostInstance::HostInstance(const PluginLibrary& library, int sampleRate)
    : op_(library.entryPoints()), sampleRate_(sampleRate), meterInterval_(std::max(1, sampleRate / 20)) {}

std::unique_ptr<HostInstance> HostInstance::create(const PluginLibrary& library, std::uint32_t subComponent,
                                                   int sampleRate, HostError& error,
                                                   std::optional<std::uint32_t> randomSeed) {
    std::unique_ptr<HostInstance> instance(new HostInstance(library, sampleRate));
    // Set before any entry point runs, so the seed is in place when the set-up call receives the
    // runner's callback.
    instance->runner_.setRandomSeed(randomSeed);
    PluginInstance& record = instance->record_;
    record.componentInfo.algorithmType = algorithmTypeOf(subComponent);
    record.componentInfo.subComponentCode = subComponent;
    record.componentInfo.hostKind = OrvantaComponentInfo::eHostNative;
    // The record keeps a raw pointer to this object. It stays valid because the instance lives on
    // the heap and cannot be copied.
    record.hostData = instance.get();
    record.pluginModuleRef = library.moduleRef();

    const PluginEntryPoints& op = instance->op_;
    long result = op.OP_CreateInstance(&record);
    // Remembered before the checks below, because each early return destroys the instance and the
    // destructor must delete only what the plug-in really created. A zero result without an
    // algorithm is still a created instance, so it is refused here but deleted there.
    instance->created_ = result == 0;
    if (result != 0 || record.algorithm == nullptr) {
        error = {HostError::pluginRefused, result, "the plug-in could not create an instance" + codeText(result)};
        return nullptr;
    }
    result = op.OP_InitAlgToHardware(&record, &ProcessRunner::execCallback, instance->runner_.refCon(), sampleRate);
    if (result != 0) {
        std::string reason = instance->runner_.lastError();
        error = {HostError::pluginRefused, result,
                 "the plug-in could not be set up at " + std::to_string(sampleRate) + " Hz" + codeText(result) +
                     (reason.empty() ? "" : ": " + reason)};
        return nullptr;
    }
    // A zero result from the set-up call does not prove that process code arrived through the
    // callback, so the runner is asked as well.
    if (!instance->runner_.loaded()) {
        error = {HostError::noProcessCode, 0, "the plug-in handed out no process code for this processor"};
        return nullptr;
    }
    op.OP_SetProcessActive(&record, 1);
    return instance;
}

HostInstance::~HostInstance() {
    // Deletion comes first, so the process code is still held should the plug-in use it while it
    // shuts down.
    if (created_) op_.OP_DeleteInstance(&record_);
    runner_.releaseProcessCode();
}

std::vector<ParameterInfo> HostInstance::parameters() const {
    ProcessLock lock(*this);
    return parametersLocked();
}

std::optional<ParameterInfo> HostInstance::findParameter(const std::string& name) const {
    ProcessLock lock(*this);
    return findParameterLocked(name);
}

std::optional<double> HostInstance::parameterValue(unsigned long index) const {
    ProcessLock lock(*this);
    return parameterValueLocked(index);
}

std::vector<ParameterInfo> HostInstance::parametersLocked() const {
    std::vector<ParameterInfo> list;
    const std::vector<sCONTROL_PARAM>* records = record_.algorithm->GetParamVector();
    for (std::size_t index = 0; index < records->size(); ++index) {
        const sCONTROL_PARAM& record = (*records)[index];
        ParameterInfo info;
        // The position in the vector serves as the parameter's index, the same number the entry
        // points are given later.
        info.index = static_cast<unsigned long>(index);
        info.name = record.name.c_str();
        info.label = record.label.c_str();
        info.units = record.units.c_str();
        info.scaleType = record.scaleType.c_str();
        info.minimum = record.scaleInfo.minimum;
        info.maximum = record.scaleInfo.maximum;
        info.savable = !record.flags.Test(eParamFlagNotSavable);
        list.push_back(info);
    }
    return list;
}

std::optional<ParameterInfo> HostInstance::findParameterLocked(const std::string& name) const {
    // Builds the whole list for each lookup and compares names exactly. The first match wins if a
    // name occurs twice.
    for (const ParameterInfo& info : parametersLocked()) {
        if (info.name == name) return info;
    }
    return std::nullopt;
}

std::optional<double> HostInstance::parameterState(unsigned long index) const {
    ProcessLock lock(*this);
    double state = 0.0;
    if (op_.OP_GetParamState(const_cast<PluginInstance*>(&record_), index, &state) != 0) return std::nullopt;
    return state;
}

std::optional<double> HostInstance::parameterValueLocked(unsigned long index) const {
    const std::vector<sCONTROL_PARAM>* records = record_.algorithm->GetParamVector();
    if (index >= records->size()) return std::nullopt;
    const long setup = record_.algorithm->GetActiveSetup();
    // The setup number becomes an array index on the next line, so anything but A or B must stop
    // here. The real-world value of a setup lies two places after its state.
    if (setup != eSetupA && setup != eSetupB) return std::nullopt;
    return (*records)[index].value[setup + 2];
}

bool HostInstance::setParameter(const std::string& name, double realWorld, double& applied, HostError& error) {
    ProcessLock lock(*this);
    const std::optional<ParameterInfo> info = findParameterLocked(name);
    if (!info) {
        error = {HostError::unknownParameter, 0, "no parameter named '" + name + "' (see --list-params)"};
        return false;
    }
    if (!info->savable) {
        error = {HostError::unknownParameter, 0, "'" + name + "' is a meter; it can be read, not set"};
        return false;
    }
    // A scale may run downwards, with its minimum above its maximum, so the bounds are put in
    // order first.
    const double low = std::min(info->minimum, info->maximum);
    const double high = std::max(info->minimum, info->maximum);
    // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
    if (!(realWorld >= low && realWorld <= high)) {
        error = {HostError::valueOutOfRange, 0,
                 name + ": " + exactText(realWorld) + " is outside its range " + exactText(low) + " to " +
                     exactText(high) + (info->units.empty() ? "" : " " + info->units)};
        return false;
    }
    // The entry point takes whole states (0 to 1000); take the one whose value comes nearest.
    const sCONTROL_PARAM& record = (*record_.algorithm->GetParamVector())[info->index];
    // The search below needs both directions: one to find a starting state, the other to measure
    // how close each candidate comes.
    if (record.realWorldToStateFn == nullptr || record.stateToRealWorldFn == nullptr) {
        error = {HostError::pluginRefused, 0, "'" + name + "' has no scale to set it by"};
        return false;
    }
    double exact = record.realWorldToStateFn(realWorld, const_cast<sSCALE_INFO*>(&record.scaleInfo));
    // Neither clamping nor rounding gives a usable state for NaN, so a result that is not finite
    // starts the search at 0.
    if (!std::isfinite(exact)) exact = 0.0;
    const long centre = std::lround(std::clamp(exact, 0.0, 1000.0));
    long state = centre;
    double bestDistance = INFINITY;
    // Rounding the inverse function need not give the nearest value, so two neighbours on each
    // side are tried as well. An exact state of 437.6 gives centre 438 and candidates 436 to 440;
    // a centre of 999 tries 997 to 1000.
    for (long candidate = std::max(0L, centre - 2); candidate <= std::min(1000L, centre + 2); ++candidate) {
        const double distance = std::fabs(record.StateToRealWorld(static_cast<double>(candidate)) - realWorld);
        // The strict comparison keeps the lower state on a tie, and keeps the centre if no
        // candidate gives a usable distance.
        if (distance < bestDistance) {
            bestDistance = distance;
            state = candidate;
        }
    }
    BUFFER_HEADER* update = nullptr;
    const long result = op_.OP_UpdatePar(&record_, info->index, state, &update);
    if (result != 0) {
        error = {HostError::pluginRefused, result, "the plug-in refused " + name + codeText(result)};
        return false;
    }
    // The chain is valid until the next call into the instance: apply it now.
    const long delivered = runner_.deliverBuffers(update);
    if (delivered != kOrvantaExecOK) {
        error = {HostError::processFailed, delivered,
                 "the update buffer for " + name + " does not fit the process memory" + codeText(delivered)};
        return false;
    }
    // Read back after the update, since the nearest whole state seldom equals the request exactly.
    // The request itself is reported only if no setup is active; a failed call leaves `applied`
    // untouched.
    applied = parameterValueLocked(info->index).value_or(realWorld);
    return true;
}

bool HostInstance::setBypass(bool bypass, HostError& error) {
    ProcessLock lock(*this);
    const long result = op_.OP_SetBypass(&record_, bypass ? 1 : 0);
    if (result != 0) {
        error = {HostError::pluginRefused, result, "the plug-in refused to switch bypass" + codeText(result)};
        return false;
    }
    return true;
}

bool HostInstance::setActiveSetup(char setup, HostError& error) {
    // Checked before the lock, so a wrong letter never reaches the plug-in, where anything but 'A'
    // would select B.
    if (setup != 'A' && setup != 'B') {
        error = {HostError::pluginRefused, 0, std::string("there is no setup '") + setup + "': use A or B"};
        return false;
    }
    ProcessLock lock(*this);
    const long result = op_.OP_SetActiveSetupType(&record_, setup == 'A' ? OUFourCC("setA") : OUFourCC("setB"));
    if (result != 0) {
        error = {HostError::pluginRefused, result, "the plug-in refused to change the setup" + codeText(result)};
        return false;
    }
    return true;
}

char HostInstance::activeSetup() const {
    ProcessLock lock(*this);
    OCFourCC setup = 0;
    // A failed call and an unknown setup code both end as '?', so callers cannot tell them apart.
    if (op_.OP_GetActiveSetupType(const_cast<PluginInstance*>(&record_), &setup) != 0) return '?';
    if (setup == OUFourCC("setA")) return 'A';
    if (setup == OUFourCC("setB")) return 'B';
    return '?';
}

namespace {
// The state chunk: both setups and which one is active.
constexpr unsigned stateChunk = 0;

// Words for loadSetups, which appends the numeric code. Codes that do not concern the data itself
// fall to the general refusal.
std::string setupFault(long code) {
    switch (code) {
        case kOrvantaDataTruncated:
            return "the setups file is cut short";
        case kOrvantaDataOversized:
            return "the setups file has bytes beyond its end";
        case kOrvantaDataBadMagic:
            return "the file holds no setups of this plug-in";
        case kOrvantaDataBadVersion:
            return "the setups file is of a format version this plug-in does not read";
        case kOrvantaDataCorrupt:
            return "the setups file is damaged (its checksum or values do not hold)";
        case kOrvantaDataMismatch:
            return "the setups file was saved by another edition of the plug-in";
        default:
            return "the plug-in refused the setups";
    }
}
}  // namespace

bool HostInstance::saveSetups(std::vector<char>& bytes, HostError& error) {
    OCMemObj chunk;
    long result = 0;
    {
        // The lock covers only the plug-in's own work. The chunk is local, so copying it out needs
        // no lock, and `bytes` keeps its old content when the call fails.
        ProcessLock lock(*this);
        result = op_.OP_GetChunk(&record_, stateChunk, &chunk, true);
    }
    if (result != 0) {
        error = {HostError::pluginRefused, result, "the plug-in could not save its setups" + codeText(result)};
        return false;
    }
    bytes.assign(chunk.GetPtr(), chunk.GetPtr() + chunk.GetSize());
    return true;
}

bool HostInstance::loadSetups(const std::vector<char>& bytes, HostError& error) {
    OCMemObj chunk;
    // The copy is made before the lock is taken; if it fails, the instance has not been touched.
    if (!chunk.Assign(bytes.data(), bytes.size())) {
        error = {HostError::badSetups, 0, "not enough memory for the setups"};
        return false;
    }
    long result = 0;
    {
        // The framework sends the restored coefficients through the execution callback.
        ProcessLock lock(*this);
        result = op_.OP_SetChunk(&record_, stateChunk, &chunk);
    }
    if (result != 0) {
        error = {HostError::badSetups, result, setupFault(result) + codeText(result)};
        return false;
    }
    return true;
}

int HostInstance::latency() const {
    ProcessLock lock(*this);
    return static_cast<int>(record_.algorithm->GetDelaySamples());
}

bool HostInstance::process(const float* input, float* output, std::int64_t frames, int blockSize, HostError& error) {
    const int channelCount = runner_.channels();
    for (std::int64_t done = 0; done < frames;) {
        const int count = static_cast<int>(std::min<std::int64_t>(blockSize, frames - done));
        // The runner's own lock keeps every hand-over (made under the process mutex) off the block
        // in flight, so the audio side need not take the plug-in's mutex for each block.
        const RunStatus status = runner_.process(input + done * channelCount, output + done * channelCount, count);
        if (status != RunStatus::ok) {
            error = {HostError::processFailed, 0,
                     status == RunStatus::badCoefficients
                         ? "the plug-in's coefficients do not fit its process memory; nothing was processed"
                         : "the process code is not ready"};
            return false;
        }
        done += count;
        bool due = false;
        {
            std::lock_guard pace(meterPaceMutex_);
            framesSinceMeters_ += count;
            due = meterInterval_ > 0 && framesSinceMeters_ >= meterInterval_;
        }
        if (due && !refreshMeters(error)) return false;
    }
    return true;
}

void HostInstance::setMeterInterval(std::int64_t frames) {
    std::lock_guard pace(meterPaceMutex_);
    meterInterval_ = std::max<std::int64_t>(frames, 0);
}

std::int64_t HostInstance::meterInterval() const {
    std::lock_guard pace(meterPaceMutex_);
    return meterInterval_;
}

bool HostInstance::refreshMeters(HostError& error) {
    ProcessLock lock(*this);
    {
        std::lock_guard pace(meterPaceMutex_);
        framesSinceMeters_ = 0;
    }
    const long result = op_.OP_MetersReadFromDSP(&record_);
    if (result != 0) {
        error = {HostError::pluginRefused, result, "the plug-in could not read its meters" + codeText(result)};
        return false;
    }
    return true;
}

std::vector<MeterReading> HostInstance::meters() const {
    ProcessLock lock(*this);
    std::vector<MeterReading> readings;
    const std::vector<sCONTROL_PARAM>* records = record_.algorithm->GetParamVector();
    const long setup = record_.algorithm->GetActiveSetup();
    if (setup != eSetupA && setup != eSetupB) return readings;
    for (const MeterName& meter : meterNames) {
        const std::optional<ParameterInfo> info = findParameterLocked(meter.parameter);
        // A meter this edition lacks is skipped, so callers should go by name or index, not by
        // position in the result.
        if (!info) continue;
        if (info->name == "PARAM_OUT_VU_R" && runner_.channels() < 2) continue;
        const sCONTROL_PARAM& record = (*records)[info->index];
        // State and hold value come from the same setup, two places apart in the array.
        readings.push_back({info->index, meter.shown, record.value[setup], record.value[setup + 2]});
    }
    return readings;
}

}  // namespace dynara::host

namespace dynara::host {

std::vector<std::string> HostInstance::presetNames() const {
    std::vector<std::string> names;
    cALGORITHM& algorithm = *record_.algorithm;
    const CPresetsManager* presets = algorithm.GetPresetsManager();
    if (presets == nullptr) return names;
    for (unsigned long i = 0; i < presets->GetNumPresetsFor(algorithm); ++i) {
        if (const CPresetInfo* preset = presets->GetPresetFor(algorithm, i))
            names.push_back(preset->GetPresetName().c_str());
    }
    return names;
}

bool HostInstance::loadPreset(const std::string& name, HostError& error) {
    cALGORITHM& algorithm = *record_.algorithm;
    const CPresetsManager* presets = algorithm.GetPresetsManager();
    // An instance without a presets manager keeps this value and so is reported as not knowing the
    // preset.
    long result = kOrvantaBadIndex;
    if (presets != nullptr) {
        // The framework sends the new coefficients through the execution callback.
        ProcessLock lock(*this);
        result = presets->LoadPreset(algorithm, name.c_str());
    }
    // Tested ahead of the other failures, so that a wrong name gets its own error kind and a hint
    // at the list.
    if (result == kOrvantaBadIndex) {
        error = {HostError::unknownPreset, result, "no factory preset named \"" + name + "\" (see --list-presets)"};
        return false;
    }
    if (result != 0) {
        error = {HostError::pluginRefused, result,
                 "the plug-in could not load the preset \"" + name + "\"" + codeText(result)};
        return false;
    }
    return true;
}

}  // namespace dynara::host
