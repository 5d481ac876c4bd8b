// Saving an instance's setups for dynara-render --setup or a later session: the instance gives
// the bytes, and they are written as the tools write every output file, beside the target and
// moved over it when complete.
#pragma once

#include "HostInstance.h"

#include <string>

namespace dynara::editor {

// Writes the setups of `instance` to `path`; false with a one-line reason.
bool saveSetupFile(host::HostInstance& instance, const std::string& path, std::string& error);

}  // namespace dynara::editor
