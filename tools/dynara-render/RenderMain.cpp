// dynara-render: runs an audio file through the Dynara plug-in by way of the host shell, the way a
// digital audio workstation would, and writes the result with the plug-in's meter readings.
#include "AudioFile.h"
#include "DefaultProgram.h"
#include "ErrorReport.h"
#include "ExitCode.h"
#include "HostInstance.h"
#include "InstalledPlugin.h"
#include "MeterReport.h"
#include "NameMatching.h"
#include "OutputFormat.h"
#include "PartialFile.h"
#include "PipelinedRender.h"
#include "PluginLibrary.h"
#include "PluginSettings.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "SetupFile.h"
#include "TagsCarried.h"

#include <sndfile.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <new>
#include <random>
#include <string>

namespace {

using namespace dynara::render;
using namespace dynara::tools;
using dynara::host::HostError;
using dynara::host::HostInstance;
using dynara::host::PluginLibrary;

constexpr int lowestSampleRate = 2000;
constexpr int highestSampleRate = 192000;
constexpr const char* demoPreset = "Loud";
constexpr const char* demoInputName = "dynara-default-input.wav";
constexpr const char* demoOutputName = "dynara-default-loud.wav";

// Setting up the plug-in can fail over the preset, a parameter or the setup file, and each has an
// exit status of its own. Kinds not listed here count as a plug-in failure.
int exitCodeFor(const HostError& error) {
    switch (error.kind) {
        case HostError::unknownPreset:
            return exitUnknownPreset;
        case HostError::unknownParameter:
            return exitUnknownParameter;
        case HostError::valueOutOfRange:
            return exitValueOutOfRange;
        case HostError::badSetups:
            return exitBadSetups;
        default:
            return exitPluginFailure;
    }
}

// The path from the root, for the report; as given when the working folder's own path cannot be
// had (deeper than the system's path limit).
std::string absolutePath(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    return failed ? path : absolute.string();
}

// run refuses channel counts other than 1 and 2 before it calls this, so whatever is not mono here
// is stereo.
constexpr std::uint32_t subComponentFor(int channels) { return channels == 1 ? OUFourCC("RI2M") : OUFourCC("RI2S"); }

// A peak of 1.0 gives +0.00 dBFS and 2.0 gives +6.02 dBFS. Zero would give minus infinity, but the
// callers ask only once samples have gone beyond full scale.
std::string decibelText(double linear) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f dBFS", 20.0 * std::log10(linear));
    return text;
}

// Streams the input through the plug-in into the output, the file work on threads of its own.
bool render(HostInstance& instance, AudioReader& reader, AudioWriter& writer, const RenderOptions& options,
            RenderFailure& failure, SignalMeasurement& measured) {
    const int rate = reader.format().sampleRate;
    ChunkPlan plan;
    // The file is read and written in whole blocks of about a twentieth of a second; the instance
    // refreshes its meters between blocks as they fall due.
    plan.chunkFrames = std::max<std::int64_t>(options.blockSize, rate / 20 / options.blockSize * options.blockSize);
    plan.silenceToRun = options.compensate ? instance.latency() : 0;
    plan.framesToDrop = plan.silenceToRun;
    plan.delay = instance.latency();
    // A stream of unknown length has no bar to fill.
    const std::int64_t total = reader.declaredFrames().value_or(0);
    ProgressBar progress(total + plan.silenceToRun, rate, !options.quiet && total > 0);
    HostError hostError;
    auto process = [&](const float* input, float* output, std::int64_t frames, RenderFailure& processFailure) {
        if (instance.process(input, output, frames, options.blockSize, hostError)) return true;
        processFailure = {exitPluginFailure, hostError.message};
        return false;
    };
    auto wrote = [&progress](std::int64_t done) { progress.update(done); };
    if (!renderInPipeline(reader, writer, plan, process, wrote, failure, measured)) return false;
    // The readings printed at the end take in the last blocks too.
    if (!instance.refreshMeters(hostError)) {
        failure = {exitPluginFailure, hostError.message};
        return false;
    }
    progress.finish();
    return true;
}

