// What the editor's tool-bar commands that are left to the host do in dynara-editor: Load steps
// through the factory presets, Save writes both setups to the --save-setup file, Help prints
// the usage. The host editor hands each command over at an idle, outside every entry-point call
// (HostEditor::onCommand), so each may use the instance as any caller does, while audio runs too.
#pragma once

#include "HostInstance.h"
#include "OrvantaBufferedWindow.h"

#include <cstddef>
#include <optional>
#include <string>

namespace dynara::editor {

class ToolBarHost {
public:
    // `saveSetupPath`: where Save writes the setups (none: Save says how to give one); `helpText`
    // is what Help prints.
    ToolBarHost(dynara::host::HostInstance& instance, std::optional<std::string> saveSetupPath, std::string helpText)
        : instance_(instance), saveSetupPath_(std::move(saveSetupPath)), helpText_(std::move(helpText)) {}

    void command(OrvantaSystemCommand command);

private:
    void loadNextPreset();
    void save();

    dynara::host::HostInstance& instance_;
    std::optional<std::string> saveSetupPath_;
    std::string helpText_;
    std::size_t next_ = 0;  // the factory preset the next Load loads
};

}  // namespace dynara::editor
