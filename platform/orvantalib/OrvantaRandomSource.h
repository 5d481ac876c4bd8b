// The random source of each algorithm instance. OURand mixes its argument, and an instance seeds
// its random numbers from its own address; a host that wants the same output on every run gives
// the instance a seed of its own (kOrvantaExecGetRandomSeed), and OURand of that instance's
// address then gives the values of the host's seed wherever the instance lives.
#pragma once

#include <cstdint>

namespace orvanta {

// From now on OURand(address of `instance`) answers as for `seed`.
void SeedInstanceRandom(const void* instance, std::uint32_t seed);
// Back to the address itself (the instance goes, or its host gives no seed).
void ForgetInstanceRandom(const void* instance);

}  // namespace orvanta
