// dynara-render: runs an audio file through the Dynara plug-in by way of the host shell, the way a
// digital audio workstation would, and writes the result with the plug-in's meter readings.
#include "AudioFile.h"
#include "DefaultProgram.h"
#include "ExitCode.h"
#include "HostInstance.h"
#include "PluginLibrary.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "SetupFile.h"

#include <sndfile.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

namespace {

using namespace dynara::render;
using dynara::host::HostError;
using dynara::host::HostInstance;
using dynara::host::PluginLibrary;

constexpr int lowestSampleRate = 2000;
constexpr int highestSampleRate = 192000;
constexpr const char* defaultPreset = "Loud";
constexpr const char* defaultInputName = "dynara-default-input.wav";
constexpr const char* defaultOutputName = "dynara-default-loud.wav";

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return code;
}

int exitCodeFor(const HostError& error) {
    switch (error.kind) {
        case HostError::unknownPreset:
            return exitUnknownPreset;
        case HostError::unknownParameter:
            return exitUnknownParameter;
        case HostError::valueOutOfRange:
            return exitValueOutOfRange;
        default:
            return exitPluginFailure;
    }
}

// The plug-in installed with the tool: <prefix>/bin/dynara-render beside <prefix>/lib/Dynara.so.
std::string installedPluginPath() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "Dynara.so";
    buffer[length] = '\0';
    return (std::filesystem::path(buffer).parent_path().parent_path() / "lib" / "Dynara.so").string();
}

constexpr std::uint32_t subComponentFor(int channels) {
    return channels == 1 ? OUFourCC("RI2M") : OUFourCC("RI2S");
}

int listPresets(HostInstance& instance) {
    for (const std::string& name : instance.presetNames()) std::printf("\"%s\"\n", name.c_str());
    return exitSuccess;
}

int listParameters(HostInstance& instance) {
    std::printf("%-22s %-14s %10s %10s %10s  %s\n", "name", "label", "minimum", "maximum", "default", "units");
    for (const auto& parameter : instance.parameters()) {
        if (!parameter.savable) continue;  // the meters are read, not set
        std::printf("%-22s %-14s %10g %10g %10g  %s\n", parameter.name.c_str(),
                    ("\"" + parameter.label + "\"").c_str(), parameter.minimum, parameter.maximum,
                    instance.parameterValue(parameter.index).value_or(NAN), parameter.units.c_str());
    }
    return exitSuccess;
}

void printMeters(const HostInstance& instance) {
    std::printf("meters (hold values since the start):\n");
    for (const auto& meter : instance.meters()) {
        // A level beyond the meter's scale has no position on it.
        const std::string position = std::isfinite(meter.state)
                                         ? "position " + std::to_string(static_cast<int>(std::lround(meter.state))) +
                                               " of 1000"
                                         : "beyond the meter's scale";
        std::printf("  %-20s %8.2f dB   (%s)\n", meter.name.c_str(), meter.holdDb, position.c_str());
    }
}

// What stopped a render, with the exit status it gives.
struct RenderFailure {
    int exitCode = exitSuccess;
    std::string message;
};

// Streams the input through the plug-in into the output a chunk at a time. Aligned with the
// input when compensating: the first `latency` output frames are the plug-in's delay and are
// dropped, and as many frames of silence run after the input to bring out its end.
bool render(HostInstance& instance, AudioReader& reader, AudioWriter& writer, const RenderOptions& options,
            RenderFailure& failure) {
    const int channels = reader.format().channels;
    const int rate = reader.format().sampleRate;
    std::int64_t silenceToRun = options.compensate ? instance.latency() : 0;
    std::int64_t framesToDrop = silenceToRun;
    // Meters are read about twenty times a second, as an editor would, between blocks.
    const std::int64_t chunk =
        std::max<std::int64_t>(options.blockSize, rate / 20 / options.blockSize * options.blockSize);
    std::vector<float> input(static_cast<std::size_t>(chunk * channels));
    std::vector<float> output(input.size());
    ProgressBar progress(reader.frames() + silenceToRun, rate, !options.quiet);
    std::int64_t done = 0;
    bool inputEnded = false;
    std::string error;
    HostError hostError;
    while (!inputEnded || silenceToRun > 0) {
        std::int64_t count = 0;
        if (!inputEnded) {
            count = reader.read(input.data(), chunk, error);
            if (count < 0) {
                failure = {exitInputUnreadable, error};
                return false;
            }
            inputEnded = count < chunk;
        }
        if (inputEnded) {
            const std::int64_t silence = std::min(chunk - count, silenceToRun);
            std::fill(input.begin() + static_cast<std::ptrdiff_t>(count * channels),
                      input.begin() + static_cast<std::ptrdiff_t>((count + silence) * channels), 0.0f);
            count += silence;
            silenceToRun -= silence;
        }
        if (count == 0) break;
        if (!instance.process(input.data(), output.data(), count, options.blockSize, hostError) ||
            !instance.refreshMeters(hostError)) {
            failure = {exitPluginFailure, hostError.message};
            return false;
        }
        const std::int64_t dropped = std::min(framesToDrop, count);
        framesToDrop -= dropped;
        if (!writer.write(output.data() + dropped * channels, count - dropped, error)) {
            failure = {exitOutputUnwritable, error};
            return false;
        }
        done += count;
        progress.update(done);
    }
    progress.finish();
    return true;
}

