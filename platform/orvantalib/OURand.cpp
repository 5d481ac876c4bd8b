#include "OURand.h"

#include <cstdint>

// A stateless mix of the seed (the finaliser of a well-known 32-bit hash): neighbouring seeds,
// such as the addresses of two instances, give unrelated values, and the same seed always the
// same value.
long OURand(unsigned long seed) {
  std::uint32_t x = static_cast<std::uint32_t>(seed);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return static_cast<long>(static_cast<std::int32_t>(x));
}