// The warnings a user must see even when the report goes unread, on standard error as sox gives them.
void warnAfterRender(const AudioReader& reader, const AudioFormat& outputFormat, const SampleStatistics& written) {
    // An input that ends early is a warning and not a failure: the frames it did hold are rendered
    // and the exit status stays 0.
    if (const std::int64_t missing = reader.missingFrames(); missing > 0) {
        warn("'" + reader.name() + "' ended early: " + std::to_string(missing) +
             " frames it claims were missing; rendered the " + std::to_string(reader.framesRead()) + " it holds");
    }
    if (written.beyondFullScale == 0) return;
    const std::string count = std::to_string(written.beyondFullScale);
    // Integer samples cannot hold values beyond full scale, so those are already clipped in the
    // output. Other formats keep them, and the warning is about what happens later, on playback or
    // conversion.
    if (outputFormat.integerBits() > 0) {
        warn(count + " samples clipped (peak " + decibelText(written.peak) +
             "); lower PARAM_OUTPUT_GAIN or write float with --sample-format float");
    } else {
        warn(count + " samples beyond full scale (peak " + decibelText(written.peak) +
             "); they clip when played or converted to integers: lower PARAM_OUTPUT_GAIN");
    }
}

// What the output's peak is of, where its encoder changes the samples.
std::string outputPeakNote(const AudioFormat& format) {
    const int subtype = format.sndfileFormat & SF_FORMAT_SUBMASK;
    if (format.integerBits() > 0 || subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE) return {};
    return "of the samples handed to the " + encodingName(format.sndfileFormat) + " encoder";
}

// What a run renders: the files given, or those of the built-in programme with --demo.
struct Job {
    std::string inputPath;
    std::string outputPath;
    std::optional<std::string> preset;
    bool demo = false;
};

