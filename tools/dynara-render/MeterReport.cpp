/*
 * Prints each meter's reading as a line of text, in two passes over one copy of the readings: held
 * values first, then, on request, final states. A reading's index is turned into a parameter name,
 * which selects the wording from a fixed table; a meter outside the table is still printed, under
 * its own name.
 */
#include "MeterReport.h"

#include <cmath>
#include <string>

namespace dynara::render {
namespace {

// How each meter's hold value reads; the label starts the line, the value follows it.
struct MeterWords {
    // Compared exactly, case included, with the instance's parameter name; a parameter renamed
    // there loses its wording without an error.
    const char* parameter;
    const char* label;
    const char* units;
    const char* meaning;
};
constexpr MeterWords meterWords[] = {
    {"PARAM_OUT_VU_L", "output peak left", "dBFS", "the highest output level"},
    {"PARAM_OUT_VU_R", "output peak right", "dBFS", "the highest output level"},
    {"PARAM_ATTN", "attenuation", "dB", "the deepest gain reduction"},
    {"PARAM_LEVELER_ATTN", "leveler attenuation", "dB", "the deepest reduction by the leveler"},
    {"PARAM_ENERGY", "gate energy", "dB", "the highest level the gate measured"},
    {"PARAM_LL_VU", "low-level meter", "dB", "the highest lift of quiet passages"},
    {"PARAM_HL_VU", "high-level meter", "dB", "the deepest reduction of loud passages"},
};

// Null for a name outside the table, so callers test the result before using it.
const MeterWords* wordsFor(const std::string& parameter) {
    for (const MeterWords& words : meterWords) {
        if (parameter == words.parameter) return &words;
    }
    return nullptr;
}

}  // namespace

void printMeterReport(std::FILE* out, const host::HostInstance& instance, bool withEndStates) {
    const auto parameters = instance.parameters();
    const auto readings = instance.meters();
    // An index past the end of the list gives an empty name, which matches no row, rather than an
    // out-of-bounds read.
    auto parameterName = [&](unsigned long index) {
        return index < parameters.size() ? parameters[index].name : std::string();
    };
    std::fprintf(out, "meters over the file:\n");
    for (const auto& meter : readings) {
        const MeterWords* words = wordsFor(parameterName(meter.index));
        const char* label = words != nullptr ? words->label : meter.name.c_str();
        // The sign is printed for gains too: 3 reads as +3.00, -6.5 as -6.50.
        std::fprintf(out, "  %-20s %+8.2f %-4s  %s\n", label, meter.holdDb, words != nullptr ? words->units : "dB",
                     words != nullptr ? words->meaning : "");
    }
    if (!withEndStates) return;
    std::fprintf(out, "meter states at the end of the file (positions 0 to 1000):\n");
    for (const auto& meter : readings) {
        const MeterWords* words = wordsFor(parameterName(meter.index));
        // std::lround has no defined result for infinity or NaN, so such states get words instead.
        if (std::isfinite(meter.state)) {
            std::fprintf(out, "  %-20s %8ld\n", words != nullptr ? words->label : meter.name.c_str(),
                         std::lround(meter.state));
        } else {
            std::fprintf(out, "  %-20s beyond the meter's scale\n",
                         words != nullptr ? words->label : meter.name.c_str());
        }
    }
}

}  // namespace dynara::render
