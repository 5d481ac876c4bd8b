// The framework's keeper of factory presets: it reads the presets resource (root PresetXMLTree,
// one Preset element each with PresetHeader and PresetData/Parameters) and loads a preset into
// an algorithm's active setup.
//
// A preset's Parameters hold real-world values by parameter index; "*" stores nothing for that
// parameter, and a list may end early. Loading sets every stored value of a parameter that is
// not NotSavable (a value outside the parameter's range is clamped to it, and the state follows
// from its scale) and leaves all others as they are; then the
// algorithm's LoadFromPresetSelf hook runs and the active setup's coefficients are sent.
#pragma once

#include "CPresetInfo.h"
#include "OCFourCC.h"
#include "OrvantaExport.h"

#include <memory>
#include <string>
#include <vector>

class cALGORITHM;
namespace orXML {
class CXMLElement;
}

class OR_EXPORT CPresetsManager {
public:
    CPresetsManager();
    ~CPresetsManager();
    CPresetsManager(const CPresetsManager&) = delete;
    CPresetsManager& operator=(const CPresetsManager&) = delete;

    // Replaces the presets with those of the element. On failure nothing changes and the result
    // is kOrvantaXMLUnexpected or kOrvantaBadDefinition, with `error` saying why.
    long ReadFromXML(const orXML::CXMLElement& root, std::string* error = nullptr);

    // Every preset read, in document order; a stored value that the preset does not give is NaN.
    unsigned long GetNumPresets() const { return static_cast<unsigned long>(presets.size()); }
    const CPresetInfo* GetPreset(unsigned long index) const;

    // The presets that the algorithm accepts (its QueryPresetFilter: those of its algorithm
    // type), counted and addressed in document order.
    unsigned long GetNumPresetsFor(cALGORITHM& algorithm) const;
    const CPresetInfo* GetPresetFor(cALGORITHM& algorithm, unsigned long index) const;

    // Loads the index-th accepted preset, or the accepted preset of that exact name, into the
    // active setup. Result 0, kOrvantaBadIndex (no such preset) or the hook's code.
    long LoadPreset(cALGORITHM& algorithm, unsigned long index) const;
    long LoadPreset(cALGORITHM& algorithm, const char* name) const;

private:
    long Apply(cALGORITHM& algorithm, const CPresetInfo& preset) const;

    std::vector<std::unique_ptr<CPresetInfo>> presets;
};
