// An unnamed temporary file, for standard input or output: it is gone when closed, however the
// render ends.
#pragma once

#include <string>

namespace dynara::render {

// The file's descriptor; -1 with `error` when none can be made.
int createUnnamedFile(std::string& error);

}  // namespace dynara::render
