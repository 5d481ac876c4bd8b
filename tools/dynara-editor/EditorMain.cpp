// dynara-editor: the editor of a Dynara instance in a real X11 window, driven through the host
// shell's editor entry points, or drawn headless into a PNG after scripted inputs.
#include "AudioLoop.h"
#include "EditorOptions.h"
#include "ErrorReport.h"
#include "ExitCode.h"
#include "HostEditor.h"
#include "HostInstance.h"
#include "InstalledPlugin.h"
#include "NameMatching.h"
#include "OCX11Window.h"
#include "OrvantaBufferedWindow.h"
#include "PartialFile.h"
#include "PluginLibrary.h"
#include "SetupFile.h"
#include "SetupSaving.h"
#include "ToolBarHost.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace dynara::editor;
using namespace dynara::tools;
using dynara::host::HostEditor;
using dynara::host::HostError;
using dynara::host::HostInstance;
using dynara::host::PluginLibrary;

// Used when no file is played; with --play the instance takes the file's own rate, so the audio
// needs no resampling.
constexpr int defaultSampleRate = 48000;

// Drives the editor from a script: each input becomes the host events a person would make, and
// every input is followed by an idle, as a host idles between events.
class ScriptRunner {
public:
    // Both are borrowed and must outlive the runner. A null loop means that idles run no audio.
    ScriptRunner(HostEditor& editor, AudioLoop* loop) : editor_(editor), loop_(loop) {}

    // Keys and idles need no place in the editor and are handled first; the other kinds have their
    // target turned into a point before an event is made. False with a reason in `error` stops the
    // script.
    bool run(const ScriptedInput& input, std::string& error) {
        if (input.kind == ScriptedInput::idle) {
            // These are the idles asked for, with no extra one after them, so idle:0 does nothing.
            for (int i = 0; i < input.amount; ++i)
                if (!idle(error)) return false;
            return true;
        }
        if (input.kind == ScriptedInput::key) return key(input.keyName, error) && idle(error);
        short x = 0, y = 0;
        if (!locate(input.target, x, y, error)) return false;
        OrvantaHostEvent event;
        event.x = x;
        event.y = y;
        switch (input.kind) {
            case ScriptedInput::click:
            case ScriptedInput::optionClick:
                // The modifier is set before the first send, so move, press and release carry it
                // alike.
                event.modifiers = input.kind == ScriptedInput::optionClick ? std::uint32_t{kOrvantaOptionKey} : 0u;
                send(event, kOrvantaMouseMove);
                send(event, kOrvantaMouseDown);
                send(event, kOrvantaMouseUp);
                break;
            case ScriptedInput::hover:
                send(event, kOrvantaMouseMove);
                break;
            case ScriptedInput::wheel:
                event.wheelSteps = input.amount;
                send(event, kOrvantaMouseWheel);
                break;
            case ScriptedInput::drag: {
                send(event, kOrvantaMouseMove);
                send(event, kOrvantaMouseDown);
                // In steps of a few pixels, as a hand moves, with an idle now and then.
                const int step = input.amount < 0 ? -4 : 4;
                for (int moved = 0; moved != input.amount;) {
                    // The last step is cut to land on the exact distance, which is what ends the
                    // loop: 10 goes 4, 8, 10 and -10 goes -4, -8, -10. Without the cut, a distance
                    // that is no multiple of 4 would be stepped over. A distance of 0 gives a
                    // press and a release without a move between.
                    moved = std::abs(input.amount - moved) < 4 ? input.amount : moved + step;
                    // The offset is added to the starting y and not to the last position, as
                    // `moved` is already the whole distance so far.
                    event.y = y + moved;
                    send(event, kOrvantaMouseMove);
                }
                send(event, kOrvantaMouseUp);
                break;
            }
            default:
                break;
        }
        return idle(error);
    }

    // The audio goes through the instance before the editor idles, so the idle can show the levels
    // that audio left behind. At 48000 Hz and 30 idles a second that is 1600 frames. It runs on
    // this thread and without waiting, so a script's result does not depend on the clock.
    bool idle(std::string& error) {
        if (loop_ != nullptr &&
            !loop_->run(editor_.instance(), loop_->sampleRate() / HostEditor::idlesPerSecond, error))
            return false;
        editor_.idle();
        return true;
    }

private:
    // The event is taken by value: setting the kind changes a copy, and the caller can send the
    // same position and modifiers again as another kind.
    void send(OrvantaHostEvent event, OrvantaHostEventKind kind) {
        event.kind = kind;
        editor_.send(event);
    }

