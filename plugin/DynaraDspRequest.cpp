/*
 * Access and cycle counts grow linearly with the look-ahead levels.
 */
#include "DynaraDspRequest.h"

DynaraDspRequest ComputeDspRequest(std::int32_t blockLog2, std::int32_t ringLength, bool mono) {
    std::int32_t levelsAbove64 = blockLog2 - 6;
    if (levelsAbove64 < 0) {
        levelsAbove64 = 0;
    }
    DynaraDspRequest request;
    request.workBufferSize = ringLength;
    // A look-ahead of 128, not mono, is one level: 24 accesses, 345 cycles.
    request.accessCount = mono ? 2 * levelsAbove64 + 19 : 2 * levelsAbove64 + 22;
    request.cycles = mono ? 7 * levelsAbove64 + 314 : 7 * levelsAbove64 + 338;
    return request;
}
