/*
 * Turns exit codes into words for the tools' help. A single table pairs each code with its
 * meaning; exitCodeMeaning searches it, and exitStatusHelp calls that for each code a tool passes,
 * keeping the tool's order.
 */
#include "ExitCode.h"

namespace dynara::tools {
namespace {

struct ExitCodeEntry {
    ExitCode code;
    const char* meaning;
};

// A new code in the enum needs a row here, or the help shows its number with no meaning.
constexpr ExitCodeEntry exitCodeTable[] = {
    {exitSuccess, "done"},
    {exitUsage, "a bad option or argument on the command line"},
    {exitInputUnreadable, "the input is missing or is not audio that can be read"},
    {exitUnsupportedInput, "a sample rate or channel count the plug-in does not take"},
    {exitUnknownPreset, "no factory preset of that name"},
    {exitUnknownParameter, "no parameter of that name"},
    {exitValueOutOfRange, "a parameter value outside the parameter's range"},
    {exitOutputUnwritable, "an output file cannot be written"},
    {exitPluginFailure, "the plug-in cannot be loaded or refused to run"},
    {exitOutOfMemory, "not enough memory"},
    {exitBadSetups, "a setups file cannot be read, or the plug-in refuses it"},
    {exitNoDisplay, "no X display to open the window on"},
    {exitBadScriptedInput, "a scripted input names nothing in the editor"},
};

}  // namespace

const char* exitCodeMeaning(ExitCode code) {
    for (const ExitCodeEntry& entry : exitCodeTable) {
        if (entry.code == code) return entry.meaning;
    }
    // A code without a row gives an empty text, never null, so the result can be appended to a
    // string as it is.
    return "";
}

std::string exitStatusHelp(std::initializer_list<ExitCode> codes) {
    std::string text = "exit status:\n";
    for (const ExitCode code : codes) {
        const std::string number = std::to_string(static_cast<int>(code));
        // Pads the number to four columns so that the meanings line up: "2" gets three blanks,
        // "13" two. The number must not be longer than four characters, or the subtraction would
        // wrap.
        text += "  " + number + std::string(4 - number.size(), ' ') + exitCodeMeaning(code) + "\n";
    }
    return text;
}

}  // namespace dynara::tools
