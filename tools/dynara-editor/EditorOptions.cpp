/*
 * Turns the command line into an EditorOptions and holds the help text. parseEditorOptions hands a
 * table of rules to the shared option reader; each rule writes into the options or refuses its
 * value with a reason. The text after --input goes through parseScriptedInput, which splits it
 * into verb, target and amount. Syntax and number ranges are checked here, while names of
 * controls, keys and presets are left to the code that uses them. A false result comes with a
 * message, and the options may then be half filled.
 */
#include "EditorOptions.h"

#include "ExitCode.h"
#include "OptionReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace dynara::editor {
namespace {

// Takes a whole decimal number from `low` to `high`, both included, and leaves `value` alone on
// failure. Blanks or a plus sign in front are accepted, as strtol skips them.
bool parseInt(const std::string& text, int low, int high, int& value) {
    // An empty text would otherwise pass as 0, since strtol stops at once on the terminating zero.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would be
    // taken for a new one.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The end check refuses leftovers, as in "12px". The range is tested on the long, before the
    // cast to int could cut it.
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

// "NAME:N" split at the last colon (names may hold blanks, not colons).
bool splitAmount(const std::string& text, std::string& target, std::string& amount) {
    const auto colon = text.rfind(':');
    // A colon in first place would leave the target empty. An empty amount gets through here and
    // is refused by parseInt. "Output Gain:-40" gives "Output Gain" and "-40".
    if (colon == std::string::npos || colon == 0) return false;
    target = text.substr(0, colon);
    amount = text.substr(colon + 1);
    return true;
}

// The options, each writing into `options`.
std::vector<tools::OptionRule> optionRules(EditorOptions& options) {
    using tools::flagOption;
    using tools::valueOption;
    // A file or a name, never empty.
    auto named = [](const char* option, std::optional<std::string>& target) {
        // The rule keeps a reference to its target, so the EditorOptions must outlive the table.
        // The option's name is held as a bare pointer, which suits the string literals passed in
        // below.
        return valueOption({option}, [option, &target](const std::string& value, std::string& error) {
            if (value.empty()) {
                error = std::string(option) + " needs a value";
                return false;
            }
            target = value;
            return true;
        });
    };
    // Unlike the helper above, this one lets an empty value through: for --plugin, empty means the
    // installed library.
    auto text = [](const char* option, std::string& target) {
        return valueOption({option}, [&target](const std::string& value, std::string&) {
            target = value;
            return true;
        });
    };
    return {
        flagOption({"--help", "-h"}, options.help),
        flagOption({"--version"}, options.version),
        flagOption({"--mono"}, options.mono),
        flagOption({"--list-presets"}, options.listPresets),
        named("--play", options.playPath),
        tools::presetOption(options.preset),
        named("--setup", options.setupPath),
        named("--save-setup", options.saveSetupPath),
        named("--snapshot", options.snapshotPath),
        valueOption({"--input"},
                    [&options](const std::string& value, std::string& error) {
                        ScriptedInput input;
                        if (!parseScriptedInput(value, input, error)) return false;
                        // Appending keeps the order of the command line, which is the order in
                        // which the script runs. A text that does not parse is not added.
                        options.inputs.push_back(input);
                        return true;
                    }),
        text("--display", options.display),
        text("--plugin", options.pluginPath),
    };
}

}  // namespace

// The text is built on the first call and then kept. It has to be static because the returned
// pointer points into it; with a local string it would dangle.
const char* editorUsage() {
    static const std::string usage =
        std::string(
            "usage: dynara-editor [options]\n"
            "Opens the editor of a Dynara instance in a window. Drag a slider to change it (the\n"
            "option key, Alt, with a click resets it), the mouse wheel steps it; \"Setup A\" flips\n"
            "between setups A and B and \"A\u2192B\" copies the one in view onto the other; Load steps\n"
            "through the factory presets; Save writes the setups to the --save-setup file.\n"
            "\n"
            "options:\n"
            "  --mono               the mono editor (default: stereo)\n"
            "  --play FILE          run FILE through the instance at real-time pace, looping, so the\n"
            "                       meters move (nothing is played out loud)\n"
            "  --preset NAME        start from a factory preset (see --list-presets; case and blanks\n"
            "                       around the name do not matter)\n"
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
            "                       TARGET: a control (\"Output Gain\"), a button by its kind\n"
            "                       (Switch for \"Setup A\", Copy for \"A\u2192B\", Undo, Redo, Load,\n"
            "                       Save, Help, About) or X,Y (\"120,9\")\n"
            "  --display NAME       the X display (default: $DISPLAY)\n"
            "  --plugin PATH        the Dynara library to load (default: the one installed with this tool)\n"
            "  --list-presets       list the factory presets and exit\n"
            "  --version            show the version and exit\n"
            "  --help               show this text and exit\n"
            "\n") +
        tools::exitStatusHelp({tools::exitSuccess, tools::exitUsage, tools::exitInputUnreadable,
                               tools::exitUnknownPreset, tools::exitOutputUnwritable, tools::exitPluginFailure,
                               tools::exitOutOfMemory, tools::exitBadSetups, tools::exitNoDisplay,
                               tools::exitBadScriptedInput});
    return usage.c_str();
}

// Splits at the first colon, whereas splitAmount splits the rest at its last one: "drag:Output
// Gain:-40" gives the verb "drag", then "Output Gain" and -40. On false, `input` may be partly
// filled and should not be used.
bool parseScriptedInput(const std::string& text, ScriptedInput& input, std::string& error) {
    const auto colon = text.find(':');
    const std::string verb = text.substr(0, colon);
    // The missing colon needs its own case: npos + 1 wraps to 0, and the whole text would come
    // back as the rest.
    const std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    // Clears whatever the caller passed in, so that fields a verb does not set hold their
    // defaults.
    input = ScriptedInput();
    std::string amount;
    // Each verb needs something after its colon, so "click" and "click:" both fail.
    bool ok = !rest.empty();
    if (verb == "idle") {
        input.kind = ScriptedInput::idle;
        // Zero idles are allowed, negative ones are not. The short-circuit leaves the amount alone
        // when there is nothing to read.
        ok = ok && parseInt(rest, 0, 100000, input.amount);
    } else if (verb == "click" || verb == "option-click" || verb == "hover") {
        input.kind = verb == "click" ? ScriptedInput::click
                                     : (verb == "hover" ? ScriptedInput::hover : ScriptedInput::optionClick);
        // Whether such a control exists is found out when the script runs, as that takes an open
        // editor.
        input.target = rest;
    } else if (verb == "drag" || verb == "wheel") {
        input.kind = verb == "drag" ? ScriptedInput::drag : ScriptedInput::wheel;
        // The split must come first, since it fills the amount that parseInt reads. The limit of
        // 2000 either way holds for pixels of a drag and notches of a wheel alike.
        ok = ok && splitAmount(rest, input.target, amount) && parseInt(amount, -2000, 2000, input.amount);
    } else if (verb == "key") {
        input.kind = ScriptedInput::key;
        // The key's name is taken as it stands; the script runner refuses unknown ones.
        input.keyName = rest;
    } else {
        ok = false;
    }
    if (!ok) error = "--input '" + text + "' is not an input (see --help)";
    return ok;
}

bool parseEditorOptions(int argc, const char* const* argv, EditorOptions& options, std::string& error) {
    std::vector<std::string> operands;
    // The rules hold references into `options`, so the values are in place once this returns true.
    // Arguments that belong to no option are collected in `operands`.
    if (!tools::readOptions(argc, argv, optionRules(options), operands, error)) return false;
    if (!operands.empty()) {
        error = "unexpected argument '" + operands.front() + "': dynara-editor takes no files (see --help)";
        return false;
    }
    // The window run does not look at the scripted inputs, so without this check they would be
    // dropped in silence. It has to wait until the whole line is read, as --snapshot may come
    // after --input.
    if (!options.inputs.empty() && !options.snapshotPath) {
        error = "--input drives a headless run: give --snapshot OUT.png too";
        return false;
    }
    return true;
}

}  // namespace dynara::editor
