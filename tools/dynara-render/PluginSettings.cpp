/*
 * Brings a plug-in instance to the requested state in layers, then can print its parameters as a
 * table. Each layer works on what the one before left in the instance, and the first failure ends
 * the sequence with the earlier changes still in place.
 */
#include "PluginSettings.h"

#include "NameMatching.h"
#include "SetupFile.h"

#include <algorithm>
#include <cmath>

namespace dynara::render {
namespace {

// Parameters the definitions carry that no coefficient or meter of this edition depends on.
bool hasNoEffect(const std::string& name) {
    static const char* const inert[] = {"PARAM_KNEE", "PARAM_RLS_TYPE", "PARAM_LOW_THRESH", "PARAM_COMPRESSOR_ON",
                                        "PARAM_LOWTHRESH_ON"};
    // Compares the text exactly, case included, since a std::string stands on one side.
    return std::any_of(std::begin(inert), std::end(inert), [&](const char* entry) { return name == entry; });
}

}  // namespace

bool applySettings(host::HostInstance& instance, const std::optional<std::string>& preset, const RenderOptions& options,
                   AppliedSettings& applied, host::HostError& error) {
    if (preset) {
        // An unknown name goes to the plug-in as given, for its own message.
        applied.preset = tools::matchingName(instance.presetNames(), *preset).value_or(*preset);
        if (!instance.loadPreset(applied.preset, error)) return false;
    }
    // Comes after the preset and before the single settings, so that a setting has the last word
    // on its parameter.
    if (options.setupPath && !host::readSetupFile(instance, *options.setupPath, error)) return false;
    for (const auto& [name, value] : options.settings) {
        double settled = 0.0;
        if (!instance.setParameter(name, value, settled, error)) return false;
        char text[128];
        // Values settled at 2.0 and 0.5 give "A=2, B=0.5"; an entry is cut at 127 characters.
        std::snprintf(text, sizeof text, "%s%s=%g", applied.text.empty() ? "" : ", ", name.c_str(), settled);
        applied.text += text;
    }
    return true;
}

void listParameters(std::FILE* out, const host::HostInstance& instance) {
    std::fprintf(out, "%-22s %-14s %10s %10s %10s  %-5s %s\n", "name", "label", "minimum", "maximum", "value", "units",
                 "note");
    for (const auto& parameter : instance.parameters()) {
        if (!parameter.savable) continue;  // the meters are read, not set
        // The quotes join the label before padding, so the column's blanks fall outside them; a
        // parameter without a value prints as nan.
        std::fprintf(out, "%-22s %-14s %10g %10g %10g  %-5s %s\n", parameter.name.c_str(),
                     ("\"" + parameter.label + "\"").c_str(), parameter.minimum, parameter.maximum,
                     instance.parameterValue(parameter.index).value_or(NAN), parameter.units.c_str(),
                     hasNoEffect(parameter.name) ? "no effect in this edition" : "");
    }
}

}  // namespace dynara::render
