// Files of saved setups: the bytes of an instance's state chunk (HostInstance::saveSetups), as
// the framework checks them. dynara-editor writes them with the tools' own safe writer;
// dynara-render and dynara-editor read them back here.
#pragma once

#include "HostInstance.h"

#include <string>

namespace dynara::host {

// Loads the setups of `path` into the instance; false with a one-line reason, the instance
// unchanged.
bool readSetupFile(HostInstance& instance, const std::string& path, HostError& error);

}  // namespace dynara::host
