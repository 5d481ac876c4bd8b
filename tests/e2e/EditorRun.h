// Runs the built dynara-editor the way a person would, with the plug-in built beside it.
#pragma once

#include "RenderHarness.h"

#include <string>
#include <vector>

namespace dynara::e2e {

// Every run must return; one that hangs is killed after a generous while and fails.
constexpr int editorGuardSeconds = 120;

inline RenderRun runEditor(std::vector<std::string> arguments, const std::string& folder) {
    arguments.insert(arguments.begin(), {"--plugin", DYNARA_PLUGIN_PATH});
    return runProgram(DYNARA_EDITOR_PATH, arguments, folder, editorGuardSeconds);
}

}  // namespace dynara::e2e
