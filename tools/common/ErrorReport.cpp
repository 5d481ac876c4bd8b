/*
 * Writes each message as one prefixed line to standard error; fail only hands its code back, so
 * ending the run is left to the caller.
 */
#include "ErrorReport.h"

#include <cstdio>

namespace dynara::tools {

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return code;
}

void warn(const std::string& message) { std::fprintf(stderr, "warning: %s\n", message.c_str()); }

}  // namespace dynara::tools
