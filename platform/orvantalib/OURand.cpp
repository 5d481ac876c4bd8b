#include "OURand.h"

#include "OrvantaRandomSource.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace {

// A stateless mix of the seed (the finaliser of a well-known 32-bit hash): neighbouring seeds,
// such as the addresses of two instances, give unrelated values, and the same seed always the
// same value.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

struct SeededInstances {
    std::mutex mutex;
    std::map<unsigned long, std::uint32_t> seeds;  // instance address -> host seed
};

SeededInstances& Seeded() {
    static SeededInstances instances;
    return instances;
}

}  // namespace

long OURand(unsigned long seed) {
    std::uint32_t x = static_cast<std::uint32_t>(seed);
    {
        SeededInstances& seeded = Seeded();
        std::lock_guard lock(seeded.mutex);
        const auto found = seeded.seeds.find(seed);
        if (found != seeded.seeds.end()) x = found->second;
    }
    return static_cast<long>(static_cast<std::int32_t>(Mix(x)));
}

namespace orvanta {

void SeedInstanceRandom(const void* instance, std::uint32_t seed) {
    SeededInstances& seeded = Seeded();
    std::lock_guard lock(seeded.mutex);
    seeded.seeds[static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(instance))] = seed;
}

void ForgetInstanceRandom(const void* instance) {
    SeededInstances& seeded = Seeded();
    std::lock_guard lock(seeded.mutex);
    seeded.seeds.erase(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(instance)));
}

}  // namespace orvanta
