/*
 * Turns the command line into a filled RenderOptions or a one-line error. parseRenderOptions
 * passes the rules from optionRules to the shared option reader; the rules write straight into the
 * caller's struct, and the file words come back in a separate list that is checked afterwards for
 * INPUT and OUTPUT. Numbers and seeds go through helpers that take the whole word or refuse it.
 * Parameter names given to --set and the setup and plug-in paths are only stored at this stage,
 * not looked up. renderUsage stands apart from the parsing and shares no state with it.
 */
#include "RenderOptions.h"

#include "AudioFile.h"
#include "ExitCode.h"
#include "NameMatching.h"
#include "OptionReader.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace dynara::render {
namespace {

// A number as strtod reads it, with blanks allowed around it. A value too small for a double is
// taken as 0, as it is for every purpose here.
bool parseNumber(const std::string& raw, double& value) {
    const std::string text = tools::withoutBlanks(raw);
    if (text.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise be taken for this number's.
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, so "3dB" fails at the 'd'. strtod also reads
    // "inf" and "nan", and gives infinity for "1e400"; the finite test refuses all three.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    if (errno == ERANGE) {
        // What is left here with ERANGE is an underflow: "1e-400" comes back no larger than
        // DBL_MIN and is turned into 0.
        if (std::fabs(value) > DBL_MIN) return false;  // overflow gives HUGE_VAL, caught above
        value = 0.0;
    }
    return true;
}

bool parseSetting(const std::string& text, std::pair<std::string, double>& setting, std::string& error) {
    const auto equals = text.find('=');
    // The npos test has to come first: substr(0, npos) would give the whole text as the name. A
    // name of blanks alone is refused like a missing one.
    if (equals == std::string::npos || tools::withoutBlanks(text.substr(0, equals)).empty()) {
        error = "--set needs NAME=VALUE, got '" + text + "'";
        return false;
    }
    // The split is at the first '=', and blanks around the name are dropped: "GAIN = -3" gives
    // "GAIN" and -3. In "A=1=2" the value is "1=2", which parseNumber refuses, as it does the
    // empty value of "A=".
    setting.first = tools::withoutBlanks(text.substr(0, equals));
    if (!parseNumber(text.substr(equals + 1), setting.second)) {
        error = "--set " + setting.first + ": '" + text.substr(equals + 1) + "' is not a number";
        return false;
    }
    return true;
}

// A seed as a plain decimal number: digits only, as a script writes it.
bool parseSeed(const std::string& text, std::uint32_t& seed) {
    // Without this an empty text would pass the loop untouched and count as seed 0.
    if (text.empty()) return false;
    std::uint64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
        // Testing after every digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit sum cannot overflow however long the text is. "4294967295" passes;
        // "4294967296" fails on its last digit.
        if (value > UINT32_MAX) return false;
    }
    seed = static_cast<std::uint32_t>(value);
    return true;
}

// The options, each writing into `options`.
std::vector<tools::OptionRule> optionRules(RenderOptions& options) {
    using tools::flagOption;
    using tools::OptionRule;
    using tools::valueOption;
    // The rules hold references into `options`, so the list must not outlive it. --compensate and
    // --no-compensate share one field, the second storing false.
    return {
        flagOption({"--help", "-h"}, options.help),
        flagOption({"--version"}, options.version),
        flagOption({"--list-presets"}, options.listPresets),
        flagOption({"--list-params"}, options.listParams),
        flagOption({"--bypass"}, options.bypass),
        flagOption({"--compensate"}, options.compensate),
        flagOption({"--no-compensate"}, options.compensate, false),
        flagOption({"--no-dither"}, options.dither, false),
        flagOption({"--quiet", "-q"}, options.quiet),
        flagOption({"--verbose"}, options.verbose),
        // The folder is optional: the next word is it unless it starts with '-'.
        {{"--demo"},
         OptionRule::Value::optional,
         [&options](const std::optional<std::string>& folder, std::string&) {
             // demoFolder must hold a value even when no folder was named, because its being set
             // is what marks a demo run, here and in nothingAsked(). A missing or empty word
             // therefore becomes the current folder.
             options.demoFolder = folder && !folder->empty() ? *folder : ".";
             return true;
         }},
        tools::presetOption(options.preset),
        valueOption({"--set"},
                    [&options](const std::string& value, std::string& error) {
                        // Parsed into a local first, so a bad setting adds nothing to the list.
                        // Repeated names are all kept, in the order given, since settings are
                        // applied in that order.
                        std::pair<std::string, double> setting;
                        if (!parseSetting(value, setting, error)) return false;
                        options.settings.push_back(setting);
                        return true;
                    }),
        valueOption({"--block-size"},
                    [&options](const std::string& value, std::string& error) {
                        double size = 0;
                        // parseNumber comes first, so size is compared only once it holds a finite
                        // number. Any spelling of a whole number will do: "512" and "5.12e2" both
                        // give 512, while "0.5" differs from its floor and is refused. The range
                        // test also guarantees that the cast to int below fits.
                        if (!parseNumber(value, size) || size != std::floor(size) || size < 1 ||
                            size > maximumBlockSize) {
                            error = "--block-size must be a whole number from 1 to " +
                                    std::to_string(maximumBlockSize) + ", got '" + value + "'";
                            return false;
                        }
                        options.blockSize = static_cast<int>(size);
                        return true;
                    }),
        valueOption({"--sample-format"},
                    [&options](const std::string& value, std::string& error) {
                        // 0 is both the default, meaning the input's format is kept, and the
                        // answer for an unknown name. Once the option has been given, 0 can
                        // therefore only be an error.
                        options.sampleFormat = sampleFormatFromName(value);
                        if (options.sampleFormat != 0) return true;
                        error = "--sample-format must be 16, 24, 32 or float, got '" + value + "'";
                        return false;
                    }),
        valueOption({"--seed"},
                    [&options](const std::string& value, std::string& error) {
                        std::uint32_t seed = 0;
                        if (!parseSeed(value, seed)) {
                            error = "--seed must be a whole number from 0 to 4294967295 in decimal digits, got '" +
                                    value + "'";
                            return false;
                        }
                        // Setting the optional is what tells --seed 0 apart from no seed at all.
                        options.seed = seed;
                        return true;
                    }),
        valueOption({"--setup"},
                    [&options](const std::string& value, std::string&) {
                        options.setupPath = value;
                        return true;
                    }),
        valueOption({"--plugin"},
                    [&options](const std::string& value, std::string&) {
                        options.pluginPath = value;
                        return true;
                    }),
    };
}

}  // namespace

