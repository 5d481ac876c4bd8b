// Files of saved setups: the bytes of an instance's state chunk, as the framework checks them.
// dynara-editor writes them; dynara-render and dynara-editor read them back.
#pragma once

#include "HostInstance.h"

#include <string>

namespace dynara::host {

// Writes the instance's setups to `path`; false with a one-line reason.
bool writeSetupFile(HostInstance& instance, const std::string& path, HostError& error);
// Loads the setups of `path` into the instance; false with a one-line reason, the instance
// unchanged.
bool readSetupFile(HostInstance& instance, const std::string& path, HostError& error);

}  // namespace dynara::host
