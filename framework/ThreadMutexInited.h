// A mutex that exists from its construction to its destruction; the algorithm's process mutex is
// one. obtain waits until the mutex is free, tryobtain never waits, release gives it back. The
// same thread must not obtain it twice without releasing it in between.
#pragma once

#include <cstdint>

#include "OrvantaExport.h"
#include "noncopyableobject.h"

namespace orThread {

class OR_EXPORT ThreadMutexInited : private noncopyableobject {
public:
    ThreadMutexInited();
    ~ThreadMutexInited();

    bool is_init() const { return handle != 0; }
    void obtain();
    void release();
    bool tryobtain();

private:
    std::uintptr_t handle;  // the framework's mutex object, 0 when none could be made
};

static_assert(sizeof(std::uintptr_t) == 4, "the handle is one 32-bit word");

}  // namespace orThread
