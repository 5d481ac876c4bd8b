// The editor of one instance as the host shell drives it, in the entry points' binding orders:
// OP_CreateGUI and OP_InitGUI on open; OP_SetWindow, OP_InitHatch and OP_ActivateWindow when a
// window is given; OP_DoIdle about 30 times a second; the input events as they come; and
// OP_DisposeGUI on close (the editor object itself goes with the instance, OP_DeleteInstance).
#pragma once

#include "HostInstance.h"
#include "OURect.h"
#include "OrvantaHostEvent.h"

#include <memory>

class OCWindow;

namespace dynara::host {

class HostEditor {
public:
    // Null with the reason when the plug-in makes no editor (the first edition has none).
    static std::unique_ptr<HostEditor> open(HostInstance& instance, HostError& error);
    // OP_DisposeGUI; the window may go after this.
    ~HostEditor();
    // OP_DisposeGUI now; the editor answers every call harmlessly from then on.
    void close();
    HostEditor(const HostEditor&) = delete;
    HostEditor& operator=(const HostEditor&) = delete;

    // The editor's size as OP_GetViewRect reports it.
    OURect<short> viewRect() const { return viewRect_; }

    // Hands the editor its window (which must outlive the editor's use of it).
    void show(OCWindow* window);
    // One idle: the editor takes its visible region, the algorithm its idle task (the meters),
    // and the editor draws what changed.
    void idle();
    // Draws now (OP_ForceDoIdle).
    void forceDraw();
    // Marks the whole editor for drawing (OP_DoSetRefresh); the plug-in's result.
    long refreshAll();
    // One input event, to the entry point of its kind; the plug-in's result.
    long send(const OrvantaHostEvent& event);

    HostInstance& instance() { return instance_; }
    CStandardGUI_X* editor() const { return instance_.record().gui; }

    // The idle rate the host keeps while the editor is open.
    static constexpr int idlesPerSecond = 30;

private:
    explicit HostEditor(HostInstance& instance) : instance_(instance) {}

    HostInstance& instance_;
    OURect<short> viewRect_;
};

}  // namespace dynara::host
