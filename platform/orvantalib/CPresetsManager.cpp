/*
 * Builds presets from an XML tree and puts a chosen one into an algorithm. ReadFromXML gathers the
 * presets in a local list and swaps it in only once the whole tree has been accepted. Both
 * LoadPreset forms pick a preset through the algorithm's own filter and pass it to Apply, which
 * sets the parameters, runs the algorithm's hook, updates the coefficients and tells the
 * broadcaster, in that order. The manager owns the presets, so a pointer it hands out lasts only
 * until the next successful read or the manager's end.
 */
#include "CPresetsManager.h"

#include "CXMLElement.h"
#include "OCAlgorithmBroadcaster.h"
#include "OrvantaErrors.h"
#include "OrvantaXMLValues.h"
#include "cALGORITHM.h"
#include "cALGORITHMFramework.h"
#include "sPresetData.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool Named(const orXML::CXMLElement& element, const char* name) {
    return std::strcmp(element.GetName().c_str(), name) == 0;
}

// `present` lets a caller tell a missing child from one with empty text, which the returned string
// alone cannot show. The parent may be null.
std::string ChildText(const orXML::CXMLElement* parent, const char* name, bool* present = nullptr) {
    const orXML::CXMLElement* child = parent != nullptr ? parent->FindChild(name) : nullptr;
    if (present != nullptr) *present = child != nullptr;
    return child != nullptr ? child->GetText() : std::string();
}

}  // namespace

CPresetsManager::CPresetsManager() = default;
CPresetsManager::~CPresetsManager() = default;

long CPresetsManager::ReadFromXML(const orXML::CXMLElement& root, std::string* error) {
    // Returns the code it is given, so each check can set the message and leave in one statement.
    // The message is dropped when the caller passed no string.
    auto fail = [&](long code, const std::string& what) {
        if (error != nullptr) *error = what;
        return code;
    };
    if (!Named(root, "PresetXMLTree"))
        return fail(kOrvantaXMLUnexpected,
                    std::string("the root element is ") + root.GetName().c_str() + ", not PresetXMLTree");
    std::vector<std::unique_ptr<CPresetInfo>> read;
    for (unsigned long i = 0; i < root.GetNumChildren(); ++i) {
        const orXML::CXMLElement& element = *root.GetChild(i);
        // Elements of other names are skipped and not counted, so the numbers in messages and the
        // preset indexes run over Preset elements alone.
        if (!Named(element, "Preset")) continue;
        // Messages count from 1: with one preset already read, the next is "preset 2", though its
        // index is 1.
        const std::string where = "preset " + std::to_string(read.size() + 1);
        auto preset = std::make_unique<CPresetInfo>();
        const std::string* name = element.FindAttribute("Name");
        if (name == nullptr) return fail(kOrvantaBadDefinition, where + ": no Name");
        preset->SetPresetName(OCFixedString<127>(name->c_str()));  // kept exactly, blanks included
        OCFourCC generic = 0;
        const std::string* genericText = element.FindAttribute("GenericType");
        if (genericText == nullptr || !orXML::ParseFourCC(*genericText, generic))
            return fail(kOrvantaBadDefinition, where + ": GenericType is not a four-character code");
        preset->SetGenericType(generic);
        // The header may be missing. ChildText then gives empty text, so the plug-in name is
        // empty, the version keeps its initial value and ReadOnly counts as false.
        const orXML::CXMLElement* header = element.FindChild("PresetHeader");
        preset->SetPluginName(std::string(orXML::Trimmed(ChildText(header, "PluginName"))).c_str());
        bool hasVersion = false;
        const std::string version = ChildText(header, "PluginVersion", &hasVersion);
        if (hasVersion) preset->SetPluginVersion(version.c_str());
        bool readOnly = false;
        const std::string readOnlyText = ChildText(header, "ReadOnly");
        if (!readOnlyText.empty() && !orXML::ParseBool(readOnlyText, readOnly))
            return fail(kOrvantaBadDefinition, where + ": ReadOnly is not true or false");
        preset->SetFlag(ePresetReadOnly, readOnly);
        preset->SetFlag(ePresetFactory, true);
        preset->SetFactoryPreset(true);
        preset->SetPresetIndex(static_cast<unsigned long>(read.size()));
        preset->SetChosenMenuItemType(eMenuItemFactory);

        const orXML::CXMLElement* data = element.FindChild("PresetData");
        if (data != nullptr) {
            if (const std::string* setup = data->FindAttribute("Setup")) preset->SetActiveSetup(setup->c_str());
            // Held by a unique_ptr until the release below, so an error return from within the
            // list frees it.
            auto values = std::make_unique<sPresetData>(preset.get());
            const orXML::CXMLElement* parameters = data->FindChild("Parameters");
            if (parameters != nullptr) {
                const std::string* type = parameters->FindAttribute("Type");
                // A missing Type is accepted and read as real-world values.
                if (type != nullptr && orXML::Trimmed(*type) != "RealWorld")
                    return fail(kOrvantaBadDefinition, where + ": only real-world values are read");
                for (const std::string& piece : orXML::SplitList(parameters->GetText(), 0)) {
                    // A "*" keeps its place as NaN. The pieces 0.5, * and 3 are stored as 0.5, NaN
                    // and 3, so the 3 still belongs to parameter 2.
                    double value = std::numeric_limits<double>::quiet_NaN();
                    if (piece != "*" && !orXML::ParseDouble(piece, value))
                        return fail(kOrvantaBadDefinition, where + ": '" + piece + "' is not a value");
                    values->realWorldValues.push_back(value);
                }
            }
            values->numParametersData = static_cast<unsigned long>(values->realWorldValues.size());
            preset->SetPresetData(values.release());
        }
        read.push_back(std::move(preset));
    }
    // The former presets move into `read` and are destroyed on return, which ends the life of
    // pointers handed out earlier.
    presets.swap(read);
    return kOrvantaNoError;
}

