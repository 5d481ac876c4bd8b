/*
 * Carries out each tool-bar command against the shared instance and reports the outcome as text.
 * Stepping through presets depends on a counter kept between commands, while saving depends on a
 * path fixed at construction.
 */
#include "ToolBarHost.h"

#include "ErrorReport.h"
#include "ExitCode.h"
#include "NameMatching.h"
#include "SetupSaving.h"

#include <cstdio>
#include <vector>

namespace dynara::editor {

void ToolBarHost::command(OrvantaSystemCommand command) {
    switch (command) {
        case OrvantaSystemCommand::load:
            loadNextPreset();
            break;
        case OrvantaSystemCommand::save:
            save();
            break;
        case OrvantaSystemCommand::help:
            std::printf("%s", helpText_.c_str());
            break;
    }
    // Standard output is fully buffered when it is not a terminal, so without this the message
    // would wait there.
    std::fflush(stdout);
}

void ToolBarHost::loadNextPreset() {
    const std::vector<std::string> names = instance_.presetNames();
    if (names.empty()) return;
    // The counter advances before the load is tried, and the remainder wraps it: with three
    // presets the fourth Load takes the first again.
    const std::string& name = names[next_++ % names.size()];
    dynara::host::HostError error;
    if (instance_.loadPreset(name, error))
        std::printf("preset: \"%s\"\n", tools::withoutBlanks(name).c_str());
    else
        tools::fail(tools::exitPluginFailure, error.message);
}

void ToolBarHost::save() {
    if (!saveSetupPath_) {
        std::printf("Save: start dynara-editor with --save-setup FILE to save the setups\n");
        return;
    }
    std::string error;
    if (saveSetupFile(instance_, *saveSetupPath_, error))
        std::printf("setups saved to %s (render with: dynara-render --setup %s IN OUT)\n", saveSetupPath_->c_str(),
                    saveSetupPath_->c_str());
    else
        tools::fail(tools::exitOutputUnwritable, error);
}

}  // namespace dynara::editor