    // Names are matched exactly, capitals included. Anything else must be a single byte, so a
    // character that takes several bytes in UTF-8 is refused. The cast to unsigned keeps bytes
    // above 127 from turning negative.
    bool key(const std::string& name, std::string& error) {
        OrvantaHostEvent event;
        event.kind = kOrvantaKeyDown;
        if (name == "Tab")
            event.key = kOrvantaKeyTab;
        else if (name == "Up")
            event.key = kOrvantaKeyArrowUp;
        else if (name == "Down")
            event.key = kOrvantaKeyArrowDown;
        else if (name == "Left")
            event.key = kOrvantaKeyArrowLeft;
        else if (name == "Right")
            event.key = kOrvantaKeyArrowRight;
        else if (name == "Return")
            event.key = kOrvantaKeyReturn;
        else if (name == "Escape")
            event.key = kOrvantaKeyEscape;
        else if (name.size() == 1)
            event.key = static_cast<unsigned char>(name[0]);
        else {
            error = "key:" + name + " is not a key (see --help)";
            return false;
        }
        editor_.send(event);
        return true;
    }

    // The centre of a control, a tool-bar button or a slider's thumb, or "X,Y" itself.
    bool locate(const std::string& target, short& x, short& y, std::string& error) {
        int px = 0, py = 0;
        char rest = 0;
        // The trailing %c catches leftovers: "120,9" converts two items and is a point, while
        // "120,9x" converts three and is looked up as a name instead.
        if (std::sscanf(target.c_str(), "%d,%d%c", &px, &py, &rest) == 2) {
            x = static_cast<short>(px);
            y = static_cast<short>(py);
            return true;
        }
        const std::optional<OURect<short>> rect = editor_.targetRect(target);
        if (!rect) {
            error = "the editor has no control or button named \"" + target + "\"";
            return false;
        }
        // The shorts are added as ints, so the sum cannot overflow; an odd sum is cut, as with 10
        // and 31 giving 20.
        x = static_cast<short>((rect->left + rect->right) / 2);
        y = static_cast<short>((rect->top + rect->bottom) / 2);
        return true;
    }

    HostEditor& editor_;
    AudioLoop* loop_;
};

// Runs until the window closes or the audio fails, handling one event per turn of the loop. The
// idle is checked before each wait, so a stream of mouse moves cannot hold the idles back.
int runWindow(HostEditor& editor, const EditorOptions& options, AudioLoop* loop) {
    const OURect<short> view = editor.viewRect();
    std::string error;
    auto window = OCX11Window::Open(options.display.c_str(), view.Width(), view.Height(),
                                    options.mono ? "Dynara (mono)" : "Dynara (stereo)", error);
    if (!window) return fail(exitNoDisplay, error);
    editor.show(window.get());
    std::printf("editor window 0x%lx\n", window->XWindow());
    // When stdout is a pipe its text is held in a buffer, and a program waiting for the window's
    // number would not see it until exit.
    std::fflush(stdout);
    // The audio starts after the editor has its window, and from here on the loop's own thread
    // calls run.
    if (loop != nullptr) loop->start(editor.instance());

    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(1000000 / HostEditor::idlesPerSecond);
    auto nextIdle = clock::now();
    for (;;) {
        const auto now = clock::now();
        if (now >= nextIdle) {
            editor.idle();
            // Stepping from the planned time and not from now keeps the rate steady when an idle
            // comes a little late.
            nextIdle += period;
            if (nextIdle < now) nextIdle = now + period;  // late: no burst of idles to catch up
        }
        const int waitMs =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(nextIdle - clock::now()).count());
        OrvantaHostEvent event;
        // The wait lasts until the next idle at most. A time already past gives a negative number,
        // which is raised to 0.
        const OCX11Window::EventStatus status = window->NextEvent(event, std::max(waitMs, 0));
        if (status == OCX11Window::EventStatus::closed) break;
        if (status == OCX11Window::EventStatus::event) editor.send(event);
        if (loop != nullptr && !loop->failure().empty()) {
            std::fprintf(stderr, "error: --play stopped: %s\n", loop->failure().c_str());
            break;
        }
    }
    // The thread must have left the instance before run() destroys it. The loop is declared there
    // ahead of the instance and so is destroyed after it, which makes its destructor too late for
    // this.
    if (loop != nullptr) loop->stop();
    // The editor lets go of the window before it goes.
    editor.show(nullptr);
    return exitSuccess;
}

