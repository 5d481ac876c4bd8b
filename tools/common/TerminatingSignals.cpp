/*
 * Builds the set of signals that end a tool and blocks them for the calling thread. The destructor
 * puts back the mask saved in previous_, so nested holders must end in the reverse order of their
 * making.
 */
#include "TerminatingSignals.h"

#include <pthread.h>

#include <initializer_list>

namespace dynara::tools {

sigset_t terminatingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT,
                       SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR}) {
        sigaddset(&signals, signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&signals, signal);
    return signals;
}

TerminatingSignalsHeldBack::TerminatingSignalsHeldBack() {
    const sigset_t signals = terminatingSignals();
    ::pthread_sigmask(SIG_BLOCK, &signals, &previous_);
}

// Setting the saved mask, rather than unblocking the set, keeps blocked whatever was blocked
// before.
TerminatingSignalsHeldBack::~TerminatingSignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace dynara::tools
