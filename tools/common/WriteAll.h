// Writing a whole buffer to a file descriptor: write() may take less than it is given, or be
// interrupted by a signal before it takes anything, and each tool's writes go on until all of it
// is written or one fails.
#pragma once

#include <cstddef>

namespace dynara::tools {

// False with errno set when a write fails before all `size` bytes are written.
bool writeAll(int fd, const void* bytes, std::size_t size);

}  // namespace dynara::tools