// Needs options.snapshotPath to be set, which run() checks before choosing this way. Audio is run
// by the script's idles, so the loop's thread is not started here.
int runSnapshot(HostEditor& editor, const EditorOptions& options, AudioLoop* loop) {
    const OURect<short> view = editor.viewRect();
    auto window = OCOffscreenWindow::Create(view.Width(), view.Height());
    if (!window) return fail(exitOutOfMemory, "not enough memory for a picture of the editor");
    editor.show(window.get());
    ScriptRunner script(editor, loop);
    std::string error;
    // One idle comes before the first input, so the script begins with an editor that has idled,
    // and a snapshot without inputs still gets one.
    if (!script.idle(error)) return fail(exitInputUnreadable, error);
    for (const ScriptedInput& input : options.inputs) {
        if (!script.run(input, error)) return fail(exitBadScriptedInput, error);
    }
    std::vector<unsigned char> picture;
    if (!window->EncodePNG(picture, error)) return fail(exitOutOfMemory, error);
    if (!writeWholeFile(*options.snapshotPath, picture.data(), picture.size(), error))
        return fail(exitOutputUnwritable, error);
    editor.show(nullptr);
    return exitSuccess;
}

// The order of the locals matters, as they are destroyed in reverse: the editor goes before the
// tool bar, that before the instance, and the instance before the library it was made from.
int run(const EditorOptions& options) {
    std::string error;
    // The files it writes are checked before anything is tuned, so that no work is lost to them.
    for (const std::optional<std::string>& output : {options.saveSetupPath, options.snapshotPath}) {
        if (output && !checkOutputPath(*output, error)) return fail(exitOutputUnwritable, error);
    }
    std::unique_ptr<AudioLoop> loop;
    if (options.playPath) {
        loop = AudioLoop::open(*options.playPath, error);
        if (!loop) return fail(exitInputUnreadable, error);
    }
    // An empty path stands for the installed library, so --plugin with an empty value acts like no
    // --plugin.
    const std::string pluginPath = options.pluginPath.empty() ? installedPluginPath() : options.pluginPath;
    auto library = PluginLibrary::open(pluginPath, error);
    if (!library) return fail(exitPluginFailure, error);
    HostError hostError;
    // This is why the audio file is opened before the instance is made.
    const int rate = loop ? loop->sampleRate() : defaultSampleRate;
    auto instance = HostInstance::create(*library, options.mono ? OUFourCC("RI2M") : OUFourCC("RI2S"), rate, hostError);
    if (!instance) return fail(exitPluginFailure, hostError.message);
    // The names come from the instance, so even a plain listing needs the library loaded. It ends
    // before a preset or a setup file is touched.
    if (options.listPresets) {
        for (const std::string& name : instance->presetNames()) std::printf("\"%s\"\n", withoutBlanks(name).c_str());
        return exitSuccess;
    }
    // An unknown name goes to the plug-in as given, for its own message.
    if (options.preset &&
        !instance->loadPreset(matchingName(instance->presetNames(), *options.preset).value_or(*options.preset),
                              hostError))
        return fail(hostError.kind == HostError::unknownPreset ? exitUnknownPreset : exitPluginFailure,
                    hostError.message);
    // Read after the preset, so what the file sets replaces the preset's values.
    if (options.setupPath && !dynara::host::readSetupFile(*instance, *options.setupPath, hostError))
        return fail(exitBadSetups, hostError.message);

    // Declared outside the editor's block because the command callback holds a reference to it and
    // must not outlive it.
    ToolBarHost toolBar(*instance, options.saveSetupPath, editorUsage());
    int code = exitSuccess;
    {
        auto editor = HostEditor::open(*instance, hostError);
        if (!editor) return fail(exitPluginFailure, hostError.message);
        editor->onCommand([&toolBar](OrvantaSystemCommand command) { toolBar.command(command); });
        code =
            options.snapshotPath ? runSnapshot(*editor, options, loop.get()) : runWindow(*editor, options, loop.get());
    }
    // A headless run that went well writes the setups by itself, with no click on Save in its
    // script. In a window the writing is left to the tool bar's commands.
    if (code == exitSuccess && options.snapshotPath && options.saveSetupPath &&
        !saveSetupFile(*instance, *options.saveSetupPath, error))
        return fail(exitOutputUnwritable, error);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    EditorOptions options;
    std::string error;
    if (!parseEditorOptions(argc, argv, options, error)) return fail(exitUsage, error);
    if (options.help) {
        std::printf("%s", editorUsage());
        return exitSuccess;
    }
    if (options.version) {
        std::printf("dynara-editor %s\n", DYNARA_VERSION);
        return exitSuccess;
    }
    // Running out of memory anywhere in the run becomes a message and an exit code of its own
    // instead of an abort.
    try {
        return run(options);
    } catch (const std::bad_alloc&) {
        return fail(exitOutOfMemory, "out of memory");
    }
}
