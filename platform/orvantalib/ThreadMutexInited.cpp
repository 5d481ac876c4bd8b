// The framework's mutex. A host may obtain the process mutex on one thread and release it on
// another, or release it when it is not held; a plain mutex makes both undefined, so this one is
// a lock flag guarded by a mutex, with a condition variable to wait on.
#include "ThreadMutexInited.h"

#include <condition_variable>
#include <mutex>
#include <new>

namespace orThread {
namespace {

struct LockState {
    std::mutex guard;
    std::condition_variable freed;
    bool held = false;
};

LockState* State(std::uintptr_t handle) { return reinterpret_cast<LockState*>(handle); }

}  // namespace

ThreadMutexInited::ThreadMutexInited() : handle(reinterpret_cast<std::uintptr_t>(new (std::nothrow) LockState)) {}

ThreadMutexInited::~ThreadMutexInited() { delete State(handle); }

void ThreadMutexInited::obtain() {
    LockState* state = State(handle);
    if (state == nullptr) return;
    std::unique_lock<std::mutex> lock(state->guard);
    state->freed.wait(lock, [state] { return !state->held; });
    state->held = true;
}

void ThreadMutexInited::release() {
    LockState* state = State(handle);
    if (state == nullptr) return;
    // The waiter is woken while the guard is held, so that a thread checker sees the wake-up
    // ordered after the change it announces.
    std::lock_guard<std::mutex> lock(state->guard);
    state->held = false;
    state->freed.notify_one();
}

bool ThreadMutexInited::tryobtain() {
    LockState* state = State(handle);
    if (state == nullptr) return false;
    std::lock_guard<std::mutex> lock(state->guard);
    if (state->held) return false;
    state->held = true;
    return true;
}

}  // namespace orThread
