// The command line of dynara-editor.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dynara::editor {

// One scripted input of a headless run, in the order given.
struct ScriptedInput {
    enum Kind { idle, click, optionClick, drag, wheel, key, hover };
    Kind kind = idle;
    std::string target;   // a control name, a tool-bar button type ("Switch"), or "X,Y" in editor pixels
    int amount = 0;       // idle: count; drag: pixels down (negative up); wheel: notches up
    std::string keyName;  // key: "Tab", "Up", "Down", "Left", "Right", "Return", "Escape" or one character
};

struct EditorOptions {
    bool mono = false;                    // the 'RI2M' editor instead of 'RI2S'
    std::optional<std::string> playPath;  // audio run through the instance, looping
    std::optional<std::string> preset;
    std::optional<std::string> setupPath;  // setups to start from
    std::optional<std::string> saveSetupPath;
    std::optional<std::string> snapshotPath;  // headless: draw into this PNG and exit
    std::vector<ScriptedInput> inputs;
    std::string display;     // empty: $DISPLAY
    std::string pluginPath;  // empty: the library installed beside the tool
    bool listPresets = false;
    bool help = false;
    bool version = false;
};

// Parses argv. On a bad command line returns false and a one-line reason.
bool parseEditorOptions(int argc, const char* const* argv, EditorOptions& options, std::string& error);
// Parses one --input ACTION ("drag:Output Gain:-40", "click:Switch", "idle:30", ...).
bool parseScriptedInput(const std::string& text, ScriptedInput& input, std::string& error);

// The usage, with the exit statuses dynara-editor gives.
const char* editorUsage();

}  // namespace dynara::editor