const char* renderUsage() {
    // Static, so the text is built once and the pointer returned below stays valid after the call.
    // The caller must not free it.
    static const std::string usage =
        std::string(
            "usage: dynara-render [options] INPUT OUTPUT\n"
            "       dynara-render --demo [DIR]\n"
            "\n"
            "Runs an audio file (WAV, FLAC, AIFF, Ogg, ...; mono or stereo, any rate the plug-in takes)\n"
            "through the Dynara dynamics processor. The output's format follows its extension\n"
            "(out.flac, out.wav, ...; a name without a known one is refused) and the samples keep the\n"
            "input's encoding where that format holds it; '-' as INPUT or OUTPUT is standard input or\n"
            "output (in the input's format; the report then goes to standard error). Tags are kept.\n"
            "\n"
            "options:\n"
            "  --preset NAME        load a factory preset (see --list-presets; case and blanks around\n"
            "                       the name do not matter)\n"
            "  --setup FILE         load the setups saved by dynara-editor (after the preset, before --set)\n"
            "  --set NAME=VALUE     set a parameter in its own units, e.g. --set PARAM_OUTPUT_GAIN=-3\n"
            "                       (repeatable; applied after the preset, in order; see --list-params).\n"
            "                       PARAM_ONDYN, the combined gain, sets two parameters at once: a\n"
            "                       positive value lowers PARAM_COMP_THRESH by that many dB at 0 dB\n"
            "                       output gain, a negative one lowers PARAM_OUTPUT_GAIN by that many dB\n"
            "                       at a 0 dB threshold; set either of them after it to change it again\n"
            "  --bypass             run the plug-in bypassed\n"
            "  --compensate         align the output with the input by the plug-in's latency (default)\n"
            "  --no-compensate      keep the plug-in's latency in the output\n"
            "  --block-size N       frames per process call, 1 to 8192 (default 512)\n"
            "  --sample-format F    write 16, 24 or 32-bit integers or float instead of the input's format\n"
            "  --no-dither          no dither when writing integers of 16 bits or fewer (by default\n"
            "                       triangular dither of one step is added at the output's depth)\n"
            "  --seed N             seed the plug-in's random source and the dither from N (0 to\n"
            "                       4294967295), so that the same command gives the same bytes\n"
            "  --plugin PATH        the Dynara library to load (default: the one installed with this tool)\n"
            "  -q, --quiet          print nothing but warnings and errors (no progress bar, no summary)\n"
            "  --verbose            print the meters' end states (positions 0 to 1000) as well\n"
            "  --demo [DIR]         render a built-in programme through the preset \"Loud\" into DIR\n"
            "                       (default: the current folder) and say where the files are\n"
            "  --list-presets       list the factory presets and exit\n"
            "  --list-params        list the parameters with their ranges and values (after --preset\n"
            "                       and --set) and exit\n"
            "  --version            show the version and exit\n"
            "  --help               show this text and exit\n"
            "\n") +
        tools::exitStatusHelp({tools::exitSuccess, tools::exitUsage, tools::exitInputUnreadable,
                               tools::exitUnsupportedInput, tools::exitUnknownPreset, tools::exitUnknownParameter,
                               tools::exitValueOutOfRange, tools::exitOutputUnwritable, tools::exitPluginFailure,
                               tools::exitOutOfMemory, tools::exitBadSetups});
    return usage.c_str();
}

bool parseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error) {
    std::vector<std::string> files;
    // Rules write as they are read, so after a false return `options` may already hold some of the
    // values and should not be used.
    if (!tools::readOptions(argc, argv, optionRules(options), files, error)) return false;
    if (options.demoFolder && !files.empty()) {
        error = "--demo renders the built-in programme: give no INPUT or OUTPUT with it";
        return false;
    }
    // No files at all is accepted here and leaves both paths empty; the caller can tell from
    // nothingAsked() whether anything else was requested. One file, or three and more, is an error
    // even beside options such as --list-presets.
    if (files.size() == 2) {
        options.inputPath = files[0];
        options.outputPath = files[1];
    } else if (!files.empty()) {
        error = files.size() == 1 ? "give both INPUT and OUTPUT (or --demo for the built-in programme)"
                                  : "too many files: give INPUT and OUTPUT only";
        return false;
    }
    // With no files both paths are empty and so equal, hence the first test. The standard stream
    // name may stand at both ends, because input and output are then two different streams.
    if (!options.inputPath.empty() && options.inputPath == options.outputPath && !isStandardStream(options.inputPath)) {
        error = "OUTPUT must not be the INPUT file";
        return false;
    }
    return true;
}

}  // namespace dynara::render
