// One lock word. Construction and assignment are plain memory writes: they give no ordering or
// atomicity of their own.
#pragma once

#include "OrvantaExport.h"

namespace orThread {

class OR_EXPORT OCAtomicLock {
public:
    OCAtomicLock() : lockWord(0) {}
    OCAtomicLock(const OCAtomicLock& other) = default;
    OCAtomicLock& operator=(const OCAtomicLock& other) {
        lockWord = other.lockWord;
        return *this;
    }
    OR_INTERNAL long Word() const { return lockWord; }

private:
    long lockWord;
};

static_assert(sizeof(OCAtomicLock) == 4, "one 32-bit lock word");

}  // namespace orThread
