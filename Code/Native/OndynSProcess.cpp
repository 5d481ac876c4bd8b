// Stereo process function: one channel, or two channels linked by one gain from the louder input,
// with the stereo work-buffer layout (N = 4t + 1) in both paths.
#include "DynaraChain.h"
#include "DynaraChainBuilds.h"
#include "DynaraFloatMode.h"
#include "DynaraInstructionSet.h"
#include "DynaraProcessLayout.h"
#include "DynaraSubBlock.h"
#include "DynaraTargetSettings.h"

namespace {

// Whether the processor honours denormals-are-zero; read by every call of targets that set it.
const bool denormalsAreZeroSupported = DynaraFloatMode::probeDenormalsAreZero();

// Which build of the chain runs, chosen once at load.
const bool stereoChainAvx2 = DynaraInstructionSet::avx2Usable();

}  // namespace

extern "C" __attribute__((visibility("default"))) void OndynSproc(
    const ProcessChannelDesc* inputs, std::int32_t channelCount, std::int32_t sampleCount,
    const ProcessChannelDesc* outputs, std::uint32_t /*reserved*/, std::int32_t* processed,
    const DynaraCoefBlock* coefs, DynaraStateBlock* states, const ExternalBufferRef* externals) {
    using namespace DynaraChain;
    constexpr bool guard = DynaraTarget::inputGuard;
    const DynaraFloatMode::ScopedFlushToZero<DynaraTarget::flushToZero> floatMode(DynaraTarget::denormalsAreZero &&
                                                                                  denormalsAreZeroSupported);

    *processed = sampleCount;
    if (sampleCount <= 0) return;

    const Constants c(*coefs, externals);
    State s(*states, true);
    if (channelCount == 1) {
        // The one-channel path steps over the second channel's delay line, which it leaves alone.
        if (stereoChainAvx2) {
            avx2::processStereoOneChannel(c, s, inputs, outputs, sampleCount);
        } else {
            processSamples<guard, Layout::stereoOneChannel>(c, s, inputs, outputs, sampleCount);
        }
    } else if (stereoChainAvx2) {
        avx2::processStereoTwoChannels(c, s, inputs, outputs, sampleCount);
    } else {
        processSamples<guard, Layout::stereoTwoChannels>(c, s, inputs, outputs, sampleCount);
    }
    s.storeTo(*states, true);
}
