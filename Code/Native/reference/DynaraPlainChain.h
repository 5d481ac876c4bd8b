// The plain reading of the dynamics chain: one pass per sample, every step exactly as the chain is
// written, with a non-finite input sample taken as silence and a muted leveler giving the gain 0.
// It shares nothing with the shipped process code but the layout of the call, so that the tests
// can hold every target against it bit for bit and the benchmark can time the shipped loop next
// to it. Its steps are numbered 1 to 20 in DynaraPlainChain.cpp; the table in ../DynaraSubBlock.h
// says which pass of the process code performs each of them.
#pragma once

#include "DynaraProcessLayout.h"

#include <cstdint>

namespace DynaraPlain {

// The settings that distinguish the process-code targets.
struct TargetSettings {
    bool inputGuard;        // 1e-30 added to every input sample and to the gate factor
    bool flushToZero;       // the stereo function runs with flush-to-zero
    bool denormalsAreZero;  // ... and with denormals-are-zero where the processor supports it
};

// The mono and the stereo chain with the call of the process functions. Neither touches the SSE
// control register: the caller runs them under the register it wants (see ControlRegisterScope).
void processMono(bool inputGuard, const ProcessChannelDesc* inputs, std::int32_t channelCount, std::int32_t sampleCount,
                 const ProcessChannelDesc* outputs, std::uint32_t reserved, std::int32_t* processed,
                 const DynaraCoefBlock* coefs, DynaraStateBlock* states, const ExternalBufferRef* externals);
void processStereo(bool inputGuard, const ProcessChannelDesc* inputs, std::int32_t channelCount,
                   std::int32_t sampleCount, const ProcessChannelDesc* outputs, std::uint32_t reserved,
                   std::int32_t* processed, const DynaraCoefBlock* coefs, DynaraStateBlock* states,
                   const ExternalBufferRef* externals);

// The SSE control register.
std::uint32_t readControlRegister();
void writeControlRegister(std::uint32_t value);
// Whether the processor honours denormals-are-zero (bit 6 of the MXCSR mask that FXSAVE stores).
bool processorHasDenormalsAreZero();
// The register bits a target's stereo function adds for the length of a call on this processor.
std::uint32_t stereoControlBits(const TargetSettings& settings);

// Adds bits to the control register and restores the previous value when it ends.
class ControlRegisterScope {
public:
    explicit ControlRegisterScope(std::uint32_t bits);
    ~ControlRegisterScope();
    ControlRegisterScope(const ControlRegisterScope&) = delete;
    ControlRegisterScope& operator=(const ControlRegisterScope&) = delete;

private:
    std::uint32_t saved_;
};

// The stereo chain as a target runs it: under the target's control-register bits.
void processStereoAsTarget(const TargetSettings& settings, const ProcessChannelDesc* inputs, std::int32_t channelCount,
                           std::int32_t sampleCount, const ProcessChannelDesc* outputs, std::uint32_t reserved,
                           std::int32_t* processed, const DynaraCoefBlock* coefs, DynaraStateBlock* states,
                           const ExternalBufferRef* externals);

}  // namespace DynaraPlain
