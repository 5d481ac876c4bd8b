/*
 * Prints the summary of a render in two parts: levels and gains measured on the samples, then the
 * plug-in's own meters. Both parts go through the same line printer, which keeps labels and values
 * in columns. Meter readings are matched by parameter name to a table of wording, and a reading
 * without an entry is still printed under its own name. Nothing is computed here beyond turning
 * linear values into decibels.
 */
#include "MeterReport.h"

#include <cmath>

namespace dynara::render {
namespace {

// Each meter by the stage of the chain it reads and what its hold value is: the label starts the
// line, the value follows it. Every meter but the two output meters reads its stage before the
// output gain (and the attenuation meter before the leveler's gain as well).
struct MeterWords {
    const char* parameter;
    const char* stage;
    const char* units;
    const char* reading;
};
constexpr MeterWords meterWords[] = {
    {"PARAM_OUT_VU_L", "output, left", "dBFS", "highest peak"},
    {"PARAM_OUT_VU_R", "output, right", "dBFS", "highest peak"},
    {"PARAM_ATTN", "look-ahead limiter and gate", "dB",
     "lowest final gain below unity, before the leveler and the output gain"},
    {"PARAM_LEVELER_ATTN", "leveler", "dB", "lowest gain"},
    {"PARAM_ENERGY", "gate", "dB", "highest level driving it, after the leveler"},
    {"PARAM_LL_VU", "gain law, low-level term", "dB", "highest lift at the gate's level, before the output gain"},
    {"PARAM_HL_VU", "gain law, high-level term", "dB",
     "deepest cut at the gate's level from its gain for quiet signals, before the output gain"},
};

// The result points into the constant table, so it stays valid after the name passed in is gone.
// Null means the table has no such meter, and callers must test for it.
const MeterWords* wordsFor(const std::string& parameter) {
    for (const MeterWords& words : meterWords) {
        if (parameter == words.parameter) return &words;
    }
    return nullptr;
}

// Takes an amplitude ratio: 1.0 gives 0 dB and 0.5 about -6.02 dB. Zero gives minus infinity, so a
// silent file has its peak printed as -inf.
double decibels(double linear) { return 20.0 * std::log10(linear); }

// One line of the summary: a label, a value with its units, and what the value is.
void printLine(std::FILE* out, const char* label, double value, const char* units, const std::string& what) {
    // Without a description the units end the line, so no padding trails after them.
    if (what.empty()) {
        std::fprintf(out, "  %-27s %+8.2f %s\n", label, value, units);
    } else {
        std::fprintf(out, "  %-27s %+8.2f %-4s  %s\n", label, value, units, what.c_str());
    }
}

}  // namespace

void printMeasurement(std::FILE* out, const SignalMeasurement& measured, float outputPeak,
                      const std::string& outputPeakNote) {
    std::fprintf(out, "measured on the samples (each output sample against the input sample it was made of):\n");
    printLine(out, "input peak", decibels(measured.inputPeak), "dBFS", "");
    printLine(out, "output peak", decibels(outputPeak), "dBFS", outputPeakNote);
    const std::string where =
        "output over input where the input is above " + std::to_string(std::lround(decibels(gainFloor))) + " dBFS";
    if (measured.gain.empty()) {
        std::fprintf(out, "  %-27s none: the input is never above %ld dBFS\n", "gain",
                     std::lround(decibels(gainFloor)));
        // With no input sample above the floor there is no lowest or highest gain to show, so the
        // two gain lines are left out.
        return;
    }
    printLine(out, "lowest gain", decibels(measured.gain.lowest), "dB", where);
    printLine(out, "highest gain", decibels(measured.gain.highest), "dB", where);
}

void printMeterReport(std::FILE* out, const host::HostInstance& instance, bool withEndStates) {
    const auto parameters = instance.parameters();
    const auto readings = instance.meters();
    // A reading refers to its parameter by index. An index beyond the list becomes an empty name,
    // which matches no table entry, so the reading falls back to its own name instead of reading
    // out of bounds.
    auto wordsOf = [&](const host::MeterReading& meter) {
        return wordsFor(meter.index < parameters.size() ? parameters[meter.index].name : std::string());
    };
    std::fprintf(out, "the plug-in's meters over the file, each the reading of one stage:\n");
    for (const auto& meter : readings) {
        const MeterWords* words = wordsOf(meter);
        printLine(out, words != nullptr ? words->stage : meter.name.c_str(), meter.holdDb,
                  words != nullptr ? words->units : "dB", words != nullptr ? words->reading : "");
    }
    if (!withEndStates) return;
    std::fprintf(out, "meter states at the end of the file (positions 0 to 1000):\n");
    for (const auto& meter : readings) {
        const MeterWords* words = wordsOf(meter);
        const char* stage = words != nullptr ? words->stage : meter.name.c_str();
        // Rounding an infinite or NaN state to an integer has no defined result, so such a state
        // is told in words.
        if (std::isfinite(meter.state)) {
            std::fprintf(out, "  %-27s %8ld\n", stage, std::lround(meter.state));
        } else {
            std::fprintf(out, "  %-27s beyond the meter's scale\n", stage);
        }
    }
}

}  // namespace dynara::render
