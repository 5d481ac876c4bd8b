// The editor of one instance as the host shell drives it, in the entry points' binding orders:
// OP_CreateGUI and OP_InitGUI on open; OP_SetWindow, OP_InitHatch and OP_ActivateWindow when a
// window is given; OP_DoIdle about 30 times a second; the input events as they come; and
// OP_DisposeGUI on close (the editor object itself goes with the instance, OP_DeleteInstance).
//
// Every call holds the instance's process mutex, and the editor answers an event inside the call,
// so the tool-bar commands it leaves to the host (Load, Save, Help) are only recorded there; they
// reach the program's command handler at the next idle, with the mutex released (README.md).
// An editor is driven from one thread.
#pragma once

#include "HostInstance.h"
#include "OURect.h"
#include "OrvantaBufferedWindow.h"
#include "OrvantaHostEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dynara::host {

class HostEditor {
public:
    // Null with the reason when the plug-in makes no editor (the first edition has none).
    static std::unique_ptr<HostEditor> open(HostInstance& instance, HostError& error);
    // close(); the window may go after this.
    ~HostEditor();
    // Runs the tool-bar commands still recorded, then OP_DisposeGUI; the editor answers every
    // call harmlessly from then on.
    void close();
    HostEditor(const HostEditor&) = delete;
    HostEditor& operator=(const HostEditor&) = delete;

    // The editor's size as OP_GetViewRect reports it.
    OURect<short> viewRect() const { return viewRect_; }

    // Hands the editor its window (which must outlive the editor's use of it); the window passes
    // the tool-bar commands it is left to this editor.
    void show(OrvantaBufferedWindow* window);
    // What the program does for a tool-bar command the editor leaves to the host. It runs on the
    // editor's thread outside every entry-point call, so it may use the instance as any caller
    // does; it must outlive the editor, or be replaced before it goes.
    using CommandHandler = std::function<void(OrvantaSystemCommand)>;
    void onCommand(CommandHandler handler) { commandHandler_ = std::move(handler); }
    // One idle: first the tool-bar commands recorded since the last one, in order; then the
    // editor takes its visible region, the algorithm its idle task (the meters), and the editor
    // draws what changed, so that what a command changed shows now.
    void idle();
    // Draws now (OP_ForceDoIdle).
    void forceDraw();
    // Marks the whole editor for drawing (OP_DoSetRefresh); the plug-in's result.
    long refreshAll();
    // One input event, to the entry point of its kind; the plug-in's result.
    long send(const OrvantaHostEvent& event);

    HostInstance& instance() { return instance_; }
    CStandardGUI_X* editor() const { return instance_.record().gui; }
    // Where an input aimed at a control (by its layout name, "Output Gain") or a tool-bar button
    // (by its type, "Switch") lands: a slider's thumb, otherwise the control's rectangle, in
    // editor coordinates. None when the editor has nothing of that name.
    std::optional<OURect<short>> targetRect(const std::string& name) const;

    // The idle rate the host keeps while the editor is open.
    static constexpr int idlesPerSecond = 30;

private:
    explicit HostEditor(HostInstance& instance) : instance_(instance) {}
    void runCommands();

    HostInstance& instance_;
    OURect<short> viewRect_;
    // The commands recorded inside entry-point calls. The window's handler holds the list too, so
    // that a window which outlives the editor records into nothing that has gone.
    std::shared_ptr<std::vector<OrvantaSystemCommand>> recorded_ =
        std::make_shared<std::vector<OrvantaSystemCommand>>();
    CommandHandler commandHandler_;
};

}  // namespace dynara::host
