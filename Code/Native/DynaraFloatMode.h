// The SSE control and status register: the load-time probe for denormals-are-zero support and the
// guard that sets flush-to-zero (and denormals-are-zero) for the duration of a call.
#pragma once

#include <cstdint>

namespace DynaraFloatMode {

inline constexpr std::uint32_t flushToZeroBit = 0x8000u;
inline constexpr std::uint32_t denormalsAreZeroBit = 0x40u;

// The register is read and written through asm with a memory clobber, so that no arithmetic of the
// call is moved across the switch.
inline std::uint32_t readControlRegister() {
    std::uint32_t value;
    __asm__ __volatile__("stmxcsr %0" : "=m"(value) : : "memory");
    return value;
}

inline void writeControlRegister(std::uint32_t value) { __asm__ __volatile__("ldmxcsr %0" : : "m"(value) : "memory"); }

// FXSAVE stores the MXCSR mask at byte 28 of its 512-byte area; bit 6 set means the processor
// honours denormals-are-zero. The area starts zero-filled because older processors leave the mask
// word 0.
inline bool probeDenormalsAreZero() {
    alignas(16) unsigned char area[512] = {};
    __asm__ __volatile__("fxsave %0" : "=m"(area) : : "memory");
    const std::uint32_t mask = static_cast<std::uint32_t>(area[28]) | (static_cast<std::uint32_t>(area[29]) << 8) |
                               (static_cast<std::uint32_t>(area[30]) << 16) |
                               (static_cast<std::uint32_t>(area[31]) << 24);
    return (mask & denormalsAreZeroBit) != 0;
}

// Sets the target's bits on construction and restores the register as it was on destruction, so
// every return of the call leaves the caller's register unchanged. The disabled form does nothing.
template <bool Enabled>
class ScopedFlushToZero {
public:
    explicit ScopedFlushToZero(bool denormalsAreZero) : saved_(readControlRegister()) {
        writeControlRegister(saved_ | flushToZeroBit | (denormalsAreZero ? denormalsAreZeroBit : 0u));
    }
    ~ScopedFlushToZero() { writeControlRegister(saved_); }
    ScopedFlushToZero(const ScopedFlushToZero&) = delete;
    ScopedFlushToZero& operator=(const ScopedFlushToZero&) = delete;

private:
    std::uint32_t saved_;
};

template <>
class ScopedFlushToZero<false> {
public:
    explicit ScopedFlushToZero(bool) {}
};

}  // namespace DynaraFloatMode
