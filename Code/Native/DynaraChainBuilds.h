// The AVX2 build of the chain, as the process functions call it (see DynaraInstructionSet.h).
// Each runs the samples of one call on the constants and state the caller loaded.
#pragma once

#include "DynaraChain.h"
#include "DynaraProcessLayout.h"

#include <cstdint>

namespace DynaraChain::avx2 {

void processMono(const Constants& c, State& s, const ProcessChannelDesc* inputs, const ProcessChannelDesc* outputs,
                 std::int32_t sampleCount);
void processStereoOneChannel(const Constants& c, State& s, const ProcessChannelDesc* inputs,
                             const ProcessChannelDesc* outputs, std::int32_t sampleCount);
void processStereoTwoChannels(const Constants& c, State& s, const ProcessChannelDesc* inputs,
                              const ProcessChannelDesc* outputs, std::int32_t sampleCount);

}  // namespace DynaraChain::avx2