int run(const RenderOptions& options) {
    const bool builtIn = options.inputPath.empty() && !options.listPresets && !options.listParams;
    std::string inputPath = options.inputPath;
    std::string outputPath = options.outputPath;
    std::string error;
    if (builtIn) {
        // The built-in programme goes into a file of its own first, so it can be listened to.
        inputPath = std::filesystem::absolute(defaultInputName).string();
        outputPath = std::filesystem::absolute(defaultOutputName).string();
        std::int64_t unused = 0;
        if (!writeAudioFile(inputPath, makeDefaultProgram(), unused, error)) return fail(exitOutputUnwritable, error);
    }
    std::unique_ptr<AudioReader> reader;
    AudioFormat format{48000, 2, 0};  // what the lists are made for without an input
    if (!inputPath.empty()) {
        reader = AudioReader::open(inputPath, error);
        if (!reader) return fail(exitInputUnreadable, error);
        format = reader->format();
    }
    const int channels = format.channels;
    const int rate = format.sampleRate;
    if (channels != 1 && channels != 2) {
        return fail(exitUnsupportedInput, "'" + inputPath + "' has " + std::to_string(channels) +
                                              " channels; Dynara takes mono or stereo");
    }
    if (rate < lowestSampleRate || rate > highestSampleRate) {
        return fail(exitUnsupportedInput, "'" + inputPath + "' is at " + std::to_string(rate) +
                                              " Hz; Dynara runs at " + std::to_string(lowestSampleRate) + " to " +
                                              std::to_string(highestSampleRate) + " Hz");
    }

    // Refuse an output that cannot be written before spending the time to render it.
    std::error_code sameFileError;
    if (!builtIn && !outputPath.empty() && std::filesystem::equivalent(inputPath, outputPath, sameFileError)) {
        return fail(exitUsage, "OUTPUT must not be the INPUT file");
    }
    if (!outputPath.empty()) {
        const std::filesystem::path folder = std::filesystem::absolute(outputPath).parent_path();
        if (!std::filesystem::is_directory(folder)) {
            return fail(exitOutputUnwritable, "cannot write '" + outputPath + "': the folder '" + folder.string() +
                                                  "' does not exist");
        }
    }

    const std::string pluginPath = options.pluginPath.empty() ? installedPluginPath() : options.pluginPath;
    auto library = PluginLibrary::open(pluginPath, error);
    if (!library) return fail(exitPluginFailure, error);
    HostError hostError;
    auto instance = HostInstance::create(*library, subComponentFor(channels), rate, hostError);
    if (!instance) return fail(exitPluginFailure, hostError.message);
    if (options.listPresets) return listPresets(*instance);
    if (options.listParams) return listParameters(*instance);

    const std::string preset = options.preset.value_or(builtIn ? defaultPreset : "");
    if (!preset.empty() && !instance->loadPreset(preset, hostError)) {
        return fail(exitCodeFor(hostError), hostError.message);
    }
    if (options.setupPath && !dynara::host::readSetupFile(*instance, *options.setupPath, hostError)) {
        return fail(exitBadSetups, hostError.message);
    }
    std::string settingsText;
    for (const auto& [name, value] : options.settings) {
        double applied = 0.0;
        if (!instance->setParameter(name, value, applied, hostError)) {
            return fail(exitCodeFor(hostError), hostError.message);
        }
        char text[128];
        std::snprintf(text, sizeof text, "%s%s=%g", settingsText.empty() ? "" : ", ", name.c_str(), applied);
        settingsText += text;
    }
    if (options.bypass && !instance->setBypass(true, hostError)) return fail(exitPluginFailure, hostError.message);

    AudioFormat outputFormat = format;
    if (options.sampleFormat != 0) {
        outputFormat.sndfileFormat = (format.sndfileFormat & SF_FORMAT_TYPEMASK) | options.sampleFormat;
    }
    auto writer = AudioWriter::create(outputPath, outputFormat, error);
    if (!writer) return fail(exitOutputUnwritable, error);
    RenderFailure failure;
    if (!render(*instance, *reader, *writer, options, failure)) return fail(failure.exitCode, failure.message);
    if (!writer->commit(error)) return fail(exitOutputUnwritable, error);

    std::printf("%s: %lld frames, %d Hz, %s, %s\n", inputPath.c_str(), static_cast<long long>(reader->frames()), rate,
                channels == 1 ? "mono" : "stereo", builtIn ? "built-in programme" : "input");
    std::printf("preset: %s%s\n", preset.empty() ? "(none)" : ("\"" + preset + "\"").c_str(),
                options.bypass ? ", bypassed" : "");
    if (!settingsText.empty()) std::printf("settings: %s\n", settingsText.c_str());
    std::printf("latency: %d samples, %s\n", instance->latency(),
                options.compensate ? "compensated (output aligned with the input)" : "not compensated");
    std::printf("output: %s\n", std::filesystem::absolute(outputPath).string().c_str());
    if (outputFormat.integerBits() > 0) {
        std::printf("clipped: %lld samples beyond full scale\n", static_cast<long long>(writer->clipped()));
    }
    printMeters(*instance);
    return exitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    std::string error;
    if (!parseRenderOptions(argc, argv, options, error)) return fail(exitUsage, error);
    if (options.help) {
        std::fputs(renderUsage(), stdout);
        return exitSuccess;
    }
    try {
        return run(options);
    } catch (const std::bad_alloc&) {
        return fail(exitOutOfMemory, "out of memory");
    }
}
