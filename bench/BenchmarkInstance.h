// The instance both process benchmarks run: the worked example's coefficients at 48000 Hz, the
// initial state and work buffer of a look-ahead of 64, and the release tables.
#pragma once

#include "DynaraProcessBlocks.h"

#include <vector>

struct BenchmarkInstance {
    DynaraCoefBlock coefs;
    DynaraStateBlock states;
    std::vector<float> ring;
    std::vector<float> tables;
    ExternalBufferRef externals[2];

    explicit BenchmarkInstance(bool stereo)
        : coefs(DynaraFixture::coefficients48k(stereo)),
          states(DynaraFixture::initialState(0x2545F491u, 64)),
          ring(DynaraFixture::initialRing(64, stereo ? DynaraFixture::stereoRingWords : DynaraFixture::monoRingWords)),
          tables(DynaraFixture::releaseTables(48000.0)),
          externals{{ring.data(), {}}, {tables.data(), {}}} {}
    BenchmarkInstance(const BenchmarkInstance&) = delete;
    BenchmarkInstance& operator=(const BenchmarkInstance&) = delete;
};
