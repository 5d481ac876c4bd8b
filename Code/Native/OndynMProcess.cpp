// Mono process function: one channel through the dynamics chain, mono work-buffer layout
// (N = 3t + 1).
#include "DynaraChain.h"
#include "DynaraChainBuilds.h"
#include "DynaraFloatMode.h"
#include "DynaraInstructionSet.h"
#include "DynaraProcessLayout.h"
#include "DynaraSubBlock.h"
#include "DynaraTargetSettings.h"

namespace {

// Probed once at load like the stereo function's flag; the mono function never changes the
// control register, so nothing reads it.
[[maybe_unused]] const bool monoDenormalsAreZeroSupported = DynaraFloatMode::probeDenormalsAreZero();

// Which build of the chain runs, chosen once at load.
const bool monoChainAvx2 = DynaraInstructionSet::avx2Usable();

}  // namespace

extern "C" __attribute__((visibility("default"))) void OndynMproc(
    const ProcessChannelDesc* inputs, std::int32_t channelCount, std::int32_t sampleCount,
    const ProcessChannelDesc* outputs, std::uint32_t /*reserved*/, std::int32_t* processed,
    const DynaraCoefBlock* coefs, DynaraStateBlock* states, const ExternalBufferRef* externals) {
    using namespace DynaraChain;

    *processed = sampleCount;
    if (channelCount != 1 || sampleCount <= 0) return;

    const Constants c(*coefs, externals);
    State s(*states, false);
    if (monoChainAvx2) {
        avx2::processMono(c, s, inputs, outputs, sampleCount);
    } else {
        processSamples<DynaraTarget::inputGuard, Layout::mono>(c, s, inputs, outputs, sampleCount);
    }
    s.storeTo(*states, false);
}
