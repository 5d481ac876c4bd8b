// Where the plug-in library installed with the tools is: <prefix>/bin/TOOL beside
// <prefix>/lib/Dynara.so.
#pragma once

#include <string>

namespace dynara::tools {

// The installed plug-in's path; "Dynara.so" (found by the loader's search) when the tool cannot
// tell where it runs from.
std::string installedPluginPath();

}  // namespace dynara::tools
