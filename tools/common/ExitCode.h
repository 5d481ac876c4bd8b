// The exit status of the tools: one per kind of failure, so that scripts can tell them apart. A
// code means the same in every tool; each tool names the codes it gives, and its help lists
// them from the table beside this enum.
#pragma once

#include <initializer_list>
#include <string>

namespace dynara::tools {

enum ExitCode : int {
    exitSuccess = 0,
    exitUsage = 2,
    exitInputUnreadable = 3,
    exitUnsupportedInput = 4,
    exitUnknownPreset = 5,
    exitUnknownParameter = 6,
    exitValueOutOfRange = 7,
    exitOutputUnwritable = 8,
    exitPluginFailure = 9,
    exitOutOfMemory = 10,
    exitBadSetups = 11,
    exitNoDisplay = 12,
    exitBadScriptedInput = 13,
};

// What a code means, in the words of the help.
const char* exitCodeMeaning(ExitCode code);

// The help's list of exit statuses: a heading and one line for each of `codes`.
std::string exitStatusHelp(std::initializer_list<ExitCode> codes);

}  // namespace dynara::tools
