// How the tools report trouble: one line on standard error, "error: " before a failure that
// ends the run and "warning: " before anything the user should know of a run that goes on.
#pragma once

#include <string>

namespace dynara::tools {

// Prints the error and gives `code` back, for `return fail(code, message)`.
int fail(int code, const std::string& message);

void warn(const std::string& message);

}  // namespace dynara::tools
