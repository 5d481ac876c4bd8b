// The signals that end a tool and that it can catch, listed once: whatever a tool was writing is
// removed on any of them before the tool ends as the signal would have ended it. They are those
// whose default action ends the process (the real-time ones included), less the program's own
// faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS), which are left to the system and to
// the sanitizers' reports.
#pragma once

#include <signal.h>

namespace dynara::tools {

sigset_t terminatingSignals();

// Calls `each` with every terminating signal.
template <typename Each>
void forEachTerminatingSignal(Each each) {
    const sigset_t signals = terminatingSignals();
    for (int signal = 1; signal < NSIG; ++signal) {
        if (::sigismember(&signals, signal) == 1) each(signal);
    }
}

// Holds the terminating signals back from the calling thread while it lives. A thread started
// meanwhile keeps them held back for good, so that they reach the thread that removes what is
// being written, and a file being made is known to the handler before any of them is taken.
class TerminatingSignalsHeldBack {
public:
    TerminatingSignalsHeldBack();
    ~TerminatingSignalsHeldBack();
    TerminatingSignalsHeldBack(const TerminatingSignalsHeldBack&) = delete;
    TerminatingSignalsHeldBack& operator=(const TerminatingSignalsHeldBack&) = delete;

private:
    sigset_t previous_;
};

}  // namespace dynara::tools
