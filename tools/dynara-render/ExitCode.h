// The exit status of dynara-render: one per kind of failure, so that scripts can tell them apart.
#pragma once

namespace dynara::render {

enum ExitCode : int {
    exitSuccess = 0,
    exitUsage = 2,             // a bad option or argument on the command line
    exitInputUnreadable = 3,   // the input file is missing or is not audio that can be read
    exitUnsupportedInput = 4,  // a sample rate or channel count the plug-in does not take
    exitUnknownPreset = 5,     // no factory preset of that name
    exitUnknownParameter = 6,  // no parameter of that name
    exitValueOutOfRange = 7,   // a parameter value outside the parameter's range
    exitOutputUnwritable = 8,  // the output file cannot be written
    exitPluginFailure = 9,     // the plug-in cannot be loaded or refused to run
    exitOutOfMemory = 10,      // not enough memory for the render
    exitBadSetups = 11,        // the setups file cannot be read or the plug-in refuses it
};

}  // namespace dynara::render
