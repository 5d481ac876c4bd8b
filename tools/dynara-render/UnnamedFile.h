// An unnamed temporary file, for standard input or output: it is gone when closed, however the
// render ends.
#pragma once

#include <string>

namespace dynara::render {

// The folder temporary files go in ($TMPDIR, else /tmp); empty with `error` when it is not a
// folder, so that nothing lands in the current folder or the root in its place.
std::string temporaryFolder(std::string& error);

// The file's descriptor; -1 with `error` when none can be made.
int createUnnamedFile(std::string& error);

}  // namespace dynara::render
