// The command line of dynara-render.
#pragma once

#include "StandardStream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dynara::render {

struct RenderOptions {
    std::string inputPath;
    std::string outputPath;
    std::optional<std::string> demoFolder;  // --demo [DIR]: render the built-in programme there
    std::optional<std::string> preset;
    std::optional<std::string> setupPath;                  // --setup FILE: setups saved by dynara-editor
    std::vector<std::pair<std::string, double>> settings;  // --set NAME=VALUE, in order
    bool bypass = false;
    bool compensate = true;
    int blockSize = 512;
    int sampleFormat = 0;               // libsndfile sample-format code; 0 keeps the input's
    bool dither = true;                 // on integer output of 16 bits or fewer
    std::optional<std::uint32_t> seed;  // --seed N: the same bytes on every run
    std::string pluginPath;             // empty: the Dynara library installed beside the tool
    bool listPresets = false;
    bool listParams = false;
    bool help = false;
    bool version = false;
    bool quiet = false;    // nothing printed but warnings and errors
    bool verbose = false;  // the meter states as well

    // Nothing to render or list: the usage goes to standard error.
    bool nothingAsked() const {
        return inputPath.empty() && !demoFolder && !listPresets && !listParams && !help && !version;
    }
};

inline constexpr int maximumBlockSize = 8192;

// Parses argv. On a bad command line returns false and a one-line reason.
bool parseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error);

// The usage, with the exit statuses dynara-render gives.
const char* renderUsage();

}  // namespace dynara::render