int run(const RenderOptions& options) {
    Job job{options.inputPath, options.outputPath, options.preset, false};
    std::string error;
    const bool listing = options.listPresets || options.listParams;
    // As in sox and ffmpeg, an output whose name says nothing of its format is refused.
    if (!listing && !options.demoFolder && !isStandardStream(job.outputPath) && containerForPath(job.outputPath) == 0) {
        return fail(exitUsage, "cannot tell from its extension which format to write '" + job.outputPath +
                                   "' in: end the name in one of " + knownExtensions() +
                                   ", or give - for standard output in the input's format");
    }
    if (options.demoFolder) {
        // The built-in programme goes into a file of its own first, so it can be listened to.
        std::error_code made;
        std::filesystem::create_directories(*options.demoFolder, made);
        const std::string folder = absolutePath(*options.demoFolder);
        job = {folder + "/" + demoInputName, folder + "/" + demoOutputName, options.preset.value_or(demoPreset), true};
        if (!writeAudioFile(job.inputPath, makeDefaultProgram(), error)) return fail(exitOutputUnwritable, error);
    }
    std::unique_ptr<AudioReader> reader;
    AudioFormat format{48000, 2, 0};  // what the lists are made for without an input
    if (!listing) {
        reader = AudioReader::open(job.inputPath, error);
        if (!reader) return fail(exitInputUnreadable, error);
        format = reader->format();
    }
    const std::string inputName = reader ? reader->name() : job.inputPath;
    const int channels = format.channels;
    const int rate = format.sampleRate;
    if (channels != 1 && channels != 2) {
        return fail(exitUnsupportedInput,
                    "'" + inputName + "' has " + std::to_string(channels) + " channels; Dynara takes mono or stereo");
    }
    if (rate < lowestSampleRate || rate > highestSampleRate) {
        return fail(exitUnsupportedInput, "'" + inputName + "' is at " + std::to_string(rate) + " Hz; Dynara runs at " +
                                              std::to_string(lowestSampleRate) + " to " +
                                              std::to_string(highestSampleRate) + " Hz");
    }

    // Refuse an output that cannot be written before spending the time to render it.
    const bool toStandardOutput = isStandardStream(job.outputPath);
    AudioFormat outputFormat = format;
    if (!listing) {
        if (!toStandardOutput) {
            std::error_code sameFileError;
            if (!isStandardStream(job.inputPath) &&
                std::filesystem::equivalent(job.inputPath, job.outputPath, sameFileError)) {
                return fail(exitUsage, "OUTPUT must not be the INPUT file");
            }
            if (!checkOutputPath(job.outputPath, error)) return fail(exitOutputUnwritable, error);
        }
        std::string substitution;
        outputFormat.sndfileFormat = outputFormatFor(job.outputPath, format.sndfileFormat, options.sampleFormat,
                                                     channels, rate, substitution, error);
        if (outputFormat.sndfileFormat == 0) return fail(exitOutputUnwritable, error);
        if (!substitution.empty()) warn(substitution);
        const std::string leftOut = tagsLeftOut(reader->commentsNotRead(), tagsNotHeld(outputFormat, reader->tags()),
                                                outputFormat.sndfileFormat);
        if (!leftOut.empty()) warn(leftOut);
    }

    const std::string pluginPath = options.pluginPath.empty() ? installedPluginPath() : options.pluginPath;
    auto library = PluginLibrary::open(pluginPath, error);
    if (!library) return fail(exitPluginFailure, error);
    HostError hostError;
    auto instance = HostInstance::create(*library, subComponentFor(channels), rate, hostError, options.seed);
    if (!instance) return fail(exitPluginFailure, hostError.message);
    if (options.listPresets) {
        for (const std::string& name : instance->presetNames()) std::printf("\"%s\"\n", withoutBlanks(name).c_str());
        return exitSuccess;
    }
    AppliedSettings applied;
    if (!applySettings(*instance, job.preset, options, applied, hostError)) {
        return fail(exitCodeFor(hostError), hostError.message);
    }
    if (options.listParams) {
        listParameters(stdout, *instance);
        return exitSuccess;
    }
    if (options.bypass && !instance->setBypass(true, hostError)) return fail(exitPluginFailure, hostError.message);

    // As in sox: dither where samples are made or lose depth, never on a bypass that keeps them.
    const int inputBits = format.integerBits();
    const int outputBits = outputFormat.integerBits();
    WriteSettings writing;
    writing.dither = options.dither && (!options.bypass || inputBits == 0 || inputBits > outputBits);
    writing.ditherSeed = options.seed ? *options.seed : std::random_device{}();
    writing.repeatable = options.seed.has_value();
    auto writer = AudioWriter::create(job.outputPath, outputFormat, reader->tags(), writing, error);
    if (!writer) return fail(exitOutputUnwritable, error);
    RenderFailure failure;
    SignalMeasurement measured;
    if (!render(*instance, *reader, *writer, options, failure, measured)) {
        return fail(failure.exitCode, failure.message);
    }
    if (!writer->commit(error)) return fail(exitOutputUnwritable, error);
    warnAfterRender(*reader, outputFormat, writer->statistics());
    if (options.quiet) return exitSuccess;

    // With the audio on standard output, the report goes to standard error.
    std::FILE* report = toStandardOutput ? stderr : stdout;
    std::fprintf(report, "%s: %lld frames, %d Hz, %s, %s\n", inputName.c_str(),
                 static_cast<long long>(reader->framesRead()), rate, channels == 1 ? "mono" : "stereo",
                 job.demo ? "built-in programme" : "input");
    const char* bypassed = options.bypass ? ", bypassed" : "";
    if (!applied.preset.empty() || !options.setupPath) {
        const std::string preset = applied.preset.empty() ? "none (the plug-in's own start values)"
                                                          : "\"" + withoutBlanks(applied.preset) + "\"";
        std::fprintf(report, "preset: %s%s\n", preset.c_str(), options.setupPath ? "" : bypassed);
    }
    if (options.setupPath) {
        std::fprintf(report, "setups: %s%s\n", absolutePath(*options.setupPath).c_str(), bypassed);
    }
    if (!applied.text.empty()) std::fprintf(report, "settings: %s\n", applied.text.c_str());
    std::fprintf(report, "latency: %d samples, %s\n", instance->latency(),
                 options.compensate ? "compensated (output aligned with the input)" : "not compensated");
    std::fprintf(report, "output: %s\n", toStandardOutput ? "standard output" : absolutePath(job.outputPath).c_str());
    const bool dithered = writing.dither && outputBits > 0 && outputBits <= 16;
    if (outputFormat.integerBits() > 0) {
        std::fprintf(report, "clipped: %lld samples beyond full scale%s\n",
                     static_cast<long long>(writer->statistics().beyondFullScale),
                     dithered ? " (dithered at the output's depth)" : "");
    }
    printMeasurement(report, measured, writer->statistics().writtenPeak, outputPeakNote(outputFormat));
    printMeterReport(report, *instance, options.verbose);
    return exitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG and gets its message, instead of SIGXFSZ
    // ending the tool without one.
    std::signal(SIGXFSZ, SIG_IGN);
    RenderOptions options;
    std::string error;
    // The whole command line is parsed before any option is acted on, so a bad option fails even
    // beside --help.
    if (!parseRenderOptions(argc, argv, options, error)) return fail(exitUsage, error);
    if (options.help) {
        std::fputs(renderUsage(), stdout);
        return exitSuccess;
    }
    if (options.version) {
        std::printf("dynara-render %s (%s)\n", DYNARA_VERSION, sf_version_string());
        return exitSuccess;
    }
    // The same text as for --help, but on standard error and with the status of a bad command
    // line, so that a script notices the empty call.
    if (options.nothingAsked()) {
        std::fputs(renderUsage(), stderr);
        return exitUsage;
    }
    try {
        return run(options);
    } catch (const std::bad_alloc&) {
        return fail(exitOutOfMemory, "out of memory");
    }
}
