// The chain compiled for AVX2: the same sources as the SSE2 build, whose packed passes take the
// wider registers where this compiler sees them (see DynaraInstructionSet.h).
#include "DynaraChainBuilds.h"
#include "DynaraSubBlock.h"
#include "DynaraTargetSettings.h"

#if !defined(__AVX2__) || defined(__FMA__)
#error "the AVX2 build of the chain is compiled with -mavx2 and without -mfma"
#endif

namespace DynaraChain::avx2 {

void processMono(const Constants& c, State& s, const ProcessChannelDesc* inputs, const ProcessChannelDesc* outputs,
                 std::int32_t sampleCount) {
    processSamples<DynaraTarget::inputGuard, Layout::mono>(c, s, inputs, outputs, sampleCount);
}

void processStereoOneChannel(const Constants& c, State& s, const ProcessChannelDesc* inputs,
                             const ProcessChannelDesc* outputs, std::int32_t sampleCount) {
    processSamples<DynaraTarget::inputGuard, Layout::stereoOneChannel>(c, s, inputs, outputs, sampleCount);
}

void processStereoTwoChannels(const Constants& c, State& s, const ProcessChannelDesc* inputs,
                              const ProcessChannelDesc* outputs, std::int32_t sampleCount) {
    processSamples<DynaraTarget::inputGuard, Layout::stereoTwoChannels>(c, s, inputs, outputs, sampleCount);
}

}  // namespace DynaraChain::avx2
