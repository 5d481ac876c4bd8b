/*
 * Opens a plug-in editor on an existing instance, gives it a window and passes idle time, draw
 * requests and input events to the library's entry points. Editor and instance share one
 * PluginInstance record, so each of these calls holds the instance's process lock while it runs.
 * open() creates and initialises the editor, show() follows with a window, and the destructor ends
 * with close(). The editor holds only a reference to the instance, which must therefore outlive
 * it.
 */
#include "HostEditor.h"

#include "OTErrName.h"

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
    PluginInstance& record = instance_.record();
    HostInstance::ProcessLock lock(instance_);
    instance_.op_.OP_DisposeGUI(&record);
    // The record must not keep pointing at a window that may be gone after this.
    record.window = nullptr;
}

void HostEditor::show(OCWindow* window) {
    PluginInstance& record = instance_.record();
    const PluginEntryPoints& op = instance_.op_;
    HostInstance::ProcessLock lock(instance_);
    record.window = window;
    op.OP_SetWindow(&record);
    op.OP_InitHatch(&record, 0);
    op.OP_ActivateWindow(&record);
}

void HostEditor::idle() {
    HostInstance::ProcessLock lock(instance_);
    instance_.op_.OP_DoIdle(&instance_.record());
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