const CPresetInfo* CPresetsManager::GetPreset(unsigned long index) const {
    return index < presets.size() ? presets[index].get() : nullptr;
}

unsigned long CPresetsManager::GetNumPresetsFor(cALGORITHM& algorithm) const {
    unsigned long count = 0;
    for (const auto& preset : presets)
        if (algorithm.QueryPresetFilter(*preset)) ++count;
    return count;
}

// Counts `index` down over the accepted presets. If the first and third of three are accepted,
// index 1 drops to 0 at the first, passes over the second and returns the third.
const CPresetInfo* CPresetsManager::GetPresetFor(cALGORITHM& algorithm, unsigned long index) const {
    for (const auto& preset : presets) {
        if (!algorithm.QueryPresetFilter(*preset)) continue;
        if (index == 0) return preset.get();
        --index;
    }
    return nullptr;
}

long CPresetsManager::LoadPreset(cALGORITHM& algorithm, unsigned long index) const {
    const CPresetInfo* preset = GetPresetFor(algorithm, index);
    return preset != nullptr ? Apply(algorithm, *preset) : kOrvantaBadIndex;
}

// Names are compared only among accepted presets, and the first match in document order wins when
// a name occurs twice.
long CPresetsManager::LoadPreset(cALGORITHM& algorithm, const char* name) const {
    if (name == nullptr) return kOrvantaNullArgument;
    for (const auto& preset : presets)
        if (algorithm.QueryPresetFilter(*preset) && preset->GetPresetName().compare(name) == 0)
            return Apply(algorithm, *preset);
    return kOrvantaBadIndex;
}

long CPresetsManager::Apply(cALGORITHM& algorithm, const CPresetInfo& preset) const {
    // The algorithm may still refuse a preset that its filter accepted. This comes before the
    // first change, so a refusal leaves the parameters alone.
    if (!algorithm.AllowLoadPresetToPlugin(preset)) return kOrvantaBadIndex;
    // Read once, so the values and the hook below all work on the same setup.
    const EPluginSetup setup = static_cast<EPluginSetup>(algorithm.GetActiveSetup());
    std::vector<sCONTROL_PARAM>& params = *algorithm.GetParamVector();
    // The accessor and the hook take a non-const preset. It is the manager's own object and not a
    // copy, so a change made by the hook would last beyond this load.
    CPresetInfo& mutablePreset = const_cast<CPresetInfo&>(preset);
    const std::vector<sPresetData*>& data = *mutablePreset.GetPresetDataVec();
    // Only the first data set is applied. A preset without one skips the values but still goes
    // through the hook and the updates below.
    if (!data.empty() && data.front() != nullptr) {
        const std::vector<double>& values = data.front()->realWorldValues;
        // Stops at the shorter of the two lists: with 3 values and 5 parameters, the last two keep
        // what they have.
        for (std::size_t i = 0; i < values.size() && i < params.size(); ++i) {
            if (std::isnan(values[i]) || params[i].flags.Test(eParamFlagNotSavable)) continue;
            params[i].SetRealWorldAndUpdate(orvanta::LoadedRealWorld(algorithm, i, values[i]), setup);
            params[i].UpdateValueString(setup);
        }
    }
    const long result = algorithm.LoadFromPresetSelf(&mutablePreset, setup);
    // Runs after the hook so that the coefficients take in what the hook changed. The hook's code
    // is only returned at the end: a failure there stops neither this nor the broadcast.
    algorithm.UpdateDSPCoefs(true);
    if (OCAlgorithmBroadcaster* broadcaster = algorithm.Broadcaster()) broadcaster->PresetLoaded(preset);
    return result;
}
