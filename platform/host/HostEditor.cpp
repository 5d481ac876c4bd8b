#include "HostEditor.h"

#include "OTErrName.h"
#include "OrvantaLayoutEditor.h"

namespace dynara::host {
namespace {
// A code without a known name gives the number alone: -5 becomes " (code -5)".
std::string codeText(long code) {
    const char* name = OTErrName(code);
    return " (code " + std::to_string(code) + (name != nullptr ? std::string(": ") + name : std::string()) + ")";
}
}  // namespace

std::unique_ptr<HostEditor> HostEditor::open(HostInstance& instance, HostError& error) {
    std::unique_ptr<HostEditor> editor(new HostEditor(instance));
    PluginInstance& record = instance.record();
    const PluginEntryPoints& op = instance.op_;
    // Declared after the editor, so a failed return releases this lock before the editor's
    // destructor takes it again in close().
    HostInstance::ProcessLock lock(instance);
    long result = op.OP_CreateGUI(&record);
    // A zero result with no gui object counts as a refusal too.
    if (result != 0 || record.gui == nullptr) {
        error = {HostError::pluginRefused, result, "the plug-in has no editor for this instance" + codeText(result)};
        return nullptr;
    }
    result = op.OP_InitGUI(&record);
    if (result != 0) {
        op.OP_DisposeGUI(&record);
        error = {HostError::pluginRefused, result, "the plug-in could not set its editor up" + codeText(result)};
        return nullptr;
    }
    op.OP_GetViewRect(&record, &editor->viewRect_);
    return editor;
}

HostEditor::~HostEditor() { close(); }

void HostEditor::close() {
    // A command given just before the editor closes (Save, then the window closed) still runs.
    runCommands();
    PluginInstance& record = instance_.record();
    HostInstance::ProcessLock lock(instance_);
    instance_.op_.OP_DisposeGUI(&record);
    record.window = nullptr;
}

void HostEditor::show(OrvantaBufferedWindow* window) {
    if (window != nullptr) {
        // Called inside an entry-point call, under the process mutex: record only.
        window->SetSystemCommandHandler(
            [recorded = recorded_](OrvantaSystemCommand command) { recorded->push_back(command); });
    }
    PluginInstance& record = instance_.record();
    const PluginEntryPoints& op = instance_.op_;
    HostInstance::ProcessLock lock(instance_);
    record.window = window;
    op.OP_SetWindow(&record);
    op.OP_InitHatch(&record, 0);
    op.OP_ActivateWindow(&record);
}

void HostEditor::runCommands() {
    // Taken whole first: a handler may itself drive the editor, and what that records waits for
    // the next idle.
    std::vector<OrvantaSystemCommand> commands;
    commands.swap(*recorded_);
    if (!commandHandler_) return;
    for (const OrvantaSystemCommand command : commands) commandHandler_(command);
}

void HostEditor::idle() {
    runCommands();
    HostInstance::ProcessLock lock(instance_);
    instance_.op_.OP_DoIdle(&instance_.record());
}

std::optional<OURect<short>> HostEditor::targetRect(const std::string& name) const {
    HostInstance::ProcessLock lock(instance_);
    const auto* layout = dynamic_cast<const OrvantaLayoutEditor*>(editor());
    OURect<short> rect;
    if (layout == nullptr || !layout->TargetRect(name.c_str(), rect)) return std::nullopt;
    return rect;
}

void HostEditor::forceDraw() {
    HostInstance::ProcessLock lock(instance_);
    instance_.op_.OP_ForceDoIdle(&instance_.record());
}

long HostEditor::refreshAll() {
    HostInstance::ProcessLock lock(instance_);
    return instance_.op_.OP_DoSetRefresh(&instance_.record());
}

long HostEditor::send(const OrvantaHostEvent& event) {
    PluginInstance* record = &instance_.record();
    const PluginEntryPoints& op = instance_.op_;
    const long word = OrvantaEventWord(&event);
    HostInstance::ProcessLock lock(instance_);
    switch (event.kind) {
        case kOrvantaMouseDown:
            return op.OP_DoMouseDown(record, word);
        case kOrvantaMouseMove:
            return op.OP_DoMouseMove(record, word);
        case kOrvantaMouseUp:
            return op.OP_DoMouseUp(record, word);
        case kOrvantaMouseWheel:
            return op.OP_DoMouseWheel(record, word);
        case kOrvantaKeyDown:
            return op.OP_DoKeyDown(record, word, static_cast<long>(event.key));
        // An event of another kind never reaches the plug-in and reports 0.
        default:
            return 0;
    }
}

}  // namespace dynara::host
