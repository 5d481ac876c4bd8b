// The work buffer's request and the cycle count of signal-processor code at the current look-ahead:
// there the buffer is a modulo buffer of exactly the ring length, and the program's cost grows with
// the number of pyramid levels above 64 samples.
#pragma once

#include <cstdint>

struct DynaraDspRequest {
    std::int32_t workBufferSize = 0;  // words of the 'YMEM' request
    std::int32_t accessCount = 0;     // its accesses per sample
    std::int32_t cycles = 0;          // the program's cycle count
};

DynaraDspRequest ComputeDspRequest(std::int32_t blockLog2, std::int32_t ringLength, bool mono);
