// The plug-in library's entry points as the host binds them: every one in the library's list
// (DynaraEntryPointList.h), by its plain name and typed by the library's own declarations. Every
// one takes the instance record first and answers a long result code (0 is success).
#pragma once

#include "DynaraEditorEntryPoints.h"
#include "DynaraEntryPoints.h"

#include <string>

namespace dynara::host {

struct PluginEntryPoints {
#define DYNARA_ENTRY(name) decltype(&::name) name = nullptr;
#include "DynaraEntryPointList.h"
#undef DYNARA_ENTRY

    // Binds every entry point above from a loaded library; on failure names the first missing.
    bool bind(void* libraryHandle, std::string& missing);
};

}  // namespace dynara::host
