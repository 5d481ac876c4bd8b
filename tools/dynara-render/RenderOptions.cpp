#include "RenderOptions.h"

#include "AudioFile.h"
#include "OptionWord.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace dynara::render {
namespace {

// A number as strtod reads it, with blanks allowed around it. A value too small for a double is
// taken as 0, as it is for every purpose here.
bool parseNumber(const std::string& raw, double& value) {
    const std::string text = withoutBlanks(raw);
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    if (errno == ERANGE) {
        if (std::fabs(value) > DBL_MIN) return false;  // overflow gives HUGE_VAL, caught above
        value = 0.0;
    }
    return true;
}

bool parseSetting(const std::string& text, std::pair<std::string, double>& setting, std::string& error) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || withoutBlanks(text.substr(0, equals)).empty()) {
        error = "--set needs NAME=VALUE, got '" + text + "'";
        return false;
    }
    setting.first = withoutBlanks(text.substr(0, equals));
    if (!parseNumber(text.substr(equals + 1), setting.second)) {
        error = "--set " + setting.first + ": '" + text.substr(equals + 1) + "' is not a number";
        return false;
    }
    return true;
}

// What one option does: flags take no value, the others read theirs (after '=' or as the next
// argument). Returns false with `error` set on a bad value.
using OptionAction = std::function<bool(const std::string& value, RenderOptions&, std::string& error)>;

struct OptionRule {
    bool takesValue;
    OptionAction action;
};

OptionRule flag(bool RenderOptions::*member, bool to = true) {
    return {false, [member, to](const std::string&, RenderOptions& options, std::string&) {
                options.*member = to;
                return true;
            }};
}

const std::map<std::string, OptionRule>& optionRules() {
    static const std::map<std::string, OptionRule> rules = {
        {"--help", flag(&RenderOptions::help)},
        {"-h", flag(&RenderOptions::help)},
        {"--version", flag(&RenderOptions::version)},
        {"--list-presets", flag(&RenderOptions::listPresets)},
        {"--list-params", flag(&RenderOptions::listParams)},
        {"--bypass", flag(&RenderOptions::bypass)},
        {"--compensate", flag(&RenderOptions::compensate)},
        {"--no-compensate", flag(&RenderOptions::compensate, false)},
        {"--no-dither", flag(&RenderOptions::dither, false)},
        {"--quiet", flag(&RenderOptions::quiet)},
        {"-q", flag(&RenderOptions::quiet)},
        {"--verbose", flag(&RenderOptions::verbose)},
        {"--preset",
         {true,
          [](const std::string& value, RenderOptions& options, std::string& error) {
              if (withoutBlanks(value).empty()) {
                  error = "--preset needs a preset name (see --list-presets)";
                  return false;
              }
              options.preset = value;
              return true;
          }}},
        {"--set",
         {true,
          [](const std::string& value, RenderOptions& options, std::string& error) {
              std::pair<std::string, double> setting;
              if (!parseSetting(value, setting, error)) return false;
              options.settings.push_back(setting);
              return true;
          }}},
        {"--block-size",
         {true,
          [](const std::string& value, RenderOptions& options, std::string& error) {
              double size = 0;
              if (!parseNumber(value, size) || size != std::floor(size) || size < 1 || size > maximumBlockSize) {
                  error = "--block-size must be a whole number from 1 to " + std::to_string(maximumBlockSize) +
                          ", got '" + value + "'";
                  return false;
              }
              options.blockSize = static_cast<int>(size);
              return true;
          }}},
        {"--sample-format",
         {true,
          [](const std::string& value, RenderOptions& options, std::string& error) {
              options.sampleFormat = sampleFormatFromName(value);
              if (options.sampleFormat != 0) return true;
              error = "--sample-format must be 16, 24, 32 or float, got '" + value + "'";
              return false;
          }}},
        {"--seed",
         {true,
          [](const std::string& value, RenderOptions& options, std::string& error) {
              double seed = 0;
              if (!parseNumber(value, seed) || seed != std::floor(seed) || seed < 0 || seed > 4294967295.0) {
                  error = "--seed must be a whole number from 0 to 4294967295, got '" + value + "'";
                  return false;
              }
              options.seed = static_cast<std::uint32_t>(seed);
              return true;
          }}},
        {"--setup",
         {true,
          [](const std::string& value, RenderOptions& options, std::string&) {
              options.setupPath = value;
              return true;
          }}},
        {"--plugin",
         {true,
          [](const std::string& value, RenderOptions& options, std::string&) {
              options.pluginPath = value;
              return true;
          }}},
    };
    return rules;
}

}  // namespace

std::string withoutBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* renderUsage() {
    return "usage: dynara-render [options] INPUT OUTPUT\n"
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
           "\n"
           "exit status: 0 done, 2 bad command line, 3 unreadable input, 4 input the plug-in does\n"
           "not take, 5 unknown preset, 6 unknown parameter, 7 value out of range, 8 output not\n"
           "writable, 9 plug-in failure, 10 out of memory\n";
}

bool parseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Options that take a value accept it as the next argument or after '='.
        const tools::OptionWord word = tools::splitOptionWord(argument);
        const std::string& name = word.name;
        const std::optional<std::string>& inlineValue = word.inlineValue;
        const bool hasNextWord = i + 1 < argc;
        if (name == "--demo") {
            // The folder is optional: the next argument is it unless it is an option.
            if (inlineValue) {
                options.demoFolder = *inlineValue;
            } else if (hasNextWord && argv[i + 1][0] != '-') {
                options.demoFolder = argv[++i];
            } else {
                options.demoFolder = ".";
            }
            if (options.demoFolder->empty()) options.demoFolder = ".";
            continue;
        }
        const auto rule = optionRules().find(name);
        if (rule == optionRules().end()) {
            if (argument.size() > 1 && argument[0] == '-') {
                error = "unknown option '" + argument + "' (see --help)";
                return false;
            }
            files.push_back(argument);
            continue;
        }
        std::string value;
        if (rule->second.takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (hasNextWord) {
                value = argv[++i];
            } else {
                error = name + " needs a value";
                return false;
            }
        } else if (inlineValue) {
            error = name + " takes no value";
            return false;
        }
        if (!rule->second.action(value, options, error)) return false;
    }
    if (options.demoFolder && !files.empty()) {
        error = "--demo renders the built-in programme: give no INPUT or OUTPUT with it";
        return false;
    }
    if (files.size() == 2) {
        options.inputPath = files[0];
        options.outputPath = files[1];
    } else if (!files.empty()) {
        error = files.size() == 1 ? "give both INPUT and OUTPUT (or --demo for the built-in programme)"
                                  : "too many files: give INPUT and OUTPUT only";
        return false;
    }
    if (!options.inputPath.empty() && options.inputPath == options.outputPath && options.inputPath != standardStream) {
        error = "OUTPUT must not be the INPUT file";
        return false;
    }
    return true;
}

}  // namespace dynara::render
