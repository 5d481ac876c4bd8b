/*
 * Turns the command line of the editor into an EditorOptions, or into a one-line reason why it
 * cannot. parseEditorOptions walks argv once, splits each word into a name and an optional inline
 * value, and fills the field that belongs to the name. The text of each --input goes on to
 * parseScriptedInput, which cuts it into verb, target and amount with the two small helpers. Only
 * the form is judged here: whether a preset, control, key or file exists is left to the code that
 * uses the options.
 */
#include "EditorOptions.h"
#include "OptionWord.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace dynara::editor {
namespace {

// The whole text must be one decimal number within low..high, both included; value is written only
// on success.
bool parseInt(const std::string& text, int low, int high, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise make a
    // good number fail.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The end test rejects trailing text such as "30x". The range test comes before the cast, so
    // the long is known to fit an int.
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

// "NAME:N" split at the last colon (names may hold blanks, not colons).
bool splitAmount(const std::string& text, std::string& target, std::string& amount) {
    // "Output Gain:-40" splits at index 11 into "Output Gain" and "-40". A colon at index 0 would
    // leave no target and is refused, while an empty amount passes here and fails later in
    // parseInt.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    target = text.substr(0, colon);
    amount = text.substr(colon + 1);
    return true;
}

}  // namespace

// Nothing ties this text to parseEditorOptions, so an option added or renamed there has to be
// changed here by hand. The pointer is to a string literal and must not be freed.
const char* editorUsage() {
    return "usage: dynara-editor [options]\n"
           "Opens the editor of a Dynara instance in a window. Drag a slider to change it (the\n"
           "option key, Alt, with a click resets it), the mouse wheel steps it; Switch and Copy work\n"
           "on setups A and B; Save writes the setups to the --save-setup file.\n"
           "\n"
           "options:\n"
           "  --mono               the mono editor (default: stereo)\n"
           "  --play FILE          run FILE through the instance at real-time pace, looping, so the\n"
           "                       meters move (nothing is played out loud)\n"
           "  --preset NAME        start from a factory preset (see --list-presets)\n"
           "  --setup FILE         start from setups saved before\n"
           "  --save-setup FILE    where Save writes the setups; dynara-render --setup FILE renders\n"
           "                       with them\n"
           "  --snapshot OUT.png   draw the editor without a window into OUT.png, after the inputs\n"
           "  --input ACTION       a scripted input before the snapshot, repeatable, in order:\n"
           "                         idle:N                N idles (with --play, 1/30 s of audio each)\n"
           "                         click:TARGET          click a control, a tool-bar button or X,Y\n"
           "                         option-click:TARGET   click with the option key (reset)\n"
           "                         drag:TARGET:DY        drag DY pixels down (negative: up)\n"
           "                         wheel:TARGET:N        N wheel notches up (negative: down)\n"
           "                         hover:TARGET          move the mouse over it\n"
           "                         key:KEY               Tab, Up, Down, Left, Right, Return, Escape\n"
           "                                               or one character\n"
           "                       TARGET: \"Output Gain\", \"Switch\", \"120,9\", ...\n"
           "  --display NAME       the X display (default: $DISPLAY)\n"
           "  --plugin PATH        the Dynara library to load (default: the one installed with this tool)\n"
           "  --list-presets       list the factory presets and exit\n"
           "  --help               show this text and exit\n";
}

// Sets error only on failure, and input may then be half filled, so use it only when the result is
// true.
bool parseScriptedInput(const std::string& text, ScriptedInput& input, std::string& error) {
    // The verb ends at the first colon and later ones stay in the rest: "drag:Output Gain:-40"
    // gives "drag" and "Output Gain:-40", and "key::" names the colon key.
    const auto colon = text.find(':');
    const std::string verb = text.substr(0, colon);
    const std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    // Clears what an earlier parse left, since each verb sets only the fields it needs.
    input = ScriptedInput();
    std::string amount;
    // No verb works without something after its colon, so "click" and "click:" both fail whatever
    // the branch below does.
    bool ok = !rest.empty();
    if (verb == "idle") {
        input.kind = ScriptedInput::idle;
        ok = ok && parseInt(rest, 0, 100000, input.amount);
    } else if (verb == "click" || verb == "option-click" || verb == "hover") {
        input.kind = verb == "click" ? ScriptedInput::click
                                     : (verb == "hover" ? ScriptedInput::hover : ScriptedInput::optionClick);
        input.target = rest;
    } else if (verb == "drag" || verb == "wheel") {
        input.kind = verb == "drag" ? ScriptedInput::drag : ScriptedInput::wheel;
        // The && chain stops at the first failure, so amount is parsed only after a successful
        // split. For "wheel:Output Gain:-3" the target becomes "Output Gain" and the amount -3.
        ok = ok && splitAmount(rest, input.target, amount) && parseInt(amount, -2000, 2000, input.amount);
    } else if (verb == "key") {
        input.kind = ScriptedInput::key;
        input.keyName = rest;
    } else {
        ok = false;
    }
    if (!ok) error = "--input '" + text + "' is not an input (see --help)";
    return ok;
}

// Options seen before an error stay set in options. A repeated option overwrites its earlier
// value, except --input, which appends.
bool parseEditorOptions(int argc, const char* const* argv, EditorOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const tools::OptionWord word = tools::splitOptionWord(argument);
        const std::string& name = word.name;
        const std::optional<std::string>& inlineValue = word.inlineValue;
        // An inline value wins; otherwise the next word is taken, even if it looks like an option.
        // The capture of i by reference lets ++i consume that word, so the loop does not read it
        // again as an option.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // A switch given an inline value is an error, not a value to ignore.
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        std::string text;
        if (name == "--help" || name == "-h") {
            if (!flag(options.help)) return false;
        } else if (name == "--mono") {
            if (!flag(options.mono)) return false;
        } else if (name == "--list-presets") {
            if (!flag(options.listPresets)) return false;
        } else if (name == "--play" || name == "--preset" || name == "--setup" || name == "--save-setup" ||
                   name == "--snapshot") {
            if (!value(text)) return false;
            // An inline value can be empty, and an empty path or preset name would otherwise count
            // as given, because these fields are optionals.
            if (text.empty()) {
                error = name + " needs a value";
                return false;
            }
            std::optional<std::string>& target = name == "--play"       ? options.playPath
                                                 : name == "--preset"   ? options.preset
                                                 : name == "--setup"    ? options.setupPath
                                                 : name == "--snapshot" ? options.snapshotPath
                                                                        : options.saveSetupPath;
            target = text;
        } else if (name == "--input") {
            if (!value(text)) return false;
            ScriptedInput input;
            if (!parseScriptedInput(text, input, error)) return false;
            options.inputs.push_back(input);
        } else if (name == "--display") {
            // Empty text is accepted for the display and the plug-in path, where it stands for the
            // default.
            if (!value(options.display)) return false;
        } else if (name == "--plugin") {
            if (!value(options.pluginPath)) return false;
        } else {
            error = "unknown option '" + argument + "' (see --help)";
            return false;
        }
    }
    // Checked after the loop, so --snapshot may come before or after the inputs it belongs to.
    if (!options.inputs.empty() && !options.snapshotPath) {
        error = "--input drives a headless run: give --snapshot OUT.png too";
        return false;
    }
    return true;
}

}  // namespace dynara::editor
