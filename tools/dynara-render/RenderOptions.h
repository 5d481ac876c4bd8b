// The command line of dynara-render.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dynara::render {

struct RenderOptions {
    std::string inputPath;   // empty: render the built-in programme
    std::string outputPath;
    std::optional<std::string> preset;
    std::optional<std::string> setupPath;  // --setup FILE: setups saved by dynara-editor
    std::vector<std::pair<std::string, double>> settings;  // --set NAME=VALUE, in order
    bool bypass = false;
    bool compensate = true;
    int blockSize = 512;
    int sampleFormat = 0;    // libsndfile sample-format code; 0 keeps the input's
    std::string pluginPath;  // empty: the Dynara library installed beside the tool
    bool listPresets = false;
    bool listParams = false;
    bool help = false;
    bool quiet = false;      // no progress bar
};

inline constexpr int maximumBlockSize = 8192;

// Parses argv. On a bad command line returns false and a one-line reason.
bool parseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error);

const char* renderUsage();

}  // namespace dynara::render
