#include "RenderOptions.h"

#include "AudioFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace dynara::render {
namespace {

bool parseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

bool parseSetting(const std::string& text, std::pair<std::string, double>& setting, std::string& error) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        error = "--set needs NAME=VALUE, got '" + text + "'";
        return false;
    }
    setting.first = text.substr(0, equals);
    if (!parseNumber(text.substr(equals + 1), setting.second)) {
        error = "--set " + setting.first + ": '" + text.substr(equals + 1) + "' is not a number";
        return false;
    }
    return true;
}

}  // namespace

const char* renderUsage() {
    return "usage: dynara-render [options] [INPUT OUTPUT]\n"
           "\n"
           "Runs an audio file (WAV, FLAC, AIFF, ...; mono or stereo, any rate the plug-in takes)\n"
           "through the Dynara dynamics processor and writes the result in the input's format.\n"
           "With no files, renders a built-in programme through the preset \"Loud\" and says where\n"
           "the result is.\n"
           "\n"
           "options:\n"
           "  --preset NAME        load a factory preset (see --list-presets)\n"
           "  --setup FILE         load the setups saved by dynara-editor (after the preset)\n"
           "  --set NAME=VALUE     set a parameter in its own units, e.g. --set PARAM_OUTPUT_GAIN=-3\n"
           "                       (repeatable; applied after the preset; see --list-params)\n"
           "  --bypass             run the plug-in bypassed\n"
           "  --compensate         align the output with the input by the plug-in's latency (default)\n"
           "  --no-compensate      keep the plug-in's latency in the output\n"
           "  --block-size N       frames per process call, 1 to 8192 (default 512)\n"
           "  --sample-format F    write 16, 24 or 32-bit integers or float instead of the input's format\n"
           "  --plugin PATH        the Dynara library to load (default: the one installed with this tool)\n"
           "  --quiet              no progress bar\n"
           "  --list-presets       list the factory presets and exit\n"
           "  --list-params        list the parameters with their ranges and exit\n"
           "  --help               show this text and exit\n";
}

bool parseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Options that take a value accept it as the next argument or after '='.
        std::string name = argument;
        std::optional<std::string> inlineValue;
        if (argument.rfind("--", 0) == 0) {
            const auto equals = argument.find('=');
            if (equals != std::string::npos) {
                name = argument.substr(0, equals);
                inlineValue = argument.substr(equals + 1);
            }
        }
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
        auto flag = [&]() {
            if (!inlineValue) return true;
            error = name + " takes no value";
            return false;
        };
        std::string text;
        if (name == "--help" || name == "-h") {
            if (!flag()) return false;
            options.help = true;
        } else if (name == "--list-presets") {
            if (!flag()) return false;
            options.listPresets = true;
        } else if (name == "--list-params") {
            if (!flag()) return false;
            options.listParams = true;
        } else if (name == "--bypass") {
            if (!flag()) return false;
            options.bypass = true;
        } else if (name == "--compensate") {
            if (!flag()) return false;
            options.compensate = true;
        } else if (name == "--no-compensate") {
            if (!flag()) return false;
            options.compensate = false;
        } else if (name == "--quiet") {
            if (!flag()) return false;
            options.quiet = true;
        } else if (name == "--preset") {
            if (!value(text)) return false;
            options.preset = text;
        } else if (name == "--setup") {
            if (!value(text)) return false;
            options.setupPath = text;
        } else if (name == "--set") {
            if (!value(text)) return false;
            std::pair<std::string, double> setting;
            if (!parseSetting(text, setting, error)) return false;
            options.settings.push_back(setting);
        } else if (name == "--block-size") {
            if (!value(text)) return false;
            double size = 0;
            if (!parseNumber(text, size) || size != std::floor(size) || size < 1 || size > maximumBlockSize) {
                error = "--block-size must be a whole number from 1 to " + std::to_string(maximumBlockSize) +
                        ", got '" + text + "'";
                return false;
            }
            options.blockSize = static_cast<int>(size);
        } else if (name == "--sample-format") {
            if (!value(text)) return false;
            options.sampleFormat = sampleFormatFromName(text);
            if (options.sampleFormat == 0) {
                error = "--sample-format must be 16, 24, 32 or float, got '" + text + "'";
                return false;
            }
        } else if (name == "--plugin") {
            if (!value(text)) return false;
            options.pluginPath = text;
        } else if (argument.size() > 1 && argument[0] == '-') {
            error = "unknown option '" + argument + "' (see --help)";
            return false;
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() == 2) {
        options.inputPath = files[0];
        options.outputPath = files[1];
    } else if (!files.empty()) {
        error = files.size() == 1 ? "give both INPUT and OUTPUT, or no files for the built-in programme"
                                  : "too many files: give INPUT and OUTPUT only";
        return false;
    }
    if (!options.inputPath.empty() && options.inputPath == options.outputPath) {
        error = "OUTPUT must not be the INPUT file";
        return false;
    }
    return true;
}

}  // namespace dynara::render
