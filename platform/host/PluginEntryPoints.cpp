/*
 * Looks up every name of the entry-point list in a loaded library and stores its address in the
 * member of the same name.
 */
#include "PluginEntryPoints.h"

#include <dlfcn.h>

namespace dynara::host {
namespace {

template <typename Function>
bool bindOne(void* handle, const char* name, Function& function, std::string& missing) {
    void* symbol = ::dlsym(handle, name);
    if (symbol == nullptr) {
        if (missing.empty()) missing = name;
        return false;
    }
    function = reinterpret_cast<Function>(symbol);
    return true;
}

}  // namespace

bool PluginEntryPoints::bind(void* handle, std::string& missing) {
    missing.clear();
    bool ok = true;
// &= does not short-circuit, so lookups go on after a miss and the rest still get bound.
#define DYNARA_ENTRY(name) ok &= bindOne(handle, #name, name, missing);
#include "DynaraEntryPointList.h"
#undef DYNARA_ENTRY
    return ok;
}

}  // namespace dynara::host
