// What the command line sets in the plug-in before a render or a listing: the preset, found by
// its name whatever its case and the blanks around it, then the settings in order.
#pragma once

#include "HostInstance.h"
#include "RenderOptions.h"

#include <cstdio>
#include <optional>
#include <string>

namespace dynara::render {

struct AppliedSettings {
    std::string preset;  // the preset's own name, empty for none
    std::string text;    // "NAME=VALUE, ..." with the values the plug-in settled on
};

// Loads the preset and applies the settings; false with the failure in `error`.
bool applySettings(host::HostInstance& instance, const std::optional<std::string>& preset, const RenderOptions& options,
                   AppliedSettings& applied, host::HostError& error);

// The parameters with their ranges and the values they now have; those without effect in this
// edition are marked.
void listParameters(std::FILE* out, const host::HostInstance& instance);

}  // namespace dynara::render
