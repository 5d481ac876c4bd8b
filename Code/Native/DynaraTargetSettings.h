// Compile-time settings that distinguish the process-code targets. Each target compiles the same
// sources with its own values of these three switches.
#pragma once

#if !defined(DYNARA_INPUT_GUARD) || !defined(DYNARA_FLUSH_TO_ZERO) || !defined(DYNARA_DENORMALS_ARE_ZERO)
#error "a process-code target must define DYNARA_INPUT_GUARD, DYNARA_FLUSH_TO_ZERO and DYNARA_DENORMALS_ARE_ZERO"
#endif

namespace DynaraTarget {
// Adds 1e-30 to every input sample and to the gate factor.
inline constexpr bool inputGuard = DYNARA_INPUT_GUARD != 0;
// The stereo function sets flush-to-zero for the duration of a call.
inline constexpr bool flushToZero = DYNARA_FLUSH_TO_ZERO != 0;
// The stereo function also sets denormals-are-zero where the processor supports it.
inline constexpr bool denormalsAreZero = DYNARA_DENORMALS_ARE_ZERO != 0;
}  // namespace DynaraTarget
