// The framework's buffer record: one block of words for the process code, as the algorithm's hooks
// hand it to the framework and the framework hands it to the host. Buffers travel as chains linked
// through `next`. The framework allocates every buffer (cALGORITHM::NewBuffer) and frees it; the
// hook that receives one fills `wordCount` words of the current word size at `data` and returns it.
#pragma once

#include <cstddef>

struct BUFFER_HEADER {
    char* data;              // room for wordCount words; the first field, so a buffer is its data
    long type;               // 0 state buffer, 1 coefficient (or update) buffer, 100 or 500 external data
    long target;             // where the words go, as the algorithm's bufferTarget gave it
    long isCoefficient;      // 1 for coefficient words, 0 otherwise
    long startPosition;      // position of the first word in the process code's memory
    long wordCount;          // number of words the buffer holds
    long externalExtraWord;  // an external buffer's extra word (its attribute), else 0
    BUFFER_HEADER* next;     // next buffer of the chain, null at its end
};

static_assert(sizeof(BUFFER_HEADER) == 32, "eight 32-bit words on 32-bit x86");
static_assert(offsetof(BUFFER_HEADER, data) == 0, "the data pointer comes first");
