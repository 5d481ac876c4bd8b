// The summary printed after a render: what the tool measured on the samples themselves (the
// input's and the output's peak, and the range of gain from each input sample to the output
// sample made of it), then the plug-in's meters over the file, each named by the one stage of
// the chain it reads, and on request the state each meter was left in at the end of the file.
#pragma once

#include "HostInstance.h"
#include "PipelinedRender.h"

#include <cstdio>
#include <string>

namespace dynara::render {

// `outputPeak` is the output's peak as stored; `outputPeakNote`, when not empty, says what else
// it is (for an output whose encoder changes the samples).
void printMeasurement(std::FILE* out, const SignalMeasurement& measured, float outputPeak,
                      const std::string& outputPeakNote);

void printMeterReport(std::FILE* out, const host::HostInstance& instance, bool withEndStates);

}  // namespace dynara::render
